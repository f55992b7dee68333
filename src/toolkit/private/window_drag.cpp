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

// A drag handed to the windowing system only once the pointer moves with the button still held.
// Asked at the button down, an X11 window manager may get the request after a quick click's
// button up (a touchpad tap sends both at once); it then moves the window with the pointer until
// the next click. A click that does not move hands nothing over.
class PendingSystemMove : public QObject {
 public:
  static PendingSystemMove& Instance() {
    static auto* const instance = new PendingSystemMove(QCoreApplication::instance());
    return *instance;
  }

  // Called while the left button down is handled: the drag starts where that button went down.
  void Arm(Window* window) {
    window_ = window;
    following_ = false;
    press_ = last_press_;
    offset_ = press_ - window->pos();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      last_press_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    }
    if (window_ == nullptr) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      window_ = nullptr;
    } else if (event->type() == QEvent::MouseMove) {
      Moved(*static_cast<QMouseEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  explicit PendingSystemMove(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  void Moved(const QMouseEvent& event) {
    if (!event.buttons().testFlag(Qt::LeftButton)) {
      window_ = nullptr;
      return;
    }
    const QPoint pointer = event.globalPosition().toPoint();
    if (following_) {
      window_->move(pointer - offset_);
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
      window_ = nullptr;
      return;
    }
    // Refused at the move: the program moves the window until the button comes up.
    following_ = true;
  }

  QPointer<Window> window_;
  bool following_ = false;
  QPoint last_press_;
  QPoint press_;
  QPoint offset_;
};

}  // namespace

void WatchForSystemMoves() {
  PendingSystemMove::Instance();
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
  PendingSystemMove::Instance().Arm(window);
  return true;
}

}  // namespace velmora
