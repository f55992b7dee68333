#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

namespace velmora {

class SearchAnswers;
class WindowLauncher;

// What both desktop search objects share: the answers, the window program, and a call to make
// on every request (it keeps the process alive while it is used).
struct SearchService {
  SearchAnswers& answers;
  const WindowLauncher& launcher;
  std::function<void()> used;
};

// A D-Bus object answering one interface by hand. Calls to other interfaces (introspection,
// properties) are left to QtDBus, which asks introspect() for this object's part.
class SearchObject : public QDBusVirtualObject {
 public:
  SearchObject(SearchService& service, QString interface, QString introspection);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 protected:
  // The reply to a call of `message.member()` on this object's interface; the signature of the
  // arguments has not been checked yet.
  virtual QDBusMessage Answer(const QDBusMessage& message) = 0;

  static QDBusMessage WrongArguments(const QDBusMessage& message);
  static QDBusMessage UnknownMethod(const QDBusMessage& message);

  SearchService& service_;

 private:
  QString interface_;
  QString introspection_;
};

// The terms of a search as one query text in UTF-8, or nothing when together they are longer
// than any query (then they are not joined at all).
std::optional<std::string> JoinTerms(const QStringList& terms);
std::optional<std::string> BoundedText(const QString& text);

}  // namespace velmora
