/*
 * Turns the window program's arguments into a CommandLine using QCommandLineParser.
 * ParseCommandLine sets the application's name and version, registers the options, parses, refuses
 * positional arguments and range-checks the two numeric options. The first problem it meets is
 * returned as a CommandLine whose only set field is the fault. ReportCommandLineFault prints such
 * a fault to standard error.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

#include "velmora/version.h"

namespace velmora {
namespace {

// Option names without dashes; the same constants are used when adding an option and when reading
// it, so they stay in step.
const QString kConfigOption = QStringLiteral("config");
const QString kSmokeTestOption = QStringLiteral("smoke-test");
const QString kWindowSmokeTestOption = QStringLiteral("smoke-test-windows");
const QString kFindOption = QStringLiteral("find");
const QString kNewWindowOption = QStringLiteral("new-window");

void DescribeProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("velmora"));
  QCoreApplication::setApplicationVersion(
      QString::fromLatin1(kVersion.data(), static_cast<qsizetype>(kVersion.size())));
}

void AddOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("Velmora converts a value typed in any unit into all units of its category."));
  // Qt's own help option would add --help-all, which lists window-system options that are
  // checked only later.
  parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Displays this help.")));
  // Adds -v/--version; since parse() is used rather than process(), Qt does not act on it here.
  parser.addVersionOption();
  parser.addOption(QCommandLineOption(
      kConfigOption,
      QStringLiteral("Keep the settings and unit lists in FILE instead of the usual config.dat. "
                     "A FILE that does not exist is created from the shipped settings."),
      QStringLiteral("FILE")));
  parser.addOption(QCommandLineOption(
      kFindOption,
      QStringLiteral("Open the window with QUERY in its find box and its answer chosen."),
      QStringLiteral("QUERY")));
  parser.addOption(QCommandLineOption(
      kNewWindowOption,
      QStringLiteral("Always start a window of its own instead of raising the one that runs.")));
  QCommandLineOption smoke_test(kSmokeTestOption, QStringLiteral("Start, show PAGE and quit."),
                                QStringLiteral("PAGE"), QStringLiteral("0"));
  // Hidden from the help listing but still accepted by the parser.
  smoke_test.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(smoke_test);
  QCommandLineOption window_smoke_test(kWindowSmokeTestOption,
                                       QStringLiteral("Convert, open every window, drag and quit."),
                                       QStringLiteral("SECONDS"));
  window_smoke_test.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(window_smoke_test);
}

// Starts from a default CommandLine, so a fault never comes with options half filled in.
CommandLine Fail(const QString& message) {
  CommandLine result;
  result.fault = message;
  return result;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  DescribeProgram();
  QCommandLineParser parser;
  AddOptions(parser);
  // Fails on unknown options or an option missing its value; errorText() gives Qt's own message.
  if (!parser.parse(arguments)) return Fail(parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    return Fail(
        QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  }
  CommandLine result;
  if (parser.isSet(kConfigOption)) {
    const QString file = parser.value(kConfigOption);
    // An explicitly empty value, as in --config=, is refused rather than left as "not given".
    if (file.isEmpty()) return Fail(QStringLiteral("--config needs a file name"));
    // encodeName gives the name in the local 8-bit file-name encoding, the bytes the file system
    // uses.
    result.config = std::filesystem::path(QFile::encodeName(file).toStdString());
  }
  if (parser.isSet(kFindOption)) result.find = parser.value(kFindOption);
  result.new_window = parser.isSet(kNewWindowOption);
  if (parser.isSet(kSmokeTestOption)) {
    bool ok = false;
    // Set before the range check; a failure still returns a fresh result through Fail.
    result.smoke_test = true;
    result.smoke_test_page = parser.value(kSmokeTestOption).toInt(&ok);
    // "abc" fails toInt; "33" and "-1" are out of range; "0" is accepted.
    if (!ok || result.smoke_test_page < 0 || result.smoke_test_page > 32) {
      return Fail(QStringLiteral("--smoke-test takes a page from 1 to 32, or 0"));
    }
  }
  if (parser.isSet(kWindowSmokeTestOption)) {
    bool ok = false;
    result.window_smoke_test = parser.value(kWindowSmokeTestOption).toInt(&ok);
    // Stays -1 when not given; "600" passes and "601" fails.
    if (!ok || result.window_smoke_test < 0 || result.window_smoke_test > 600) {
      return Fail(QStringLiteral("--smoke-test-windows takes a number of seconds from 0 to 600"));
    }
  }
  return result;
}

void ReportCommandLineFault(const QString& fault) {
  // qPrintable converts to local 8-bit for fprintf; the message ends with a pointer to --help.
  std::fprintf(stderr, "velmora: %s\nTry 'velmora --help' for more information.\n",
               qPrintable(fault));
}

}  // namespace velmora
