/*
 * Serves GNOME Shell's SearchProvider2 calls by dispatching each D-Bus message on its member name
 * and signature. The two result-set calls join the typed terms into one query and return the ids
 * of SearchAnswers::Find's hits. GetResultMetas and ActivateResult turn those ids back into hits
 * through SearchAnswers::Hit, which answers them afresh. Nothing is stored here between calls:
 * each id carries its own target index and query, and only SearchAnswers keeps the last answer.
 */
#include "search/gnome_search_provider.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QList>
#include <QVariantMap>

#include "search/search_answers.h"
#include "search/window_launcher.h"

namespace velmora {
namespace {

const QString kInterface = QStringLiteral("org.gnome.Shell.SearchProvider2");

// The method names and argument types listed here are the members and signatures that Answer
// checks, so a change to one must be made in the other.
const QString kIntrospection =
    QStringLiteral(R"xml(  <interface name="org.gnome.Shell.SearchProvider2">
    <method name="GetInitialResultSet">
      <arg type="as" name="terms" direction="in"/>
      <arg type="as" name="results" direction="out"/>
    </method>
    <method name="GetSubsearchResultSet">
      <arg type="as" name="previous_results" direction="in"/>
      <arg type="as" name="terms" direction="in"/>
      <arg type="as" name="results" direction="out"/>
    </method>
    <method name="GetResultMetas">
      <arg type="as" name="identifiers" direction="in"/>
      <arg type="aa{sv}" name="metas" direction="out"/>
    </method>
    <method name="ActivateResult">
      <arg type="s" name="identifier" direction="in"/>
      <arg type="as" name="terms" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="LaunchSearch">
      <arg type="as" name="terms" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
  </interface>
)xml");

// GNOME asks for the few results it shows; more identifiers than this in one call are not
// looked at.
constexpr qsizetype kMetaLimit = 32;

QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace

GnomeSearchProvider::GnomeSearchProvider(SearchService& service)
    : SearchObject(service, kInterface, kIntrospection) {
  // Lets QVariant::fromValue(metas) in ResultMetas be sent as the aa{sv} reply; without this
  // registration the list could not be marshalled.
  qDBusRegisterMetaType<QList<QVariantMap>>();
}

// Gives an empty list when the terms do not join into a query; otherwise gives one
// "<index>\t<query>" id per hit, at most SearchAnswers::kHitLimit (10).
QStringList GnomeSearchProvider::ResultSet(const QStringList& terms) {
  QStringList ids;
  const std::optional<std::string> query = JoinTerms(terms);
  if (!query) return ids;
  for (const SearchHit& hit : service_.answers.Find(*query)) ids << Text(hit.id);
  return ids;
}

// Looks at only the first kMetaLimit ids, so of 40 ids the last 8 are ignored. Ids that fail
// BoundedText or no longer name a hit are skipped, so the reply can hold fewer maps than ids. Ids
// from one search reuse SearchAnswers' cached answer.
QDBusMessage GnomeSearchProvider::ResultMetas(const QDBusMessage& message, const QStringList& ids) {
  QList<QVariantMap> metas;
  for (qsizetype i = 0; i < ids.size() && i < kMetaLimit; ++i) {
    const std::optional<std::string> id = BoundedText(ids[i]);
    if (!id) continue;
    const std::optional<SearchHit> hit = service_.answers.Hit(*id);
    if (!hit) continue;
    // The id goes back exactly as GNOME sent it, not in its bounded form, so GNOME can match each
    // map to its result.
    metas << QVariantMap{{QStringLiteral("id"), ids[i]},
                         {QStringLiteral("name"), Text(hit->line)},
                         {QStringLiteral("description"), Text(hit->description)},
                         {QStringLiteral("clipboardText"), Text(hit->number)}};
  }
  return message.createReply(QVariant::fromValue(metas));
}

QDBusMessage GnomeSearchProvider::Answer(const QDBusMessage& message) {
  const QString member = message.member();
  const QString signature = message.signature();
  const QList<QVariant> arguments = message.arguments();
  if (member == QLatin1String("GetInitialResultSet")) {
    if (signature != QLatin1String("as")) return WrongArguments(message);
    // The signature check comes first, which guarantees that arguments[0] exists before it is
    // read.
    return message.createReply(ResultSet(arguments[0].toStringList()));
  }
  if (member == QLatin1String("GetSubsearchResultSet")) {
    // The narrower search is asked afresh: an answer is quicker than filtering the last one.
    if (signature != QLatin1String("asas")) return WrongArguments(message);
    // Only the second argument, the terms, is used; previous_results is ignored.
    return message.createReply(ResultSet(arguments[1].toStringList()));
  }
  if (member == QLatin1String("GetResultMetas")) {
    if (signature != QLatin1String("as")) return WrongArguments(message);
    return ResultMetas(message, arguments[0].toStringList());
  }
  if (member == QLatin1String("ActivateResult")) {
    if (signature != QLatin1String("sasu")) return WrongArguments(message);
    // A stale or malformed id still gets an empty reply; it simply opens nothing.
    const std::optional<std::string> id = BoundedText(arguments[0].toString());
    if (id) {
      if (const std::optional<SearchHit> hit = service_.answers.Hit(*id)) {
        service_.launcher.OpenWindow(Text(hit->window_query));
      }
    }
    return message.createReply();
  }
  if (member == QLatin1String("LaunchSearch")) {
    if (signature != QLatin1String("asu")) return WrongArguments(message);
    const std::optional<std::string> query = JoinTerms(arguments[0].toStringList());
    // When the terms do not join into a query, the window opens with an empty query.
    service_.launcher.OpenWindow(query ? Text(*query) : QString());
    return message.createReply();
  }
  return UnknownMethod(message);
}

}  // namespace velmora
