// The outline of a window as an X shape in device pixels.

#include "toolkit/private/device_outline.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPainterPath>
#include <QPolygon>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#if VELMORA_HAVE_XCB_SHAPE
#include <QtGui/qguiapplication_platform.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <vector>
#endif

namespace velmora {

QRegion OutlineRegion(QSize size, QSizeF corner) {
  QPainterPath outline;
  outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), corner.width() / 2.0,
                         corner.height() / 2.0);
  return QRegion(outline.toFillPolygon().toPolygon());
}

#if VELMORA_HAVE_XCB_SHAPE
namespace {

// The connection to an X server with the shape extension, or nullptr.
xcb_connection_t* ShapeConnection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return nullptr;
  // Qt has asked the server about the extension already: the answer is cached, no round trip.
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
  return shape != nullptr && shape->present ? connection : nullptr;
}

// Keeps the X shape of one window cut to its outline at the window's current device pixel ratio.
class DeviceOutline final : public QObject {
 public:
  explicit DeviceOutline(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
  }

  void Set(QSize size, QSizeF corner) {
    size_ = size;
    corner_ = corner;
    Cut(true);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return false;
    switch (event->type()) {
      case QEvent::Show:
        // A native window made anew (shown for the first time, or again after it was
        // destroyed) has no shape yet; the show event comes before the window is mapped.
        Cut(true);
        break;
      case QEvent::Resize:
      case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
      case QEvent::DevicePixelRatioChange:
#endif
        Cut(false);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Cut(bool always) {
    // Until the native window exists, the shape waits for the show event.
    if (!window_.testAttribute(Qt::WA_WState_Created)) return;
    QWindow* handle = window_.windowHandle();
    xcb_connection_t* connection = ShapeConnection();
    if (handle == nullptr || connection == nullptr) return;
    const qreal ratio = handle->devicePixelRatio();
    if (!always && ratio == cut_ratio_) return;
    cut_ratio_ = ratio;
    // Qt makes a window's native size the logical size times the ratio, rounded.
    const QSize device(qRound(size_.width() * ratio), qRound(size_.height() * ratio));
    const QRegion region = OutlineRegion(device, corner_ * ratio);
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(region.rectCount());
    for (const QRect& r : region) {
      rectangles.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                            static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
    }
    // Only the bounding shape, as Qt's own mask does: the server delivers no input outside it.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, static_cast<xcb_window_t>(handle->winId()), 0,
                         0, static_cast<uint32_t>(rectangles.size()), rectangles.data());
    xcb_flush(connection);
  }

  QWidget& window_;
  QSize size_;
  QSizeF corner_;
  qreal cut_ratio_ = 0;
};

}  // namespace

bool SetDeviceOutline(QWidget& window, QSize size, QSizeF corner) {
  if (ShapeConnection() == nullptr) return false;
  // Not findChild: without a meta-object of its own, any child would pass its cast.
  DeviceOutline* outline = nullptr;
  for (QObject* child : window.children()) {
    if (auto* found = dynamic_cast<DeviceOutline*>(child)) outline = found;
  }
  if (outline == nullptr) outline = new DeviceOutline(window);
  // A mask set earlier would be put back by Qt whenever the native window is made anew.
  window.clearMask();
  outline->Set(size, corner);
  return true;
}
#else
bool SetDeviceOutline(QWidget&, QSize, QSizeF) {
  return false;
}
#endif

}  // namespace velmora
