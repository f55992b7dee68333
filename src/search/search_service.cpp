/*
 * SearchObject serves one D-Bus interface by hand for QtDBus. handleMessage filters incoming
 * method calls, signals use through the service's callback, asks the subclass's Answer for a reply
 * and sends it only when the caller wants one. WrongArguments and UnknownMethod build the error
 * replies an Answer can return. JoinTerms and BoundedText turn search text into UTF-8 query text
 * capped at SearchAnswers::kQueryLimit.
 */
#include "search/search_service.h"

#include <utility>

#include "search/search_answers.h"

namespace velmora {

SearchObject::SearchObject(SearchService& service, QString interface, QString introspection)
    : service_(service),
      interface_(std::move(interface)),
      introspection_(std::move(introspection)) {}

QString SearchObject::introspect(const QString&) const {
  return introspection_;
}

bool SearchObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  // A call that names no interface is taken as this one's; returning false leaves other interfaces
  // to QtDBus.
  if (!message.interface().isEmpty() && message.interface() != interface_) return false;
  if (service_.used) service_.used();
  // Answer runs even when no reply is wanted, so the call takes effect either way.
  QDBusMessage reply = Answer(message);
  if (!message.isReplyRequired()) return true;
  connection.send(reply);
  return true;
}

QDBusMessage SearchObject::WrongArguments(const QDBusMessage& message) {
  return message.createErrorReply(
      QDBusError::InvalidArgs,
      QStringLiteral("Arguments of the wrong types for ") + message.member());
}

QDBusMessage SearchObject::UnknownMethod(const QDBusMessage& message) {
  return message.createErrorReply(QDBusError::UnknownMethod,
                                  QStringLiteral("No such method: ") + message.member());
}

std::optional<std::string> JoinTerms(const QStringList& terms) {
  // Measured in UTF-16 first: a term of any length is looked at no further than the limit.
  qsizetype length = 0;
  for (const QString& term : terms) {
    // Each term counts one extra unit for its separating space; with a limit of 10, terms "abcd"
    // and "efgh" reach 5 and then 10, which still passes.
    length += term.size() + 1;
    if (length > static_cast<qsizetype>(SearchAnswers::kQueryLimit)) return std::nullopt;
  }
  const std::string text = terms.join(QLatin1Char(' ')).toStdString();
  // One UTF-16 unit can become up to three UTF-8 bytes, so the joined bytes are checked again.
  if (text.size() > SearchAnswers::kQueryLimit) return std::nullopt;
  return text;
}

std::optional<std::string> BoundedText(const QString& text) {
  return JoinTerms(QStringList{text});
}

}  // namespace velmora
