#!/usr/bin/env python3
"""The main window's rounded outline on X11 (Xvfb) at 1x, 1.5x and 2x (QT_SCALE_FACTOR).

The program is started on a private Xvfb display and the bounding shape of its main window is
read back from the X server (python3-xlib, shape extension). At 1x the shape is the one the
window has always had, rectangle for rectangle. At 1.5x and 2x it covers exactly the window's
size in device pixels, and every row of every corner ends within one device pixel of the
rounded corner at that scale: a mask kept in logical pixels and stretched, whose corners step by
two device pixels at 2x, does not. Skipped, with the reason, where Xvfb or python3-xlib
is missing.

Usage: x11_outline_test.py PROGRAM CONFIG_DAT
"""

import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

try:
    from Xlib import X
    from Xlib import display as xdisplay
    from Xlib.ext import shape
except ImportError:
    X = None

PROGRAM = ""
CONFIG = ""
MAIN_TITLE = b"Velmora"
# The main window's size and the corner of its outline (the width of the corner ellipse), in
# logical pixels.
MAIN_SIZE = (946, 493)
CORNER = 15
# The main window's bounding shape at 1x, as (x, y, width, height) rectangles in the server's
# order: the shape it had when it was a Qt mask.
SHAPE_AT_1X = [(8, 0, 931, 1), (5, 1, 936, 1), (2, 2, 942, 1), (2, 3, 943, 2), (1, 5, 944, 1),
               (1, 6, 945, 2), (0, 8, 946, 479), (1, 487, 945, 1), (1, 488, 944, 1),
               (2, 489, 943, 2), (2, 491, 942, 1), (5, 492, 936, 1)]


def wait_for(find, seconds, what):
    """The first true answer of `find` within `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        answer = find()
        if answer:
            return answer
        time.sleep(0.05)
    raise AssertionError(f"{what}: not within {seconds} s")


class ScaledProgram:
    """The program on a private Xvfb display at one scale factor."""

    def __init__(self, test, scale):
        self.dir = tempfile.mkdtemp(prefix="velmora-outline-")
        test.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.processes = []
        test.addCleanup(self.close)
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2560x1600x24",
                    "-nolisten", "tcp"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as displayfd:
            number = displayfd.readline().strip()
        if not number:
            raise AssertionError("Xvfb gave no display")
        env = {key: value for key, value in os.environ.items()
               if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS")}
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        env.update(DISPLAY=f":{number}", XDG_RUNTIME_DIR=runtime, HOME=self.dir,
                   XDG_CONFIG_HOME=os.path.join(self.dir, "config"), QT_SCALE_FACTOR=scale,
                   # Nothing leaves the machine: no notices, no rates.
                   VELMORA_NOTICE_SERVER="", VELMORA_RATES_URL="")
        config = os.path.join(self.dir, "config.dat")
        shutil.copyfile(CONFIG, config)
        self.display = xdisplay.Display(f":{number}")
        test.addCleanup(self.display.close)
        self.program = self.start([PROGRAM, "--config", config], env=env)
        self.window = wait_for(self.main_window, 30, "the main window on screen")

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

    def main_window(self):
        name = self.display.intern_atom("_NET_WM_NAME")
        for window in self.display.screen().root.query_tree().children:
            if window.get_attributes().map_state != X.IsViewable:
                continue
            title = window.get_full_property(name, 0)
            if title is not None and bytes(title.value).startswith(MAIN_TITLE):
                return window
        return None

    def size(self):
        geometry = self.window.get_geometry()
        return geometry.width, geometry.height

    def bounding_shape(self):
        reply = self.window.shape_get_rectangles(shape.SK.Bounding)
        return [(r.x, r.y, r.width, r.height) for r in reply.rectangles]


def row_spans(rectangles, height):
    """Each row's first and last covered column (or None) of a shape of single-span rows."""
    spans = [None] * height
    for x, y, width, rows in rectangles:
        for row in range(y, y + rows):
            if spans[row] is not None:
                raise AssertionError(f"row {row} has more than one span: {rectangles}")
            spans[row] = (x, x + width - 1)
    return spans


def outside_by(x, y, radius):
    """How far the point (x, y), measured from a corner's two edges, lies outside the rounded
    corner of `radius` (negative: inside, by that much)."""
    if x < radius and y < radius:
        return math.hypot(radius - x, radius - y) - radius
    return -min(x, y)


class OutlineTest(unittest.TestCase):
    def setUp(self):
        if shutil.which("Xvfb") is None:
            self.skipTest("Xvfb missing: scripts/setup-deps installs it")
        if X is None:
            self.skipTest(f"python3-xlib missing for {sys.executable}: scripts/setup-deps "
                          "installs it for the system's python3")

    def test_outline_at_1x_is_unchanged(self):
        # State: the main window at 1x.  Action: read its bounding shape.
        # Expected: the same rectangles as the mask Qt used to cut.
        program = ScaledProgram(self, "1")
        self.assertEqual(program.size(), MAIN_SIZE)
        self.assertEqual(program.bounding_shape(), SHAPE_AT_1X)

    def test_outline_in_device_pixels_when_scaled(self):
        # State: the main window at 1.5x and 2x.  Action: read its bounding shape.
        # Expected: it spans the window's device size, and in all four corners every row ends
        # within one device pixel of the rounded corner at that scale.
        for scale in ("1.5", "2"):
            with self.subTest(scale=scale):
                program = ScaledProgram(self, scale)
                factor = float(scale)
                width, height = program.size()
                self.assertEqual((width, height),
                                 tuple(round(side * factor) for side in MAIN_SIZE))
                rectangles = program.bounding_shape()
                spans = row_spans(rectangles, height)
                self.assertNotIn(None, spans, f"a row left out: {rectangles}")
                self.assertEqual(min(left for left, _ in spans), 0)
                self.assertEqual(max(right for _, right in spans), width - 1)

                # Each row's first covered pixel lies at most one pixel outside the corner, and
                # the pixel before it at most one pixel inside.
                radius = CORNER / 2 * factor
                for row in range(math.ceil(radius) + 2):
                    for edge_row in (row, height - 1 - row):
                        left, right = spans[edge_row]
                        for inset in (left, width - 1 - right):
                            where = f"row {edge_row}, inset {inset}; shape {rectangles}"
                            self.assertLessEqual(outside_by(inset + 0.5, row + 0.5, radius), 1,
                                                 where)
                            if inset > 0:
                                self.assertGreaterEqual(
                                    outside_by(inset - 0.5, row + 0.5, radius), -1, where)
                self.assertIsNone(program.program.poll(), "the program ended")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PROGRAM, CONFIG = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
