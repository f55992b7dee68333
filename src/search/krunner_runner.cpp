/*
 * Serves KRunner's krunner1 calls: Answer dispatches on member and signature, Match turns a query
 * into RunnerMatch lines from SearchAnswers::Find, and Run resolves a line's id through
 * SearchAnswers::Hit. Run then either copies the number or opens the window. The streaming
 * operators lay out the (sssida{sv}) match and the (sss) action structures. The constructor
 * registers these types so that the QList replies can be marshalled. Actions offers one copy
 * action, and Run compares the chosen action id against it.
 */
#include "search/krunner_runner.h"

#include <QDBusMetaType>

#include "search/search_answers.h"
#include "search/window_launcher.h"

namespace velmora {
namespace {

const QString kInterface = QStringLiteral("org.kde.krunner1");

const QString kIntrospection = QStringLiteral(R"xml(  <interface name="org.kde.krunner1">
    <method name="Actions">
      <arg type="a(sss)" name="matches" direction="out"/>
    </method>
    <method name="Match">
      <arg type="s" name="query" direction="in"/>
      <arg type="a(sssida{sv})" name="matches" direction="out"/>
    </method>
    <method name="Run">
      <arg type="s" name="matchId" direction="in"/>
      <arg type="s" name="actionId" direction="in"/>
    </method>
    <method name="Teardown"/>
  </interface>
)xml");

// KRunner's kind of match for an answer that is run by choosing it (QueryMatch::ExactMatch).
constexpr int kExactMatch = 100;
const QString kIcon = QStringLiteral("velmora");

QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace

// The field order must follow the introspected a(sssida{sv}): id, text, icon as strings, type as
// int, relevance as double, and properties as a map.
QDBusArgument& operator<<(QDBusArgument& argument, const RunnerMatch& match) {
  argument.beginStructure();
  argument << match.id << match.text << match.icon << match.type << match.relevance
           << match.properties;
  argument.endStructure();
  return argument;
}

// Reads the fields in exactly the order that operator<< writes them; Qt's metatype registration
// requires both directions.
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerMatch& match) {
  argument.beginStructure();
  argument >> match.id >> match.text >> match.icon >> match.type >> match.relevance >>
      match.properties;
  argument.endStructure();
  return argument;
}

// Matches the (sss) layout of the Actions reply.
QDBusArgument& operator<<(QDBusArgument& argument, const RunnerAction& action) {
  argument.beginStructure();
  argument << action.id << action.text << action.icon;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerAction& action) {
  argument.beginStructure();
  argument >> action.id >> action.text >> action.icon;
  argument.endStructure();
  return argument;
}

KRunnerRunner::KRunnerRunner(SearchService& service)
    : SearchObject(service, kInterface, kIntrospection) {
  // Both the structures and their lists must be registered before Match and Actions wrap them in
  // QVariant replies.
  qDBusRegisterMetaType<RunnerMatch>();
  qDBusRegisterMetaType<QList<RunnerMatch>>();
  qDBusRegisterMetaType<RunnerAction>();
  qDBusRegisterMetaType<QList<RunnerAction>>();
}

QList<RunnerMatch> KRunnerRunner::Match(const QString& query) {
  QList<RunnerMatch> matches;
  const std::optional<std::string> text = BoundedText(query);
  // A query that BoundedText rejects gives no lines at all.
  if (!text) return matches;
  // The lines keep the answer's order: each a little less relevant than the one before.
  double relevance = 1.0;
  for (const SearchHit& hit : service_.answers.Find(*text)) {
    RunnerMatch match;
    match.id = Text(hit.id);
    match.text = Text(hit.line);
    match.icon = kIcon;
    match.type = kExactMatch;
    match.relevance = relevance;
    // KRunner shows the category, plus the rates date for money, as the line's subtext.
    match.properties.insert(QStringLiteral("subtext"), Text(hit.description));
    matches << match;
    // With ten hits the relevances run 1.0, 0.99, 0.98 and so on down to about 0.91, which keeps
    // KRunner's sort in the answer's order.
    relevance -= 0.01;
  }
  return matches;
}

void KRunnerRunner::Run(const QString& id, const QString& action) {
  const std::optional<std::string> bounded = BoundedText(id);
  if (!bounded) return;
  const std::optional<SearchHit> hit = service_.answers.Hit(*bounded);
  if (!hit) return;
  // Any other action id, including the empty one sent when a line is simply chosen, opens the
  // window instead.
  if (action == QLatin1String(kCopyAction)) {
    service_.launcher.CopyNumber(Text(hit->number), Text(hit->window_query));
  } else {
    service_.launcher.OpenWindow(Text(hit->window_query));
  }
}

QDBusMessage KRunnerRunner::Answer(const QDBusMessage& message) {
  const QString member = message.member();
  const QString signature = message.signature();
  const QList<QVariant> arguments = message.arguments();
  if (member == QLatin1String("Actions")) {
    // Actions and Teardown take no arguments, so only an empty signature is accepted.
    if (!signature.isEmpty()) return WrongArguments(message);
    const QList<RunnerAction> actions{
        {QLatin1String(kCopyAction), QStringLiteral("复制数值"), QStringLiteral("edit-copy")}};
    return message.createReply(QVariant::fromValue(actions));
  }
  if (member == QLatin1String("Match")) {
    if (signature != QLatin1String("s")) return WrongArguments(message);
    return message.createReply(QVariant::fromValue(Match(arguments[0].toString())));
  }
  if (member == QLatin1String("Run")) {
    if (signature != QLatin1String("ss")) return WrongArguments(message);
    Run(arguments[0].toString(), arguments[1].toString());
    return message.createReply();
  }
  if (member == QLatin1String("Teardown")) {
    if (!signature.isEmpty()) return WrongArguments(message);
    // Teardown has nothing to release: SearchAnswers keeps its engine and cache.
    return message.createReply();
  }
  return UnknownMethod(message);
}

}  // namespace velmora
