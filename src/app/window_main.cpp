#include "app/window_main.h"

#include <QApplication>
#include <memory>
#include <thread>

#include "app/command_line.h"
#include "app/notices.h"
#include "app/program_state.h"
#include "app/running_window.h"
#include "app/smoke_test.h"
#include "app/startup.h"
#include "app/window_smoke_test.h"
#include "net/http_client.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "ui/find_panel.h"
#include "ui/main_window.h"

namespace {

int RunApplication() {
  // Lets the desktop match the windows to the installed menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("net.velmora.Velmora"));
  const velmora::CommandLine options = velmora::ParseCommandLine(QApplication::arguments());
  if (!options.fault.isEmpty()) {
    velmora::ReportCommandLineFault(options.fault);
    return 1;
  }
  // The settings file is chosen once, so that the whole run reads and writes the same file.
  velmora::SetSettingsPath(velmora::PrepareSettingsFile(options.config));
  // The hand-over self-check (VELMORA_HANDOVER_SELF_CHECK set, for scripts and tests): the window
  // starts in the notification area, as its minimise button puts it there, and reports on
  // standard output when it stands and every start handed to it (see RunningWindow).
  const bool handover_self_check = qEnvironmentVariableIsSet("VELMORA_HANDOVER_SELF_CHECK");
  // A window already running on the same settings file takes this start over.
  velmora::RunningWindow running(handover_self_check);
  if (running.HandOver(velmora::SettingsPath(), options.find, options.new_window)) return 0;
  // The main window decides when the program ends, also while it is hidden.
  QApplication::setQuitOnLastWindowClosed(false);
  velmora::InstallQtTranslations();
  const auto state = std::make_unique<velmora::ProgramState>();
  velmora::UseBuiltInLinkAddresses(state->notices);
  velmora::Window* window = velmora::StartProgram(*state);
  if (window == nullptr) return 0;
  velmora::QuitWhenDestroyed(window);
  // --find QUERY: the question waits in the finder with its answer chosen.
  if (!options.find.isEmpty()) velmora::ShowQueryInFinder(window, options.find);
  if (handover_self_check) velmora::MinimiseToTray(window);
  running.Attach(window);
  if (options.smoke_test) velmora::ScheduleSmokeTest(window, options.smoke_test_page);
  if (options.window_smoke_test >= 0) {
    velmora::ScheduleWindowSmokeTest(window, *state, options.window_smoke_test);
  }
  return QApplication::exec();
}

int RunWindow(int argc, char** argv) {
  std::jthread fonts = velmora::StartFontWarmUp();
  QApplication app(argc, argv);
  const int status = RunApplication();
  // The application takes fontconfig's configuration down with its font database; a warm-up
  // still reading it then (a run that ends at once, such as a faulty command line) would race
  // that and leave a half-built configuration behind.
  fonts.join();
  return status;
}

}  // namespace

// The window run of the program, loaded by main() only when a window is wanted: the one symbol
// this library gives to the program. Quitting never waits for a fetch; while one is still inside
// libcurl the process ends without the libraries' exit handlers, which would free its state.
extern "C" __attribute__((visibility("default"))) int velmora_window_main(int argc, char** argv) {
  const int status = RunWindow(argc, argv);
  if (velmora::TransfersInProgress() > 0) velmora::EndWithTransfersRunning(status);
  return status;
}
