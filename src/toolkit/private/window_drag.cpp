// Windows moved by dragging: by the windowing system (the system-move operations of toolkit.h)
// or by the program.

#include "toolkit/private/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <optional>

#include "toolkit/toolkit.h"
#include "toolkit/window.h"

namespace velmora {
namespace {

std::function<void(bool)>& SystemMoveObserver() {
  static std::function<void(bool)> observer;
  return observer;
}

std::optional<bool>& SystemMoveOverride() {
  static std::optional<bool> available;
  return available;
}

QPoint& LastPress() {
  static QPoint press;
  return press;
}

// A drag handed to the windowing system only once the pointer moves with the button still held.
// Asked at the button down, an X11 window manager may get the request after a quick click's
// button up (a touchpad tap sends both at once); it then moves the window with the pointer until
// the next click. A click that does not move hands nothing over. Watches the pointer from the
// button down to the hand-over or the button up, then goes; a child of the window it moves.
class PendingSystemMove : public QObject {
 public:
  PendingSystemMove(Window* window, QPoint press)
      : QObject(window), window_(window), press_(press), offset_(press - window->pos()) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  void Finish() {
    if (finished_) return;
    finished_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    deleteLater();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (finished_) return false;
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      Finish();
    } else if (event->type() == QEvent::MouseMove) {
      Moved(*static_cast<QMouseEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Moved(const QMouseEvent& event) {
    if (!event.buttons().testFlag(Qt::LeftButton)) {
      Finish();
      return;
    }
    const QPoint pointer = event.globalPosition().toPoint();
    if (follow_.Dragging()) {
      follow_.Follow(*window_, event);
      return;
    }
    if ((pointer - press_).manhattanLength() < QApplication::startDragDistance()) return;
    // The window catches up with the pointer first, so that the spot it was taken by stays
    // under the pointer for the rest of the drag.
    window_->move(pointer - offset_);
    QWindow* const handle = window_->windowHandle();
    const bool started = SystemMoveOverride().has_value()
                             ? *SystemMoveOverride()
                             : handle != nullptr && handle->startSystemMove();
    if (SystemMoveObserver()) SystemMoveObserver()(started);
    if (started) {
      Finish();
      return;
    }
    // Refused at the move: the program moves the window until the button comes up.
    follow_.Start(*window_, pointer);
  }

  Window* const window_;  // the parent
  const QPoint press_;
  const QPoint offset_;
  BackgroundDrag follow_;
  bool finished_ = false;
};

QPointer<PendingSystemMove>& CurrentMove() {
  static QPointer<PendingSystemMove> current;
  return current;
}

}  // namespace

void NoteLeftButtonDown(QPoint global_position) {
  LastPress() = global_position;
}

void BackgroundDrag::Start(const QWidget& window, QPoint global_position) {
  dragging_ = true;
  offset_ = global_position - window.pos();
}

void BackgroundDrag::Follow(QWidget& window, const QMouseEvent& event) {
  if (!dragging_) return;
  if (!event.buttons().testFlag(Qt::LeftButton)) {
    dragging_ = false;
    return;
  }
  window.move(event.globalPosition().toPoint() - offset_);
}

void SetSystemMoveAvailableForTesting(std::optional<bool> available) {
  SystemMoveOverride() = available;
}

void SetSystemMoveObserver(std::function<void(bool)> observer) {
  SystemMoveObserver() = std::move(observer);
}

bool StartSystemMove(Window* window) {
  if (window == nullptr || window->windowHandle() == nullptr) return false;
  // A windowing system known not to move windows (tests): the caller moves the window.
  if (SystemMoveOverride() == false) {
    if (SystemMoveObserver()) SystemMoveObserver()(false);
    return false;
  }
  if (CurrentMove()) CurrentMove()->Finish();
  CurrentMove() = new PendingSystemMove(window, LastPress());
  return true;
}

}  // namespace velmora
