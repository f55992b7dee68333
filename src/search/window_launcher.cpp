/*
 * WindowLauncher looks for the window program once, at construction: first as an executable beside
 * this program, then on PATH, keeping an empty path when neither is found. OpenWindow starts it
 * detached and passes a non-empty query after --find. CopyNumber chooses a clipboard tool that
 * suits the session and falls back to OpenWindow when none is usable. None of the methods waits
 * for the process it starts.
 */
#include "search/window_launcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace velmora {
namespace {

const QString kWindowProgram = QStringLiteral("velmora");

QString Beside(const QString& name) {
  const QFileInfo file(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
  // The path is empty when the file is missing, is not a plain file or is not executable, so the
  // constructor searches PATH next.
  return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

bool SessionHas(const char* variable) {
  // A variable that is unset and one set to empty both count as absent.
  return !qEnvironmentVariableIsEmpty(variable);
}

}  // namespace

WindowLauncher::WindowLauncher() {
  program_ = Beside(kWindowProgram);
  if (program_.isEmpty()) program_ = QStandardPaths::findExecutable(kWindowProgram);
}

bool WindowLauncher::OpenWindow(const QString& query) const {
  // No program was found at construction, so nothing is started.
  if (program_.isEmpty()) return false;
  QStringList arguments;
  if (!query.isEmpty()) arguments << QStringLiteral("--find") << query;
  return QProcess::startDetached(program_, arguments);
}

bool WindowLauncher::CopyNumber(const QString& number, const QString& query) const {
  // wl-copy takes the text as an argument and keeps serving it after we return.
  const QString wl_copy = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
  if (SessionHas("WAYLAND_DISPLAY") && !wl_copy.isEmpty()) {
    // The "--" ends the options, so a number that begins with '-' is still copied as text.
    return QProcess::startDetached(wl_copy, {QStringLiteral("--"), number});
  }
  // xclip reads the text from its input, then stays in the background owning the selection.
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (SessionHas("DISPLAY") && !xclip.isEmpty()) {
    // The process is parented to the application so it outlives this call; the connections below
    // delete it once it ends or fails.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->start(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    process->write(number.toUtf8());
    // Closing its input lets xclip see the end of the text.
    process->closeWriteChannel();
    // True as soon as the start is requested; a later failure of xclip is not reported.
    return true;
  }
  return OpenWindow(query);
}

}  // namespace velmora
