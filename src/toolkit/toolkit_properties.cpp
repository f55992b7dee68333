// The property operations of toolkit.h: texts, tags, places, looks, pictures, timers, pages.

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>

#include "toolkit/colour.h"
#include "toolkit/private/advanced_page_control.h"
#include "toolkit/private/control_index.h"
#include "toolkit/private/edit_box.h"
#include "toolkit/private/image_button.h"
#include "toolkit/private/label_pairing.h"
#include "toolkit/private/picture_box.h"
#include "toolkit/private/program_write.h"
#include "toolkit/private/scrolling_area.h"
#include "toolkit/private/super_button.h"
#include "toolkit/toolkit.h"
#include "toolkit/window.h"

namespace velmora {
namespace {

// Gives null both for an empty control and for non-widget objects such as actions and timers, so
// every geometry, colour and hint accessor below falls back to its default for them instead of
// casting.
QWidget* AsWidget(Control control) {
  QObject* object = control.object();
  return object != nullptr && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
}

// Edit boxes and grids paint their background in the Base role, every other kind in Window;
// BackgroundColour and SetBackgroundColour both go through this, so a colour read back is the one
// written.
QPalette::ColorRole BackgroundRole(Kind kind) {
  return kind == Kind::EditBox || kind == Kind::Grid ? QPalette::Base : QPalette::Window;
}

}  // namespace

// Dispatches on the control's kind rather than its class, so each static_cast relies on the kind
// matching the object; a null object or an unlisted kind yields an empty string, and a hyperlink
// box's text is its "address" property.
QString Text(Control control) {
  QObject* object = control.object();
  if (object == nullptr) return {};
  switch (control.kind()) {
    case Kind::EditBox:
      // An edit box is either single-line or multi-line; the qobject_cast picks the single-line
      // case and anything else is treated as a plain text edit.
      if (auto* edit = qobject_cast<QLineEdit*>(object)) return edit->text();
      return static_cast<QPlainTextEdit*>(object)->toPlainText();
    case Kind::TransparentLabel:
    case Kind::Label:
      return static_cast<QLabel*>(object)->text();
    case Kind::SuperButton:
    case Kind::Button:
    case Kind::ImageButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
      return static_cast<QAbstractButton*>(object)->text();
    case Kind::GroupBox:
      return static_cast<QGroupBox*>(object)->title();
    case Kind::MenuItem:
      return static_cast<QAction*>(object)->text();
    case Kind::HyperlinkBox:
      return object->property("address").toString();
    case Kind::Window:
      return static_cast<QWidget*>(object)->windowTitle();
    default:
      return {};
  }
}

void SetText(Control control, const QString& text) {
  QObject* object = control.object();
  if (object == nullptr) return;
  switch (control.kind()) {
    case Kind::EditBox:
      if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        // An equal text is left alone, which keeps the user's caret and selection untouched.
        if (edit->text() == text) return;
        // A program write is shown as written: the validator judges only what the user types
        // (QLineEdit would otherwise pass the new text through it).
        const QValidator* validator = edit->validator();
        // The validator is put back straight after the write, so what the user types next is still
        // checked.
        edit->setValidator(nullptr);
        edit->setText(text);
        edit->setValidator(validator);
        // setText leaves the caret at the end, which scrolls a long text to its tail and hides
        // its leading digits; the box the user types in keeps the caret where it is.
        if (!edit->hasFocus()) edit->setCursorPosition(0);
      } else {
        // The ProgramWrite object lives until the end of this branch, so it spans the whole
        // setPlainText call.
        const ProgramWrite write(object);
        static_cast<QPlainTextEdit*>(object)->setPlainText(text);
      }
      break;
    case Kind::TransparentLabel:
    case Kind::Label: {
      auto* label = static_cast<QLabel*>(object);
      label->setText(text);
      // Called after setText so the label is handled with its new text already in place.
      LabelTextChanged(label);
      break;
    }
    case Kind::SuperButton:
    case Kind::Button:
    case Kind::ImageButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
      static_cast<QAbstractButton*>(object)->setText(text);
      break;
    case Kind::GroupBox:
      static_cast<QGroupBox*>(object)->setTitle(text);
      break;
    case Kind::MenuItem:
      static_cast<QAction*>(object)->setText(text);
      break;
    case Kind::HyperlinkBox:
      object->setProperty("address", text);
      break;
    case Kind::Window:
      static_cast<QWidget*>(object)->setWindowTitle(text);
      break;
    default:
      break;
  }
}

QString Tag(Control control) {
  // The tag is kept as a dynamic "tag" property on the object; an empty control gives an empty
  // string.
  return control ? control.object()->property("tag").toString() : QString();
}

void SetTag(Control control, const QString& tag) {
  if (!control) return;
  control.object()->setProperty("tag", tag);
  // The owning window's index is retagged as well, so FindByTag finds the control under its new
  // tag.
  if (Window* window = OwningWindow(control.object())) window->TagChanged(control.object(), tag);
}

// Positions are relative to the parent widget; a control that is not a widget reports 0, as do
// Top, Width and Height.
int Left(Control control) {
  const QWidget* widget = AsWidget(control);
  return widget != nullptr ? widget->x() : 0;
}

int Top(Control control) {
  const QWidget* widget = AsWidget(control);
  return widget != nullptr ? widget->y() : 0;
}

int Width(Control control) {
  const QWidget* widget = AsWidget(control);
  return widget != nullptr ? widget->width() : 0;
}

int Height(Control control) {
  const QWidget* widget = AsWidget(control);
  return widget != nullptr ? widget->height() : 0;
}

void Move(Control control, int left, int top) {
  if (QWidget* widget = AsWidget(control)) widget->move(left, top);
}

void Resize(Control control, int width, int height) {
  if (QWidget* widget = AsWidget(control)) widget->resize(width, height);
}

bool Visible(Control control) {
  // Menu items are actions, not widgets, so they are tested by kind before AsWidget, which would
  // give null for them.
  if (control.kind() == Kind::MenuItem) return static_cast<QAction*>(control.object())->isVisible();
  const QWidget* widget = AsWidget(control);
  if (widget == nullptr) return false;
  // A control's own flag: a row on a page that is not on show is still visible.
  return widget->isWindow() ? widget->isVisible() : !widget->isHidden();
}

void SetVisible(Control control, bool visible) {
  if (control.kind() == Kind::MenuItem) {
    static_cast<QAction*>(control.object())->setVisible(visible);
  } else if (QWidget* widget = AsWidget(control)) {
    widget->setVisible(visible);
  }
}

Cursor MouseCursor(Control control) {
  const QWidget* widget = AsWidget(control);
  // WA_SetCursor is only set when a cursor was given to this widget itself, so an inherited cursor
  // reads as Default; shapes other than the hand and the I-beam also read as Default.
  if (widget == nullptr || !widget->testAttribute(Qt::WA_SetCursor)) return Cursor::Default;
  switch (widget->cursor().shape()) {
    case Qt::PointingHandCursor:
      return Cursor::Hand;
    case Qt::IBeamCursor:
      return Cursor::Text;
    default:
      return Cursor::Default;
  }
}

void SetMouseCursor(Control control, Cursor cursor) {
  QWidget* widget = AsWidget(control);
  if (widget == nullptr) return;
  switch (cursor) {
    case Cursor::Hand:
      widget->setCursor(Qt::PointingHandCursor);
      break;
    case Cursor::Text:
      widget->setCursor(Qt::IBeamCursor);
      break;
    case Cursor::Default:
      // unsetCursor clears WA_SetCursor, so the widget takes its parent's cursor again and
      // MouseCursor reports Default.
      widget->unsetCursor();
      break;
  }
}

bool Disabled(Control control) {
  // For widgets isEnabled is also false when an ancestor is disabled, so a control inside a
  // disabled group reads as disabled; non-widget, non-menu controls never do.
  if (control.kind() == Kind::MenuItem)
    return !static_cast<QAction*>(control.object())->isEnabled();
  const QWidget* widget = AsWidget(control);
  return widget != nullptr && !widget->isEnabled();
}

void SetDisabled(Control control, bool disabled) {
  if (control.kind() == Kind::MenuItem) {
    static_cast<QAction*>(control.object())->setEnabled(!disabled);
  } else if (QWidget* widget = AsWidget(control)) {
    widget->setEnabled(!disabled);
  }
}

Colour BackgroundColour(Control control) {
  // A super button keeps its background itself rather than in its palette.
  if (control.kind() == Kind::SuperButton) {
    return static_cast<SuperButton*>(control.object())->background();
  }
  const QWidget* widget = AsWidget(control);
  if (widget == nullptr) return kLightGrey;
  return FromQColor(widget->palette().color(BackgroundRole(control.kind())));
}

void SetBackgroundColour(Control control, Colour colour) {
  if (control.kind() == Kind::SuperButton) {
    static_cast<SuperButton*>(control.object())->SetBackground(colour);
    return;
  }
  QWidget* widget = AsWidget(control);
  if (widget == nullptr) return;
  const QPalette::ColorRole role = BackgroundRole(control.kind());
  QPalette palette = widget->palette();
  palette.setColor(role, ToQColor(colour));
  widget->setPalette(palette);
  // The Window role is only painted when autoFillBackground is on; it is not switched on for a
  // transparent label, so the colour is stored but the parent still shows through, while Base-role
  // controls paint their base themselves.
  if (role == QPalette::Window && control.kind() != Kind::TransparentLabel) {
    widget->setAutoFillBackground(true);
  }
}

Colour TextColour(Control control) {
  const QWidget* widget = AsWidget(control);
  if (widget == nullptr) return kBlack;
  // Edit boxes draw their text in the Text role and other controls in WindowText; SetTextColour
  // writes both, so either read matches the last write.
  return FromQColor(widget->palette().color(
      control.kind() == Kind::EditBox ? QPalette::Text : QPalette::WindowText));
}

void SetTextColour(Control control, Colour colour) {
  QWidget* widget = AsWidget(control);
  if (widget == nullptr) return;
  QPalette palette = widget->palette();
  // All three roles get the colour, so labels, buttons and edit boxes each take it whichever role
  // they draw with.
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    palette.setColor(role, ToQColor(colour));
  }
  widget->setPalette(palette);
}

// Kinds with no picture give an empty string.
QString Picture(Control control) {
  QObject* object = control.object();
  switch (control.kind()) {
    case Kind::SuperButton:
      return static_cast<SuperButton*>(object)->picture();
    case Kind::ImageButton:
      return static_cast<ImageButton*>(object)->picture();
    case Kind::PictureBox:
      return static_cast<PictureBox*>(object)->picture();
    case Kind::Window:
      return static_cast<Window*>(object)->background_picture();
    default:
      return {};
  }
}

void SetPicture(Control control, const QString& picture) {
  QObject* object = control.object();
  switch (control.kind()) {
    case Kind::SuperButton:
      static_cast<SuperButton*>(object)->SetPicture(picture);
      break;
    case Kind::ImageButton: {
      auto* button = static_cast<ImageButton*>(object);
      // An image button has three pictures; only the normal one is replaced and the hover and
      // pressed pictures are passed back unchanged.
      button->SetPictures(picture, button->hover_picture(), button->pressed_picture());
      break;
    }
    case Kind::PictureBox:
      static_cast<PictureBox*>(object)->SetPicture(picture);
      break;
    case Kind::Window:
      static_cast<Window*>(object)->SetBackgroundPicture(picture);
      break;
    default:
      break;
  }
}

// Only super buttons have a state picture; the call does nothing for other kinds.
void SetStatePicture(Control control, const QString& picture, Colour colour) {
  if (control.kind() == Kind::SuperButton) {
    static_cast<SuperButton*>(control.object())->SetStatePicture(picture, colour);
  }
}

int TimerInterval(Control control) {
  // A stopped timer reports 0, matching SetTimerInterval, where 0 or less stops it: after
  // SetTimerInterval(t, 500) this gives 500, and after SetTimerInterval(t, 0) it gives 0.
  if (control.kind() != Kind::Timer) return 0;
  const auto* timer = static_cast<QTimer*>(control.object());
  return timer->isActive() ? timer->interval() : 0;
}

void SetTimerInterval(Control control, int milliseconds) {
  if (control.kind() != Kind::Timer) return;
  auto* timer = static_cast<QTimer*>(control.object());
  if (milliseconds <= 0) {
    timer->stop();
  } else {
    // start restarts the countdown from zero even when the timer is already running at the same
    // interval.
    timer->start(milliseconds);
  }
}

// A plain page control is found by qobject_cast and an advanced one by dynamic_cast; any other
// control gives -1.
int CurrentPage(Control page_control) {
  QObject* object = page_control.object();
  if (auto* pages = qobject_cast<QStackedWidget*>(object)) return pages->currentIndex();
  if (auto* tabs = dynamic_cast<AdvancedPageControl*>(object)) return tabs->currentIndex();
  return -1;
}

void SetCurrentPage(Control page_control, int index) {
  QObject* object = page_control.object();
  if (auto* pages = qobject_cast<QStackedWidget*>(object)) {
    // Out-of-range indexes are ignored for plain pages: with three pages, index 3 leaves the
    // current page in place. The advanced control gets the index unchecked.
    if (index >= 0 && index < pages->count()) pages->setCurrentIndex(index);
  } else if (auto* tabs = dynamic_cast<AdvancedPageControl*>(object)) {
    tabs->setCurrentIndex(index);
  }
}

bool Checked(Control control) {
  // Any button class counts whatever its kind; other controls read as unchecked, and SetChecked
  // does nothing for them.
  auto* button = qobject_cast<QAbstractButton*>(control.object());
  return button != nullptr && button->isChecked();
}

void SetChecked(Control control, bool checked) {
  if (auto* button = qobject_cast<QAbstractButton*>(control.object())) button->setChecked(checked);
}

void BringIntoView(Control control) {
  QWidget* widget = AsWidget(control);
  // Works outward through nested scrolling areas: each area scrolls to show the part holding the
  // widget, then the area itself becomes the widget for the next, outer area, until no enclosing
  // area is left.
  for (ScrollingArea* area = ScrollingAreaOf(widget); area != nullptr;
       area = ScrollingAreaOf(area)) {
    area->BringIntoView(area->AreaOf(widget));
    widget = area;
  }
}

bool TextFits(Control edit_box, const QString& text) {
  // Controls that are not edit boxes always report that the text fits.
  if (const auto* edit = dynamic_cast<const EditBox*>(edit_box.object())) return edit->Fits(text);
  return true;
}

QString Hint(Control control) {
  const QWidget* widget = AsWidget(control);
  return widget != nullptr ? widget->toolTip() : QString();
}

void SetHint(Control control, const QString& hint) {
  QWidget* widget = AsWidget(control);
  // The tooltip is only set when it differs from the current one.
  if (widget != nullptr && widget->toolTip() != hint) widget->setToolTip(hint);
}

// Grey whatever the box's own text colour, as an empty box's hint reads on every style.
constexpr Colour kPlaceholderColour = 0x808080;

// Single-line boxes are tried first, then multi-line ones; any other control has no placeholder
// and gives an empty string.
QString Placeholder(Control edit_box) {
  if (const auto* line = qobject_cast<const QLineEdit*>(edit_box.object())) {
    return line->placeholderText();
  }
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(edit_box.object())) {
    return plain->placeholderText();
  }
  return {};
}

void SetPlaceholder(Control edit_box, const QString& text) {
  QWidget* widget = AsWidget(edit_box);
  // An unchanged placeholder returns before the palette is touched.
  if (widget == nullptr || Placeholder(edit_box) == text) return;
  QPalette palette = widget->palette();
  // The grey goes into the PlaceholderText role only, so the box's own text colour is left alone.
  palette.setColor(QPalette::PlaceholderText, ToQColor(kPlaceholderColour));
  widget->setPalette(palette);
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    line->setPlaceholderText(text);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    plain->setPlaceholderText(text);
  } else {
    return;
  }
  // The accessible description mirrors the placeholder, so assistive tools can read the hint; only
  // the two edit box classes reach this line.
  widget->setAccessibleDescription(text);
}

}  // namespace velmora
