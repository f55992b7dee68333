#include "app/running_window.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "settings/settings_location.h"
#include "toolkit/toolkit.h"
#include "toolkit/window.h"
#include "ui/find_panel.h"
#include "ui/find_panel_design.h"
#include "ui/main_window.h"

namespace velmora {
namespace {

const QString kBusDaemon = QStringLiteral("org.freedesktop.DBus");
const QString kBusDaemonPath = QStringLiteral("/org/freedesktop/DBus");
// The connection made to a bus found only by its socket in $XDG_RUNTIME_DIR.
const QString kRuntimeBusConnection = QStringLiteral("velmora-runtime-bus");

// RequestName's flag and answers, as the bus daemon numbers them.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;
constexpr uint kNameExists = 3;

QString Name(const char* text) {
  return QString::fromLatin1(text);
}

// The settings file as both sides of a hand-over name it: absolute, with links resolved.
QString CanonicalSettings(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path result = std::filesystem::weakly_canonical(file, error);
  if (error) result = std::filesystem::absolute(file, error).lexically_normal();
  return QFile::decodeName(QByteArray::fromStdString(result.native()));
}

bool IsPerUserSettings(const std::filesystem::path& file) {
  const std::filesystem::path per_user = PerUserSettingsPath(CurrentSettingsEnvironment());
  return !per_user.empty() && !file.empty() &&
         CanonicalSettings(file) == CanonicalSettings(per_user);
}

// A value inside a D-Bus address: bytes outside [-0-9A-Za-z_/.\*] are written as %XX.
QString EscapeAddressValue(const QByteArray& value) {
  QString escaped;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= 'a' && byte <= 'z') || byte == '-' || byte == '_' || byte == '/' ||
                       byte == '.' || byte == '\\' || byte == '*';
    escaped += plain ? QString(QChar(byte)) : QStringLiteral("%%1").arg(byte, 2, 16, QChar('0'));
  }
  return escaped;
}

// The session bus when one is there. libdbus would start a bus of its own (autolaunch) where the
// environment names none; a bus found only by its socket gets a connection to that address.
std::optional<QDBusConnection> ConnectToSessionBus() {
  const QString address = SessionBusAddress();
  if (address.isEmpty()) return std::nullopt;
  QDBusConnection connection = qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
                                   ? QDBusConnection::connectToBus(address, kRuntimeBusConnection)
                                   : QDBusConnection::sessionBus();
  if (!connection.isConnected()) return std::nullopt;
  return connection;
}

// Asks the bus for the window program's name, never waiting in a queue for it. Returns the bus's
// answer, or 0 when it gave none.
uint RequestName(const QDBusConnection& connection) {
  QDBusMessage request = QDBusMessage::createMethodCall(kBusDaemon, kBusDaemonPath, kBusDaemon,
                                                        QStringLiteral("RequestName"));
  request << Name(kWindowBusName) << kDoNotQueue;
  const QDBusMessage reply = connection.call(request, QDBus::Block, kBusCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return 0;
  return reply.arguments().first().toUInt();
}

void ReleaseName(const QDBusConnection& connection) {
  QDBusMessage release = QDBusMessage::createMethodCall(kBusDaemon, kBusDaemonPath, kBusDaemon,
                                                        QStringLiteral("ReleaseName"));
  release << Name(kWindowBusName);
  // Sent on the way out; the answer does not matter.
  connection.send(release);
}

// Hands this start to the window holding the name. True only when it answered that it took it.
bool AskRunningWindow(const QDBusConnection& connection, const QString& settings,
                      const QString& find) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      Name(kWindowBusName), Name(kWindowObjectPath), Name(kWindowInterface),
      find.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Find"));
  if (!find.isEmpty()) call << find;
  call << settings;
  // Nothing is to be started for the name: only a window that runs can answer.
  call.setAutoStartService(false);
  const QDBusMessage reply = connection.call(call, QDBus::Block, kBusCallTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
         reply.arguments().first().toBool();
}

// The window as the hand-over self-check reports it: shown (not hidden, not minimised), its icon
// in the notification area, the finder open, the find box's text.
void AddWindowState(QJsonObject& line, Window* window) {
  line.insert(QStringLiteral("shown"), window->isVisible() && !window->isMinimized());
  line.insert(QStringLiteral("tray"), TrayIconShown(window));
  line.insert(QStringLiteral("finder_open"), Visible(FindControl(window, kFindPanel)));
  line.insert(QStringLiteral("find"), Text(FindControl(window, kFindBox)));
}

void PrintReport(const QJsonObject& line) {
  const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact);
  std::printf("%s\n", text.constData());
  std::fflush(stdout);
}

}  // namespace

QString SessionBusAddress() {
  const QByteArray named = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  if (!named.isEmpty()) return QString::fromLocal8Bit(named);
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty() || runtime.front() != '/') return {};
  const std::filesystem::path socket = std::filesystem::path(runtime.toStdString()) / "bus";
  std::error_code error;
  if (!std::filesystem::is_socket(socket, error)) return {};
  return QStringLiteral("unix:path=") + EscapeAddressValue(QByteArray::fromStdString(socket));
}

struct RunningWindow::Bus {
  QDBusConnection connection;
};

// The exported object. It answers its own two methods and introspection; every other call gets an
// error. Calls arrive on the main thread, between the window's events.
class RunningWindow::Service final : public QDBusVirtualObject {
 public:
  Service(QString settings, bool report) : settings_(std::move(settings)), report_(report) {}

  void Attach(Window* window) {
    window_ = window;
    attached_ = true;
    if (pending_) Bring(pending_find_);
    pending_ = false;
    pending_find_.reset();
  }

  QString introspect(const QString&) const override {
    return QStringLiteral(
               "<interface name=\"%1\">"
               "<method name=\"Activate\">"
               "<arg name=\"settings_path\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"taken\" type=\"b\" direction=\"out\"/></method>"
               "<method name=\"Find\">"
               "<arg name=\"query\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"settings_path\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"taken\" type=\"b\" direction=\"out\"/></method>"
               "</interface>")
        .arg(Name(kWindowInterface));
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage) return true;
    const QString interface = message.interface();
    const QString member = message.member();
    // Introspection is answered by the connection from introspect().
    if (interface == QStringLiteral("org.freedesktop.DBus.Introspectable") ||
        (interface.isEmpty() && member == QStringLiteral("Introspect"))) {
      return false;
    }
    const bool ours = interface.isEmpty() || interface == Name(kWindowInterface);
    const bool activate = member == QStringLiteral("Activate");
    const bool find = member == QStringLiteral("Find");
    if (!ours || !(activate || find)) {
      connection.send(message.createErrorReply(
          QDBusError::UnknownMethod,
          QStringLiteral("No method %1 in interface %2").arg(member, interface)));
      return true;
    }
    const QString signature = message.signature();
    if (signature != (activate ? QStringLiteral("s") : QStringLiteral("ss"))) {
      connection.send(message.createErrorReply(
          QDBusError::InvalidArgs,
          QStringLiteral("%1 takes (%2), not (%3)")
              .arg(member, activate ? QStringLiteral("s") : QStringLiteral("ss"), signature)));
      return true;
    }
    const QList<QVariant> arguments = message.arguments();
    std::optional<QString> query;
    if (find) query = arguments.at(0).toString();
    const bool taken = Answer(arguments.back().toString(), query);
    if (report_) Report(member, taken);
    connection.send(message.createReply(taken));
    return true;
  }

 private:
  bool Answer(const QString& settings, const std::optional<QString>& query) {
    if (settings != settings_) return false;
    if (!attached_) {
      // The window is still being built: it shows itself, and the query, as it comes up.
      pending_ = true;
      if (query) pending_find_ = query;
      return true;
    }
    if (window_.isNull()) return false;
    Bring(query);
    return true;
  }

  // Back from the notification area as its icon brings the window, with the query in the find
  // box. A modal window open on it stays in front, as it blocks the main window.
  void Bring(const std::optional<QString>& query) {
    if (window_.isNull()) return;
    Window* const modal = ActiveModalWindow();
    RestoreFromTray(window_);
    if (query) ShowQueryInFinder(window_, *query);
    if (modal != nullptr && modal != window_) {
      modal->raise();
      modal->activateWindow();
    }
  }

  void Report(const QString& call, bool taken) const {
    QJsonObject line{{QStringLiteral("call"), call}, {QStringLiteral("taken"), taken}};
    if (!window_.isNull()) AddWindowState(line, window_);
    PrintReport(line);
  }

  const QString settings_;
  const bool report_;
  QPointer<Window> window_;
  bool attached_ = false;
  bool pending_ = false;
  std::optional<QString> pending_find_;
};

RunningWindow::RunningWindow(bool report) : report_(report) {}

RunningWindow::~RunningWindow() {
  if (bus_ && service_) bus_->connection.unregisterObject(Name(kWindowObjectPath));
}

bool RunningWindow::HandOver(const std::filesystem::path& settings, const QString& find,
                             bool new_window) {
  // Only the user's own settings file has one window; a run without a bus is on its own.
  if (!IsPerUserSettings(settings)) return false;
  std::optional<QDBusConnection> connection = ConnectToSessionBus();
  if (!connection) return false;
  bus_ = std::make_unique<Bus>(Bus{*connection});
  const QString canonical = CanonicalSettings(settings);
  // The object stands before the name is taken, so that no call to the name finds it missing.
  service_ = std::make_unique<Service>(canonical, report_);
  if (!bus_->connection.registerVirtualObject(Name(kWindowObjectPath), service_.get())) {
    service_.reset();
    return false;
  }
  const uint claim = RequestName(bus_->connection);
  if (claim == kPrimaryOwner || claim == kAlreadyOwner) {
    owns_name_ = true;
    return false;
  }
  bus_->connection.unregisterObject(Name(kWindowObjectPath));
  service_.reset();
  if (claim != kNameExists || new_window) return false;
  return AskRunningWindow(bus_->connection, canonical, find);
}

void RunningWindow::Attach(Window* window) {
  if (service_) {
    service_->Attach(window);
    // A window on its way out is no longer the one to hand starts to.
    QObject::connect(window, &QObject::destroyed, service_.get(), [this] {
      if (owns_name_) ReleaseName(bus_->connection);
      owns_name_ = false;
    });
  }
  if (report_) {
    QJsonObject line{{QStringLiteral("ready"), true}, {QStringLiteral("bus_name"), owns_name_}};
    AddWindowState(line, window);
    PrintReport(line);
  }
}

}  // namespace velmora
