// velmora-search-provider: answers GNOME Shell's and KRunner's searches with the query language,
// started by the session bus when a search first asks and ending after some idle minutes.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "search/gnome_search_provider.h"
#include "search/krunner_runner.h"
#include "search/search_answers.h"
#include "search/window_launcher.h"
#include "settings/settings_location.h"

namespace {

const QString kBusName = QStringLiteral("net.velmora.Velmora.SearchProvider");
constexpr std::chrono::minutes kIdleTime{3};
// How often the connection to the bus is looked at: a bus that went away ends the process.
constexpr std::chrono::seconds kBusCheck{5};

// VELMORA_SEARCH_IDLE_SECONDS (1 to 3600) shortens or lengthens the idle time; tests use it.
std::chrono::milliseconds IdleTime() {
  bool ok = false;
  const int seconds = qEnvironmentVariableIntValue("VELMORA_SEARCH_IDLE_SECONDS", &ok);
  if (ok && seconds >= 1 && seconds <= 3600) return std::chrono::seconds(seconds);
  return kIdleTime;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("velmora-search-provider"));

  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "velmora-search-provider: no session bus\n");
    return 1;
  }

  QTimer idle;
  idle.setSingleShot(true);
  idle.setInterval(IdleTime());
  QObject::connect(&idle, &QTimer::timeout, &application, &QCoreApplication::quit);
  idle.start();

  velmora::SearchAnswers answers([] { return velmora::ReadOnlySettingsPath(); });
  const velmora::WindowLauncher launcher;
  velmora::SearchService service{answers, launcher, [&idle] { idle.start(); }};
  velmora::GnomeSearchProvider gnome(service);
  velmora::KRunnerRunner krunner(service);

  if (!bus.registerVirtualObject(QLatin1String(velmora::GnomeSearchProvider::kPath), &gnome) ||
      !bus.registerVirtualObject(QLatin1String(velmora::KRunnerRunner::kPath), &krunner)) {
    std::fprintf(stderr, "velmora-search-provider: cannot register its objects\n");
    return 1;
  }
  if (!bus.registerService(kBusName)) {
    std::fprintf(stderr, "velmora-search-provider: %s is taken: another one runs\n",
                 qPrintable(kBusName));
    return 1;
  }

  QTimer bus_check;
  QObject::connect(&bus_check, &QTimer::timeout, &application, [&application] {
    if (!QDBusConnection::sessionBus().isConnected()) application.quit();
  });
  bus_check.start(kBusCheck);

  return application.exec();
}
