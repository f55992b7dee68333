/*
 * Forwards events from hosted widgets to their host window; RaiseMouse notes each left button down
 * for StartSystemMove, then accepts the mouse event only when the host handles it.
 */
#include "toolkit/private/hosted.h"

#include <QMouseEvent>

#include "toolkit/private/window_drag.h"
#include "toolkit/window.h"

namespace velmora {

bool Hosted::Raise(QWidget* source, Event event) {
  return host_ != nullptr && host_->Raise(source, event);
}

void RaiseMouse(Window* host, QWidget* widget, Event event, QMouseEvent* mouse) {
  // Noted before the host raises the event, so that a handler calling StartSystemMove finds this
  // press position.
  if (event == Event::LeftButtonDown && mouse->button() == Qt::LeftButton) {
    NoteLeftButtonDown(mouse->globalPosition().toPoint());
  }
  // Other buttons, a missing host or an unhandled event leave the event ignored, so Qt passes it
  // on to the parent widget.
  if (host == nullptr || mouse->button() != Qt::LeftButton ||
      !host->Raise(widget, event, mouse->position().toPoint(), mouse->modifiers().toInt())) {
    mouse->ignore();
    return;
  }
  mouse->accept();
}

}  // namespace velmora
