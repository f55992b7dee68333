#!/usr/bin/env python3
"""One running window per user: a second start hands itself to the window on the session bus.

Every case runs on a private bus: CTest starts this script under dbus-run-session, and the script
re-starts itself under one when it is run without (it never reaches the user's own bus). The
windows are the build's program copied into a temporary bin folder (a copy has no portable
config.dat beside it), on Qt's offscreen platform, with HOME and XDG_CONFIG_HOME in a temporary
folder holding a copy of config.dat. The running window is observed through the program's
hand-over self-check (VELMORA_HANDOVER_SELF_CHECK): it starts minimised, as its minimise button
leaves it where there is no notification area, and prints a line of JSON when it stands and for
every call it answers.

Usage: running_window_test.py PROGRAM CONFIG_DAT
"""

import json
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import unittest
from pathlib import Path

PROGRAM = Path()
CONFIG = Path()
BIN = Path()
BUS_NAME = "net.velmora.Velmora"
OBJECT_PATH = "/net/velmora/Velmora"
INTERFACE = "net.velmora.Velmora.Window"
# Generous: the processes are slow only on a loaded machine; nothing here is a timing check.
WAIT = 60


def gdbus(*arguments, address=None):
    """Runs gdbus call on the private bus (or on `address`); returns the finished process."""
    bus = ["--address", address] if address else ["--session"]
    return subprocess.run(["gdbus", "call", *bus, *arguments], capture_output=True, text=True,
                          timeout=WAIT)


def bus_daemon(method, *arguments, address=None):
    done = gdbus("--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                 "--method", f"org.freedesktop.DBus.{method}", *arguments, address=address)
    return done.stdout.strip()


def call_window(method, *arguments):
    return gdbus("--dest", BUS_NAME, "--object-path", OBJECT_PATH, "--method", method, *arguments)


def gvariant_string(text):
    """`text` as a GVariant text-format string, so that gdbus passes it exactly."""
    escaped = "".join(f"\\u{ord(c):04x}" if ord(c) < 0x20 or c in "'\\" else c for c in text)
    return f"'{escaped}'"


class Window:
    """A started window program whose standard output is read line by line."""

    def __init__(self, arguments, environment, program=None):
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([str(program or BIN / "velmora"), *arguments],
                                        env=environment, stdout=subprocess.PIPE,
                                        stderr=self.log, stdin=subprocess.DEVNULL)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.decode("utf-8", "replace").rstrip("\n"))
        self.lines.put(None)

    def next_report(self):
        """The next line of the self-check, as a dictionary; fails when the program ended."""
        try:
            line = self.lines.get(timeout=WAIT)
        except queue.Empty:
            raise AssertionError(f"no report within {WAIT} s; stderr:\n{self.errors()}")
        if line is None:
            raise AssertionError(f"ended with {self.process.wait()}; stderr:\n{self.errors()}")
        return json.loads(line)

    def errors(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGCONT)
            self.process.terminate()
            try:
                self.process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        self.log.close()


class Session(unittest.TestCase):
    """A user's temporary home with their own config.dat; windows ended at the close."""

    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="velmora-one-window-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.settings = self.user_settings("xdg")
        runtime = self.folder / "runtime"
        runtime.mkdir(mode=0o700)
        self.environment = {key: value for key, value in os.environ.items()
                            if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                           "VELMORA_HANDOVER_SELF_CHECK")}
        self.environment.update(QT_QPA_PLATFORM="offscreen", HOME=str(self.folder),
                                XDG_CONFIG_HOME=str(self.folder / "xdg"),
                                XDG_RUNTIME_DIR=str(runtime), VELMORA_RATES_URL="",
                                VELMORA_NOTICE_SERVER="")

    def user_settings(self, config_home):
        file = self.folder / config_home / "velmora/config.dat"
        file.parent.mkdir(parents=True)
        shutil.copyfile(CONFIG, file)
        return file

    def start(self, arguments=(), program=None, **changes):
        """Starts a window with the self-check; `changes` set (or, when None, unset) variables."""
        environment = dict(self.environment, VELMORA_HANDOVER_SELF_CHECK="1")
        for key, value in changes.items():
            if value is None:
                environment.pop(key, None)
            else:
                environment[key] = value
        window = Window(arguments, environment, program)
        self.addCleanup(window.end)
        return window

    def start_owner(self, **changes):
        owner = self.start(**changes)
        ready = owner.next_report()
        self.assertEqual(ready, {"ready": True, "bus_name": True, "shown": False, "tray": False,
                                 "finder_open": False, "find": ""}, owner.errors())
        return owner

    def second_start(self, arguments, **changes):
        """A start without the self-check: one that opened a window of its own would not end."""
        environment = dict(self.environment)
        environment.update(changes)
        return subprocess.run([str(BIN / "velmora"), *arguments], env=environment,
                              capture_output=True, text=True, timeout=WAIT)


class HandOver(Session):
    def setUp(self):
        super().setUp()
        self.owner = self.start_owner()
        self.assertEqual(bus_daemon("NameHasOwner", BUS_NAME), "(true,)")
        self.owner_id = bus_daemon("GetNameOwner", BUS_NAME)

    def expect_untouched_owner(self):
        # A plain second start is answered next: nothing else reached the running window before.
        done = self.second_start([])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.owner.next_report()["call"], "Activate")
        self.assertEqual(bus_daemon("GetNameOwner", BUS_NAME), self.owner_id)

    def test_a_second_start_shows_the_running_window(self):
        # State: a window runs minimised on the user's settings file.
        # Action: further starts, each with or without a query.
        # Expected: each ends at once with status 0; the running window comes back (the first
        # time out of its minimised state) and shows the query in its open find box.
        cases = [
            ("query", ["--find", "5 km to mi"], "Find", "5 km to mi", True),
            ("Chinese query", ["--find", "５ｋｍ 换算成 英尺"], "Find", "５ｋｍ 换算成 英尺", True),
            ("no query keeps the finder", [], "Activate", "５ｋｍ 换算成 英尺", True),
            ("the same file named by --config", ["--config", str(self.settings), "--find", "1 h"],
             "Find", "1 h", True),
        ]
        for name, arguments, call, find, finder_open in cases:
            with self.subTest(name):
                done = self.second_start(arguments)
                self.assertEqual((done.returncode, done.stdout), (0, ""), done.stderr)
                self.assertEqual(self.owner.next_report(),
                                 {"call": call, "taken": True, "shown": True, "tray": False,
                                  "finder_open": finder_open, "find": find})
        self.assertIsNone(self.owner.process.poll())

    def test_other_starts_open_their_own_window(self):
        # State: a window runs on the user's settings file.
        # Action: a start with --new-window, one with another file, one whose user settings lie
        # elsewhere (refused by the running window), a portable copy.
        # Expected: each opens a window of its own that stays, without the bus name; the running
        # window keeps it and gets nothing but the refused call.
        other = self.folder / "other.dat"
        shutil.copyfile(CONFIG, self.folder / "other.dat")
        self.user_settings("elsewhere")
        portable = self.folder / "portable"
        portable.mkdir()
        shutil.copy(BIN / "velmora", portable)
        os.symlink(BIN / "velmora-window.so", portable / "velmora-window.so")
        shutil.copyfile(CONFIG, portable / "config.dat")
        cases = [
            ("--new-window", ["--new-window", "--find", "1 km"], {}, None, False),
            ("--config", ["--config", str(other)], {}, None, False),
            ("another settings folder", ["--find", "1 km"],
             {"XDG_CONFIG_HOME": str(self.folder / "elsewhere")}, None, True),
            ("portable", [], {}, portable / "velmora", False),
        ]
        for name, arguments, changes, program, refused in cases:
            with self.subTest(name):
                window = self.start(arguments, program, **changes)
                if refused:
                    self.assertEqual(
                        {k: v for k, v in self.owner.next_report().items() if k in ("call", "taken")},
                        {"call": "Find", "taken": False})
                ready = window.next_report()
                self.assertEqual((ready["ready"], ready["bus_name"]), (True, False))
                self.assertEqual(ready["find"], "1 km" if "--find" in arguments else "")
                self.assertIsNone(window.process.poll())
                self.expect_untouched_owner()
                window.end()

    def test_a_window_that_does_not_answer_is_not_waited_for(self):
        # State: the running window is stopped: it holds the name but answers nothing.
        # Action: a second start.
        # Expected: it gives up on the call and opens its own window.
        self.owner.process.send_signal(signal.SIGSTOP)
        window = self.start(["--find", "2 m"])
        ready = window.next_report()
        self.assertEqual((ready["bus_name"], ready["find"]), (False, "2 m"))
        self.owner.process.send_signal(signal.SIGCONT)

    def test_hostile_callers(self):
        # State: a window runs on the user's settings file.
        # Action: calls from another program on the bus: a huge query full of control
        # characters, a query for another settings file, methods that are not exported, wrong
        # arguments.
        # Expected: the text lands in the find box as plain text, others get an error or false;
        # the window keeps answering.
        own = str(self.settings.resolve())
        # Within the 128 KiB that one argument of gdbus may have.
        shown = "\x1b[2J\u202e'\\\n\t" + "５ｋｍ to mi " * 6000
        cases = [
            ("huge query", f"{INTERFACE}.Find", [gvariant_string(shown), gvariant_string(own)],
             "(true,)", "Find"),
            ("another file", f"{INTERFACE}.Find", ["'x'", gvariant_string(own + ".other")],
             "(false,)", "Find"),
            ("no such method", f"{INTERFACE}.Quit", [], "UnknownMethod", None),
            ("wrong arguments", f"{INTERFACE}.Find", ["5"], "InvalidArgs", None),
            ("too many arguments", f"{INTERFACE}.Activate", ["'a'", "'b'"], "InvalidArgs", None),
            ("properties", "org.freedesktop.DBus.Properties.Set",
             [f"'{INTERFACE}'", "'Query'", "<'x'>"], "UnknownMethod", None),
        ]
        for name, method, arguments, answer, reported in cases:
            with self.subTest(name):
                done = call_window(method, *arguments)
                self.assertIn(answer, done.stdout + done.stderr)
                if reported:
                    report = self.owner.next_report()
                    self.assertEqual(report["call"], reported)
                    if answer == "(true,)":
                        self.assertTrue(report["find"], report)
                        self.assertTrue(shown.startswith(report["find"]), report["find"][:40])
        introspection = call_window("org.freedesktop.DBus.Introspectable.Introspect").stdout
        self.assertIn(f'<interface name="{INTERFACE}">', introspection)
        self.expect_untouched_owner()


class WithoutSessionAddress(Session):
    def test_no_bus_keeps_every_start_on_its_own(self):
        # State: no bus address in the environment and no bus socket in the runtime folder.
        # Action: two starts on the same settings file.
        # Expected: both open a window and stay, as every start did before the bus was used.
        first = self.start(DBUS_SESSION_BUS_ADDRESS=None)
        second = self.start(["--find", "1 km"], DBUS_SESSION_BUS_ADDRESS=None)
        for window in (first, second):
            self.assertEqual(window.next_report()["bus_name"], False)
            self.assertIsNone(window.process.poll())

    def test_the_bus_socket_in_the_runtime_folder_is_used(self):
        # State: no bus address in the environment; a bus listens on $XDG_RUNTIME_DIR/bus.
        # Action: a window starts, then a second start with a query.
        # Expected: the second hands over through that bus.
        socket = Path(self.environment["XDG_RUNTIME_DIR"]) / "bus"
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                                   f"--address=unix:path={socket}"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(daemon.stdout.close)
        self.addCleanup(daemon.wait)
        self.addCleanup(daemon.terminate)
        address = daemon.stdout.readline().strip()
        self.assertTrue(address.startswith("unix:path="), address)
        owner = self.start_owner(DBUS_SESSION_BUS_ADDRESS=None)
        self.assertEqual(bus_daemon("NameHasOwner", BUS_NAME, address=address), "(true,)")
        environment = dict(self.environment)
        environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        done = subprocess.run([str(BIN / "velmora"), "--find", "3 ft"], env=environment,
                              capture_output=True, text=True, timeout=WAIT)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(owner.next_report()["find"], "3 ft")


def main():
    global PROGRAM, CONFIG, BIN
    arguments = [a for a in sys.argv[1:] if a != "--private-bus"]
    if "--private-bus" not in sys.argv:
        # Never the user's own session bus.
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable,
                                       os.path.abspath(__file__), "--private-bus", *arguments])
    PROGRAM, CONFIG = Path(arguments[0]), Path(arguments[1])
    with tempfile.TemporaryDirectory(prefix="velmora-one-window-bin-") as folder:
        BIN = Path(folder)
        shutil.copy(PROGRAM, BIN)
        shutil.copy(PROGRAM.parent / "velmora-window.so", BIN)
        unittest.main(argv=[sys.argv[0], *arguments[2:]], verbosity=2)


if __name__ == "__main__":
    main()
