#pragma once

#include <QDBusArgument>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "search/search_service.h"

namespace velmora {

// One line of KRunner's answer list: (id, text, icon, type, relevance, properties).
struct RunnerMatch {
  QString id;
  QString text;
  QString icon;
  int type = 0;
  double relevance = 0.0;
  QVariantMap properties;
};

// An action KRunner offers on a line: (id, text, icon).
struct RunnerAction {
  QString id;
  QString text;
  QString icon;
};

QDBusArgument& operator<<(QDBusArgument& argument, const RunnerMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const RunnerAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerAction& action);

// KDE's KRunner plug-in over D-Bus (org.kde.krunner1): Match gives the answer's lines, Run opens
// the window on the chosen line or, with the "copy" action, copies its number.
class KRunnerRunner : public SearchObject {
 public:
  static constexpr const char* kPath = "/net/velmora/Velmora/KRunner";
  static constexpr const char* kCopyAction = "copy";

  explicit KRunnerRunner(SearchService& service);

 protected:
  QDBusMessage Answer(const QDBusMessage& message) override;

 private:
  QList<RunnerMatch> Match(const QString& query);
  void Run(const QString& id, const QString& action);
};

}  // namespace velmora

Q_DECLARE_METATYPE(velmora::RunnerMatch)
Q_DECLARE_METATYPE(velmora::RunnerAction)
