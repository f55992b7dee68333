// Calls the desktop search provider many times over the session bus and reports what came back.
//
//   search_client [--calls N] QUERY...
//
// The first call may start the provider (the bus does it on demand); its latency is reported
// apart. Then N calls each of GetInitialResultSet (GNOME) and Match (KRunner), taking the
// queries in turn (several queries keep the provider from answering from its last answer); every
// reply must equal the first one to the same query. Last, N calls of the bus's own Ping to the
// provider, the round trip that any call costs. Prints one JSON object: the first call's latency,
// and per interface the calls made, errors, replies unlike the first, the number of results per
// query and the median and 99th percentile latency in microseconds. Exits 1 on any error or
// unlike reply.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const QString kService = QStringLiteral("net.velmora.Velmora.SearchProvider");

struct Tally {
  int calls = 0;
  int errors = 0;
  int unlike = 0;
  std::vector<qsizetype> results;  // per query
  std::vector<double> micros;
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The reply's first value in a form that compares equal for equal replies.
QString Fingerprint(const QDBusMessage& reply, qsizetype& count) {
  const QVariant value = reply.arguments().value(0);
  if (value.canConvert<QDBusArgument>()) {
    // a(sssida{sv}): count the structures and keep the signature with the texts.
    const QDBusArgument argument = value.value<QDBusArgument>();
    QString text = argument.currentSignature();
    argument.beginArray();
    count = 0;
    while (!argument.atEnd()) {
      argument.beginStructure();
      QString id, line, icon;
      int type = 0;
      double relevance = 0;
      QVariantMap properties;
      argument >> id >> line >> icon >> type >> relevance >> properties;
      argument.endStructure();
      text += id + line + QString::number(relevance);
      ++count;
    }
    argument.endArray();
    return text;
  }
  const QStringList list = value.toStringList();
  count = list.size();
  return list.join(QChar(0x1f));
}

void Run(Tally& tally, const QList<QDBusMessage>& calls, int count) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  QStringList firsts;
  for (int i = 0; i < count; ++i) {
    const qsizetype which = i % calls.size();
    const auto start = std::chrono::steady_clock::now();
    const QDBusMessage reply = bus.call(calls[which], QDBus::Block, 5000);
    const auto end = std::chrono::steady_clock::now();
    ++tally.calls;
    tally.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    if (reply.type() != QDBusMessage::ReplyMessage) {
      ++tally.errors;
      continue;
    }
    qsizetype results = 0;
    const QString print = Fingerprint(reply, results);
    if (which >= firsts.size()) {
      firsts << print;
      tally.results.push_back(results);
    } else if (print != firsts[which]) {
      ++tally.unlike;
    }
  }
}

void Print(const char* name, const Tally& tally, bool last) {
  std::string results;
  for (const qsizetype count : tally.results) {
    results += (results.empty() ? "" : ", ") + std::to_string(count);
  }
  std::printf(
      "\"%s\": {\"calls\": %d, \"errors\": %d, \"unlike\": %d, \"results\": [%s], "
      "\"median_us\": %.1f, \"p99_us\": %.1f}%s",
      name, tally.calls, tally.errors, tally.unlike, results.c_str(), Percentile(tally.micros, 0.5),
      Percentile(tally.micros, 0.99), last ? "" : ", ");
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  // The report is JSON under every locale: a decimal point, never a comma.
  std::setlocale(LC_NUMERIC, "C");
  QStringList arguments = application.arguments().mid(1);
  int calls = 1000;
  if (arguments.size() >= 2 && arguments[0] == QLatin1String("--calls")) {
    calls = arguments[1].toInt();
    arguments = arguments.mid(2);
  }
  if (arguments.isEmpty() || calls < 1) {
    std::fprintf(stderr, "usage: search_client [--calls N] QUERY...\n");
    return 2;
  }

  QList<QDBusMessage> initial, match;
  for (const QString& query : arguments) {
    QDBusMessage gnome = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/net/velmora/Velmora/SearchProvider"),
        QStringLiteral("org.gnome.Shell.SearchProvider2"), QStringLiteral("GetInitialResultSet"));
    gnome << query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    initial << gnome;
    QDBusMessage krunner =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/net/velmora/Velmora/KRunner"),
                                       QStringLiteral("org.kde.krunner1"), QStringLiteral("Match"));
    krunner << query;
    match << krunner;
  }
  const QList<QDBusMessage> ping{QDBusMessage::createMethodCall(
      kService, QStringLiteral("/net/velmora/Velmora/KRunner"),
      QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))};

  const auto start = std::chrono::steady_clock::now();
  const QDBusMessage first_reply =
      QDBusConnection::sessionBus().call(initial[0], QDBus::Block, 10000);
  const double first_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (first_reply.type() != QDBusMessage::ReplyMessage) {
    std::fprintf(stderr, "first call failed: %s\n", qPrintable(first_reply.errorMessage()));
    return 1;
  }

  Tally gnome, krunner, peer;
  Run(gnome, initial, calls);
  Run(krunner, match, calls);
  Run(peer, ping, calls);
  std::printf("{\"first_call_ms\": %.2f, ", first_ms);
  Print("gnome", gnome, false);
  Print("krunner", krunner, false);
  Print("ping", peer, true);
  std::printf("}\n");
  const bool sound = gnome.errors + gnome.unlike + krunner.errors + krunner.unlike == 0;
  return sound ? 0 : 1;
}
