#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Starts the window program for the desktop search: `velmora --find QUERY`, detached, with the
// query as one argument (never through a shell). The program is looked for beside this one, then
// on PATH.
class WindowLauncher {
 public:
  WindowLauncher();

  // Opens the window with `query` in its find box; an empty query opens it as it is.
  bool OpenWindow(const QString& query) const;
  // Puts `number` on the clipboard: with wl-copy on a Wayland session, with xclip on X11, and
  // when neither is there by opening the window on `query`, whose answer can be copied there.
  bool CopyNumber(const QString& number, const QString& query) const;

  QString program() const { return program_; }

 private:
  QString program_;
};

}  // namespace velmora
