/*
 * Drives the running main window through one scripted pass and reports each step as a line on
 * standard output: it waits for the window to show and be active, converts a value on the first
 * category page, opens and closes every secondary window in turn, then checks that a drag on the
 * title strip asks the windowing system for a move. Each step is chained to the next through
 * WaitUntil's polling timers, so the steps run in order from the event loop. Any failed step
 * prints a FAILED line and ends the process at once, and a passed run destroys the main window.
 */
#include "app/window_smoke_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/program_state.h"
#include "toolkit/toolkit.h"
#include "toolkit/window.h"
#include "ui/main_window_design.h"
#include "ui/secondary_windows.h"
#include "units/category.h"

namespace velmora {
namespace {

// A step gets 15 s, polled every 20 ms, so up to 750 checks before the run fails.
constexpr int kStepTimeoutMs = 15000;
constexpr int kPollMs = 20;

// Each line is flushed at once, because Fail ends the process with std::_Exit, which skips the
// flushing of stdio buffers.
void Report(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

[[noreturn]] void Fail(const QString& what) {
  Report(QStringLiteral("FAILED: %1").arg(what));
  std::_Exit(EXIT_FAILURE);
}

// Visible alone is not enough: the native window must exist and be exposed on the display.
bool Shown(QWidget* window) {
  return window != nullptr && window->isVisible() && window->windowHandle() != nullptr &&
         window->windowHandle()->isExposed();
}

// Polls `done` until it holds, then runs `next`; fails the run after `timeout_ms`.
void WaitUntil(std::function<bool()> done, const QString& what, std::function<void()> next,
               int timeout_ms = kStepTimeoutMs) {
  // Parented to the application so that it outlives whichever window the step is about.
  auto* timer = new QTimer(QCoreApplication::instance());
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(
      timer, &QTimer::timeout, timer,
      [timer, clock, timeout_ms, done = std::move(done), what, next = std::move(next)] {
        // The condition is checked before the timeout, so a step that holds on its last poll still
        // passes.
        if (done()) {
          timer->deleteLater();
          timer->stop();
          next();
        } else if (clock->elapsed() > timeout_ms) {
          Fail(QStringLiteral("%1 (no answer within %2 ms)").arg(what).arg(timeout_ms));
        }
      });
  timer->start(kPollMs);
}

class SmokeTest {
 public:
  SmokeTest(Window* main_window, ProgramState& state, int drag_wait_seconds)
      : main_(main_window), state_(state), drag_wait_seconds_(drag_wait_seconds) {}

  void Start() {
    // Every system move request is counted; Drag later checks these counts.
    SetSystemMoveObserver([this](bool started) {
      Report(QStringLiteral("system move asked: %1").arg(started ? "true" : "false"));
      ++moves_asked_;
      if (started) ++moves_started_;
    });
    Report(QStringLiteral("platform: %1").arg(QGuiApplication::platformName()));
    QStringList names;
    for (const SecondaryWindow& window : SecondaryWindows()) names << QLatin1String(window.name);
    Report(QStringLiteral("secondary windows: %1").arg(names.join(QLatin1Char(' '))));
    WaitUntil([this] { return Shown(main_); }, QStringLiteral("main window shown"),
              [this] { MainWindowShown(); });
  }

 private:
  void MainWindowShown() {
    Report(QStringLiteral("main window shown: %1 x %2, device pixel ratio %3")
               .arg(main_->width())
               .arg(main_->height())
               .arg(main_->devicePixelRatioF()));
    main_->activateWindow();
    // A display without a keyboard (a headless compositor) never activates a window; the
    // conversion reacts only to rows holding the keyboard focus, so the run activates it.
    WaitUntil([this] { return main_->isActiveWindow() || activation_waited_.elapsed() > 2000; },
              QStringLiteral("main window active"), [this] { Convert(); });
    // Started after the wait is armed, which is still in time, since the first poll runs only once
    // the event loop turns again.
    activation_waited_.start();
  }

  void Convert() {
    if (!main_->isActiveWindow()) {
      Report(QStringLiteral("no keyboard focus from the display: the run activates the window"));
      QApplication::setActiveWindow(main_);
    }
    // Clicking category button 1 builds page 1, whose unit rows are tagged from PageBase(1).
    auto* button =
        qobject_cast<QAbstractButton*>(FindControl(main_, CategoryButtonName(1)).object());
    if (button == nullptr) Fail(QStringLiteral("no category button 1"));
    button->click();
    auto* first = qobject_cast<QLineEdit*>(FindControlByTag(main_, PageBase(1) + 1).object());
    const Control second = FindControlByTag(main_, PageBase(1) + 2);
    if (first == nullptr || !second) Fail(QStringLiteral("no unit rows on page 1"));
    first->setFocus(Qt::OtherFocusReason);
    // Typed as an edit of the box, not as key events: Qt's Wayland input method follows the
    // keyboard of a seat, and a headless compositor has none.
    first->insert(QStringLiteral("2"));
    const QString result = Text(second);
    // An empty second row, or one still reading "0", means the typed 2 was not converted.
    if (result.isEmpty() || result == QLatin1String("0")) {
      Fail(QStringLiteral("typing 2 into the first row left the second row at \"%1\"").arg(result));
    }
    Report(QStringLiteral("converted: 2 -> %1").arg(result));
    OpenWindow(0);
  }

  void OpenWindow(std::size_t index) {
    const auto windows = SecondaryWindows();
    if (index >= windows.size()) {
      Drag();
      return;
    }
    const char* name = windows[index].name;
    // The wait is armed before the window opens, because a modal window only returns once closed,
    // and these polls then run inside its loop.
    WaitUntil([name] { return Shown(FindWindow(name)); },
              QStringLiteral("%1 shown").arg(QLatin1String(name)),
              [this, name, index] {
                QPointer<Window> window = FindWindow(name);
                // The handle is known to exist here, since Shown just required it.
                const QWindow* over = window->windowHandle()->transientParent();
                Report(QStringLiteral("opened %1 (over the main window: %2)")
                           .arg(QLatin1String(name))
                           .arg(over == main_->windowHandle() ? "yes" : "no"));
                DestroyWindow(window);
                WaitUntil([window] { return window.isNull(); },
                          QStringLiteral("%1 closed").arg(QLatin1String(name)),
                          [this, name, index] {
                            Report(QStringLiteral("closed %1").arg(QLatin1String(name)));
                            // The next window opens from a fresh turn of the event loop rather
                            // than inside this timer's callback.
                            QTimer::singleShot(0, main_, [this, index] { OpenWindow(index + 1); });
                          });
              });
    // A modal window returns from here once it is closed.
    OpenSecondaryWindow(name, state_.secondary_windows(), main_);
  }

  void Drag() {
    // A person drags here, and only a move that actually started passes; for example, 30 seconds
    // gives a 30000 ms timeout.
    if (drag_wait_seconds_ > 0) {
      Report(QStringLiteral("waiting for a drag"));
      WaitUntil([this] { return moves_started_ > 0; }, QStringLiteral("a drag"),
                [this] { Finish(); }, drag_wait_seconds_ * 1000);
      return;
    }
    // Without a pointer of its own the run drags the title strip itself: a press, a move with
    // the button held (the drag goes to the windowing system then), a release.
    QWidget* title = qobject_cast<QWidget*>(FindControl(main_, kTitleLabel).object());
    if (title == nullptr) Fail(QStringLiteral("no title strip"));
    const QPointF local(20, 8);
    const QPointF global = title->mapToGlobal(local);
    const QPointF step(40, 30);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(title, &press);
    // Buttons held stays LeftButton while the changed button is NoButton, so the move reads as a
    // drag.
    QMouseEvent move(QEvent::MouseMove, local + step, global + step, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(title, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local + step, global + step, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(title, &release);
    // Only a request is required, since without a real pointer the windowing system may refuse to
    // start the move.
    if (moves_asked_ == 0) Fail(QStringLiteral("a drag on the title strip asked for no move"));
    Finish();
  }

  void Finish() {
    // Cleared so that the observer's lambda, which uses this object, is not called after the run
    // ends.
    SetSystemMoveObserver({});
    Report(QStringLiteral("smoke test passed"));
    DestroyWindow(main_);
  }

  // Becomes null once the main window is destroyed.
  QPointer<Window> main_;
  ProgramState& state_;
  const int drag_wait_seconds_;
  QElapsedTimer activation_waited_;
  int moves_asked_ = 0;
  int moves_started_ = 0;
};

}  // namespace

void ScheduleWindowSmokeTest(Window* main_window, ProgramState& state, int drag_wait_seconds) {
  // Lives until the process ends: it reports to the last step.
  static std::unique_ptr<SmokeTest> test;
  test = std::make_unique<SmokeTest>(main_window, state, drag_wait_seconds);
  QTimer::singleShot(0, main_window, [] { test->Start(); });
}

}  // namespace velmora
