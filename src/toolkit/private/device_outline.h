#pragma once

#include <QRegion>
#include <QSize>
#include <QSizeF>

class QWidget;

namespace velmora {

// The pixels covered by the rounded rectangle from (0, 0) to `size` whose corners are quarters of
// a `corner` ellipse.
QRegion OutlineRegion(QSize size, QSizeF corner);

// On X11 with the shape extension, cuts the window's X shape to the outline of `size` and
// `corner` (logical pixels) at the precision of device pixels: now if the window is on screen,
// and again whenever it is shown or its scale changes. Returns false where it cannot (another
// platform, no shape extension), and the caller masks the window instead: Qt's mask is kept in
// logical pixels, so on a 2x screen its corners step by two device pixels.
bool SetDeviceOutline(QWidget& window, QSize size, QSizeF corner);

}  // namespace velmora
