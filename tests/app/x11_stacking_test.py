#!/usr/bin/env python3
"""The modeless windows over the main window on X11 with a window manager (openbox on Xvfb).

The calculator and the rates window are opened from the 设置 menu with real input (xdotool), a
category button of the main window is clicked, which makes openbox activate and raise the main
window, and the window manager's own stacking order (_NET_CLIENT_LIST_STACKING, read with xprop)
must still show the modeless windows above it. Skipped, with the reason, where Xvfb, openbox,
xdotool or xprop are missing.

Usage: x11_stacking_test.py PROGRAM CONFIG_DAT
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = ""
CONFIG = ""
MAIN_TITLE = "Velmora"
# The 设置 button and the 32 category buttons, in the main window's own coordinates.
SETTINGS_BUTTON = (53, 36)
CATEGORY_BUTTONS = [(784 + 72 * col + 36, 56 + 24 * row + 12)
                    for col in range(2) for row in range(16)]
# The modeless windows: the accelerator of their item in the 设置 menu and their title.
MODELESS = [("i", "Instant Calculator"), ("r", "汇率换算")]
TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo")


def wait_for(find, seconds, what):
    """The first true answer of `find` within `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        answer = find()
        if answer:
            return answer
        time.sleep(0.05)
    raise AssertionError(f"{what}: not within {seconds} s")


class Display:
    """A private Xvfb display with openbox, and the program's windows as the manager sees them."""

    def __init__(self, test):
        self.dir = tempfile.mkdtemp(prefix="velmora-x11-")
        test.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.processes = []
        test.addCleanup(self.close)
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as displayfd:
            number = displayfd.readline().strip()
        if not number:
            raise AssertionError("Xvfb gave no display")
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                                   "DBUS_SESSION_BUS_ADDRESS")}
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        self.env.update(DISPLAY=f":{number}", XDG_RUNTIME_DIR=runtime, HOME=self.dir,
                        XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
                        # Nothing leaves the machine: no notices, no rates.
                        VELMORA_NOTICE_SERVER="", VELMORA_RATES_URL="")
        self.start(["openbox", "--sm-disable"], env=self.env)
        wait_for(lambda: "window id" in self.xprop("-root", "_NET_SUPPORTING_WM_CHECK"), 20,
                 "openbox taking the display")

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, start_new_session=True, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()

    def run(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=20)

    def xprop(self, *args):
        return self.run("xprop", *args).stdout

    def xdotool(self, *args):
        done = self.run("xdotool", *args)
        if done.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)}: {done.stderr}")

    def stacking(self):
        """The managed windows, bottom to top."""
        line = self.xprop("-root", "_NET_CLIENT_LIST_STACKING")
        return [int(found, 16) for found in re.findall(r"0x[0-9a-f]+", line)]

    def title(self, window):
        found = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"',
                          self.xprop("-id", str(window), "_NET_WM_NAME"))
        return found.group(1) if found else ""

    def transient_for(self, window):
        found = re.search(r"window id # (0x[0-9a-f]+)",
                          self.xprop("-id", str(window), "WM_TRANSIENT_FOR"))
        return int(found.group(1), 16) if found else None

    def active(self):
        found = re.search(r"window id # (0x[0-9a-f]+)", self.xprop("-root", "_NET_ACTIVE_WINDOW"))
        return int(found.group(1), 16) if found else None

    def geometry(self, window):
        """Left, top, width and height on the screen of a mapped window, or None."""
        info = self.run("xwininfo", "-id", str(window)).stdout
        if "IsViewable" not in info:
            return None
        value = {key: int(number) for key, number in re.findall(
            r"(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)", info)}
        return (value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"],
                value["Height"])

    def window_titled(self, prefix):
        """The mapped managed window whose title begins with `prefix`, or None."""
        for window in self.stacking():
            if self.title(window).startswith(prefix) and self.geometry(window) is not None:
                return window
        return None


class ModelessStackingTest(unittest.TestCase):
    def setUp(self):
        missing = [tool for tool in TOOLS if shutil.which(tool) is None]
        if missing:
            self.skipTest(f"{', '.join(missing)} missing: scripts/setup-deps installs them")
        self.display = Display(self)
        config = os.path.join(self.display.dir, "config.dat")
        shutil.copyfile(CONFIG, config)
        self.program = self.display.start([PROGRAM, "--config", config], env=self.display.env)
        self.main = wait_for(lambda: self.display.window_titled(MAIN_TITLE), 30,
                             "the main window")

    def click_main(self, x, y):
        left, top, _, _ = self.display.geometry(self.main)
        self.display.xdotool("mousemove", str(left + x), str(top + y), "click", "1")

    def above_main(self, window):
        order = self.display.stacking()
        return order.index(window) > order.index(self.main)

    def test_modeless_windows_stay_above_the_main_window(self):
        # State: the main window on openbox.  Action: open each modeless window from the 设置
        # menu, then click a category button of the main window that no window covers; move the
        # window aside before the next.
        # Expected: each window is transient for the main window; the click activates the main
        # window, and every open modeless window stays above it.
        opened = []
        for key, title in MODELESS:
            with self.subTest(title):
                self.click_main(*SETTINGS_BUTTON)
                time.sleep(0.3)
                self.display.xdotool("key", key)
                window = wait_for(lambda: self.display.window_titled(title), 20, title)
                opened.append(window)
                self.assertEqual(self.display.transient_for(window), self.main)

                covered = [self.display.geometry(w) for w in opened]
                left, top, _, _ = self.display.geometry(self.main)
                free = [(x, y) for x, y in CATEGORY_BUTTONS
                        if not any(g is not None and g[0] <= left + x < g[0] + g[2]
                                   and g[1] <= top + y < g[1] + g[3] for g in covered)]
                self.assertTrue(free, "every category button is covered")
                self.click_main(*free[-1])
                wait_for(lambda: self.display.active() == self.main, 10,
                         "the main window activated by the click")
                time.sleep(0.5)
                for other in opened:
                    self.assertTrue(self.above_main(other),
                                    f"{self.display.title(other)} below the main window: "
                                    f"{[self.display.title(w) for w in self.display.stacking()]}")
                # Every window opens where the main window's menu buttons are; the user moves
                # it aside to reach the menu again.
                self.display.xdotool("windowmove", str(window), "40", str(600 + 60 * len(opened)))
        self.assertIsNone(self.program.poll(), "the program ended")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PROGRAM, CONFIG = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
