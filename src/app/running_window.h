#pragma once

#include <QString>
#include <filesystem>
#include <memory>

namespace velmora {

class Window;

// The window program's name on the session bus (the desktop entry's id), the object a running
// window exports there and its interface:
//   Activate(s settings_path) -> b             restores and raises the window
//   Find(s query, s settings_path) -> b        the same, with `query` shown in the find box
// Both answer false, changing nothing, when `settings_path` is not the running window's settings
// file, or when the window is ending.
inline constexpr const char* kWindowBusName = "net.velmora.Velmora";
inline constexpr const char* kWindowObjectPath = "/net/velmora/Velmora";
inline constexpr const char* kWindowInterface = "net.velmora.Velmora.Window";

// How long a start waits for any answer on the bus before it goes on alone.
inline constexpr int kBusCallTimeoutMs = 1000;

// One window per user: the window that runs on the user's own settings file holds the bus name,
// and a later start on that file hands its wish (show yourself, show this query) to it instead of
// opening a second window. Runs on another file (--config, a portable copy) and runs without a
// session bus never touch the bus; a bus is never started for this.
class RunningWindow {
 public:
  // `report` (the hand-over self-check) prints one line of JSON on standard output when the
  // window stands and for every call it answers.
  explicit RunningWindow(bool report);
  ~RunningWindow();
  RunningWindow(const RunningWindow&) = delete;
  RunningWindow& operator=(const RunningWindow&) = delete;

  // Called before the window is built, with this run's settings file. Returns true when the
  // running window took this start over (the caller then ends); false when this start opens a
  // window of its own, holding the bus name when it could take it. `new_window` never hands over.
  bool HandOver(const std::filesystem::path& settings, const QString& find, bool new_window);

  // Once the main window stands: calls that came while it was being built are answered now.
  void Attach(Window* window);

  bool OwnsName() const { return owns_name_; }

 private:
  class Service;
  struct Bus;
  bool report_;
  bool owns_name_ = false;
  std::unique_ptr<Bus> bus_;
  std::unique_ptr<Service> service_;
};

// Whether a session bus is there to be used: $DBUS_SESSION_BUS_ADDRESS is set, or the socket
// $XDG_RUNTIME_DIR/bus exists. Its address, in D-Bus's address syntax; empty when there is none.
QString SessionBusAddress();

}  // namespace velmora
