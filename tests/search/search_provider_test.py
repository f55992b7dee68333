#!/usr/bin/env python3
"""The desktop search provider as GNOME Shell and KRunner meet it.

    search_provider_test.py --build-dir BUILD --client SEARCH_CLIENT --shipped CONFIG [unittest options]

The build is installed into a temporary prefix. Each test starts a private session bus
(dbus-run-session) that finds the provider through a service file of its own pointing into that
prefix, so the bus starts the provider on the first call, as a desktop's bus does; the real
session bus is never used. The user's folders are temporary ones. The program `velmora` beside the
installed provider is replaced by a stand-in that records its arguments, so window actions open
no window; `wl-copy` and `xclip` stand-ins record what the copy action hands them.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gvariant_text  # noqa: E402

BUILD_DIR = None
CLIENT = None
SHIPPED = None

NAME = "net.velmora.Velmora.SearchProvider"
GNOME_PATH = "/net/velmora/Velmora/SearchProvider"
GNOME = "org.gnome.Shell.SearchProvider2"
KRUNNER_PATH = "/net/velmora/Velmora/KRunner"
KRUNNER = "org.kde.krunner1"
KM_TO_MI = "5 千米(km) = 3.10685596118667 英里(mi)"

RECORDER = """#!/usr/bin/env python3
import json, os, sys
entry = {"program": os.path.basename(sys.argv[0]), "args": sys.argv[1:]}
if entry["program"] == "xclip":
    entry["stdin"] = sys.stdin.read()
with open(os.environ["VELMORA_TEST_RECORD"], "a", encoding="utf-8") as f:
    f.write(json.dumps(entry, ensure_ascii=False) + "\\n")
"""


def wait_for(condition, seconds=30):
    """Polls `condition` until it holds; returns its last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.05)


class Bus:
    """A private session bus; the services it starts get the environment it was started with."""

    def __init__(self, env):
        self.process = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c",
             'printf "%s\\n" "$DBUS_SESSION_BUS_ADDRESS"; exec cat >/dev/null'],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        self.address = self.process.stdout.readline().decode().strip()
        assert self.address, "dbus-run-session gave no address"
        self.env = dict(env, DBUS_SESSION_BUS_ADDRESS=self.address)

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)
        self.process.stdout.close()

    def gdbus(self, path, method, *args, check=True):
        result = subprocess.run(
            ["gdbus", "call", "--session", "--dest", NAME, "--object-path", path, "--method",
             method, *(gvariant_text.literal(a) for a in args)],
            env=self.env, capture_output=True, text=True, timeout=60)
        if check and result.returncode != 0:
            raise AssertionError(f"{method} failed: {result.stderr}")
        return result

    def call(self, path, method, *args):
        """The reply's values as a tuple."""
        return gvariant_text.parse(self.gdbus(path, method, *args).stdout.strip())

    def bus_call(self, method, *args):
        result = subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
             "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus." + method,
             *(gvariant_text.literal(a) for a in args)],
            env=self.env, capture_output=True, text=True, timeout=30)
        return result

    def provider_pid(self):
        """The provider's process id, or None while the name has no owner."""
        result = self.bus_call("GetConnectionUnixProcessID", NAME)
        if result.returncode != 0:
            return None
        return gvariant_text.parse(result.stdout.strip())[0]

    def send(self, path, method, *args):
        """dbus-send, which sends whatever types it is given."""
        return subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=" + NAME, path, method, *args],
            env=self.env, capture_output=True, text=True, timeout=30)


class SearchProviderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = Path(tempfile.mkdtemp(prefix="velmora-search-"))
        cls.prefix = cls.temp / "prefix"
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", str(cls.prefix)], check=True,
                       stdout=subprocess.DEVNULL)
        cls.provider = cls.prefix / "bin/velmora-search-provider"
        # The window program is a recorder: the provider looks for it beside itself first.
        cls.fakes = cls.temp / "fakes"
        cls.fakes.mkdir()
        for path in [cls.prefix / "bin/velmora", cls.fakes / "wl-copy", cls.fakes / "xclip"]:
            path.unlink(missing_ok=True)
            path.write_text(RECORDER, encoding="utf-8")
            path.chmod(0o755)
        services = cls.temp / "data/dbus-1/services"
        services.mkdir(parents=True)
        (services / f"{NAME}.service").write_text(
            f"[D-BUS Service]\nName={NAME}\nExec={cls.provider}\n", encoding="utf-8")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp)

    def setUp(self):
        self.home = Path(tempfile.mkdtemp(prefix="home-", dir=self.temp))
        self.config = self.home / ".config/velmora/config.dat"
        self.config.parent.mkdir(parents=True)
        shutil.copyfile(SHIPPED, self.config)
        self.record = self.home / "record.jsonl"
        self.buses = []

    def tearDown(self):
        for bus in self.buses:
            bus.close()

    def start_bus(self, **extra):
        env = {
            "PATH": f"{self.fakes}:/usr/local/bin:/usr/bin:/bin",
            "HOME": str(self.home),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_DATA_DIRS": str(self.temp / "data"),
            "VELMORA_TEST_RECORD": str(self.record),
            "LC_ALL": os.environ.get("LC_ALL", "C.UTF-8"),
        }
        env.update(extra)
        bus = Bus(env)
        self.buses.append(bus)
        return bus

    def recorded(self, count=1):
        """The first `count` programs started, waiting for them; then a moment for strays."""
        def entries():
            if not self.record.exists():
                return []
            return [json.loads(line) for line in self.record.read_text("utf-8").splitlines()]
        got = wait_for(lambda: len(entries()) >= count and entries())
        self.assertTrue(got, "no program was started")
        time.sleep(0.3)
        return entries()

    def matches(self, bus, query):
        return bus.call(KRUNNER_PATH, f"{KRUNNER}.Match", query)[0]

    def test_installed_files_name_the_provider(self):
        share = self.prefix / "share"
        ini = (share / "gnome-shell/search-providers/net.velmora.Velmora.search-provider.ini")
        self.assertEqual(ini.read_text("utf-8").split(), [
            "[Shell", "Search", "Provider]", "DesktopId=net.velmora.Velmora.desktop",
            f"BusName={NAME}", f"ObjectPath={GNOME_PATH}", "Version=2"])
        runner = (share / "krunner/dbusplugins/net.velmora.Velmora.desktop").read_text("utf-8")
        for line in ["X-Plasma-API=DBus", f"X-Plasma-DBusRunner-Service={NAME}",
                     f"X-Plasma-DBusRunner-Path={KRUNNER_PATH}"]:
            self.assertIn(line + "\n", runner)
        service = (share / f"dbus-1/services/{NAME}.service").read_text("utf-8").splitlines()
        self.assertIn(f"Name={NAME}", service)
        exec_line = [line for line in service if line.startswith("Exec=")]
        self.assertEqual(len(exec_line), 1)
        self.assertTrue(exec_line[0].startswith("Exec=/"), exec_line)
        self.assertTrue(exec_line[0].endswith("/bin/velmora-search-provider"), exec_line)
        # QtCore and QtDBus only: the provider needs no display.
        needed = subprocess.run(["readelf", "-d", str(self.provider)], capture_output=True,
                                text=True, check=True).stdout
        self.assertIn("libQt6DBus", needed)
        self.assertNotIn("libQt6Gui", needed)
        self.assertNotIn("libQt6Widgets", needed)

    def test_the_bus_starts_the_provider_on_the_first_call(self):
        bus = self.start_bus()
        self.assertIsNone(bus.provider_pid())
        activatable = gvariant_text.parse(bus.bus_call("ListActivatableNames").stdout.strip())
        self.assertIn(NAME, activatable[0])
        ids = bus.call(GNOME_PATH, f"{GNOME}.GetInitialResultSet", ["5", "km", "to", "mi"])[0]
        self.assertEqual(ids, ["0\t5 km to mi"])
        self.assertIsNotNone(bus.provider_pid())

    def test_gnome_answers_queries(self):
        # query, a line among the answers, its clipboard text, its description
        cases = [
            ("5 km to mi", KM_TO_MI, "3.10685596118667", "长度"),
            ("100 ℃", "100 摄氏度(℃) = 212 华氏度(℉)", "212", "温度"),
            ("5km", "5 千米(km) = 5000 米(m)", "5000", "长度"),
            ("５ｋｍ 换算成 米", "5 千米(km) = 5000 米(m)", "5000", "长度"),
        ]
        bus = self.start_bus()
        for query, line, number, description in cases:
            with self.subTest(query=query):
                terms = query.split()
                ids = bus.call(GNOME_PATH, f"{GNOME}.GetInitialResultSet", terms)[0]
                self.assertTrue(ids)
                self.assertEqual(ids, [f"{i}\t{' '.join(terms)}" for i in range(len(ids))])
                narrowed = bus.call(GNOME_PATH, f"{GNOME}.GetSubsearchResultSet", ["x"], terms)[0]
                self.assertEqual(narrowed, ids)
                metas = bus.call(GNOME_PATH, f"{GNOME}.GetResultMetas", ids)[0]
                self.assertEqual([m["id"] for m in metas], ids)
                for meta in metas:
                    self.assertEqual(set(meta), {"id", "name", "description", "clipboardText"})
                    self.assertIn(f" = {meta['clipboardText']} ", meta["name"])
                chosen = [m for m in metas if m["name"] == line]
                self.assertEqual(len(chosen), 1, [m["name"] for m in metas])
                self.assertEqual(chosen[0]["clipboardText"], number)
                self.assertEqual(chosen[0]["description"], description)

    def test_krunner_answers_queries(self):
        bus = self.start_bus()
        self.assertEqual(bus.call(KRUNNER_PATH, f"{KRUNNER}.Actions"),
                         ([("copy", "复制数值", "edit-copy")],))
        self.assertEqual(self.matches(bus, "5 km to mi"),
                         [("0\t5 km to mi", KM_TO_MI, "velmora", 100, 1.0, {"subtext": "长度"})])
        every = self.matches(bus, "5 km")
        self.assertGreater(len(every), 3)
        relevances = [m[4] for m in every]
        self.assertEqual(relevances, sorted(relevances, reverse=True))
        self.assertEqual(len(set(relevances)), len(relevances))
        self.assertEqual(bus.call(KRUNNER_PATH, f"{KRUNNER}.Teardown"), ())

    def test_what_is_no_query_has_no_answer(self):
        long_term = "5" + "k" * (100 * 1024)
        cases = {
            "nothing": [],
            "empty term": [""],
            "a word": ["hello"],
            "a number alone": ["5"],
            "a unit alone": ["km"],
            "an unknown unit": ["5", "furlongs"],
            "two categories": ["5", "km", "to", "kg"],
            "100 KiB term": [long_term],
            "100 KiB after a query": ["5", "km", "to", "mi", long_term],
            "many terms": ["5"] * 5000,
            "control characters": ["5", "km\x01\x1b[31m", "to", "mi\x7f"],
            "quote never closed": ["5", '"km', "to", "mi"],
        }
        bus = self.start_bus()
        pid = None
        for name, terms in cases.items():
            with self.subTest(name):
                self.assertEqual(
                    bus.call(GNOME_PATH, f"{GNOME}.GetInitialResultSet", terms), ([],))
                self.assertEqual(
                    bus.call(GNOME_PATH, f"{GNOME}.GetSubsearchResultSet", [], terms), ([],))
                self.assertEqual(self.matches(bus, " ".join(terms)), [])
                pid = pid or bus.provider_pid()
                self.assertEqual(bus.provider_pid(), pid)
        bad_ids = ["", "x", "0", "0\t", "10\t5 km to mi", "99\t5 km to mi", "-1\t5 km to mi",
                   "1\t5 km to mi", "0\thello", "0 5 km to mi", "0\t" + long_term]
        self.assertEqual(bus.call(GNOME_PATH, f"{GNOME}.GetResultMetas", bad_ids), ([],))
        # Odd text around a real query leaves the provider answering as before.
        odd = ["\u202e5 km to mi", "5 km to mi\u200b", "5\u3000km", "\ufeff5 km"]
        for text in odd:
            bus.call(KRUNNER_PATH, f"{KRUNNER}.Match", text)
        self.assertEqual(self.matches(bus, "5 km to mi")[0][1], KM_TO_MI)
        self.assertEqual(bus.provider_pid(), pid)

    def test_wrong_calls_get_errors_and_change_nothing(self):
        bus = self.start_bus()
        self.assertEqual(self.matches(bus, "5 km to mi")[0][1], KM_TO_MI)
        pid = bus.provider_pid()
        cases = [
            (GNOME_PATH, f"{GNOME}.GetInitialResultSet", ["int32:5"], "InvalidArgs"),
            (GNOME_PATH, f"{GNOME}.GetResultMetas", ["string:0\t5 km to mi"], "InvalidArgs"),
            (GNOME_PATH, f"{GNOME}.ActivateResult", ["string:0\t5 km to mi"], "InvalidArgs"),
            (GNOME_PATH, f"{GNOME}.NoSuchMethod", [], "UnknownMethod"),
            (KRUNNER_PATH, f"{KRUNNER}.Match", [], "InvalidArgs"),
            (KRUNNER_PATH, f"{KRUNNER}.Run", ["string:0\t5 km to mi"], "InvalidArgs"),
            (KRUNNER_PATH, f"{KRUNNER}.Actions", ["string:x"], "InvalidArgs"),
        ]
        for path, method, args, error in cases:
            with self.subTest(method=method, args=args):
                result = bus.send(path, method, *args)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(f"org.freedesktop.DBus.Error.{error}", result.stderr)
        self.assertEqual(bus.provider_pid(), pid)
        self.assertFalse(self.record.exists(), "a wrong call started a program")

    def test_window_actions_start_velmora_with_find(self):
        # method, path, arguments, the query the window is asked for
        cases = [
            ("ActivateResult", GNOME_PATH, ["0\t5 km to mi", ["5", "km", "to", "mi"], 7],
             "5 km to mi"),
            ("LaunchSearch", GNOME_PATH, [["5", "km", "to", "mi"], 7], "5 km to mi"),
            ("LaunchSearch", GNOME_PATH, [["$(touch", "PWNED)", "`id`;", "-x"], 7],
             "$(touch PWNED) `id`; -x"),
            ("Run", KRUNNER_PATH, ["0\t5 km to mi", ""], "5 km to mi"),
            # Neither wl-copy on Wayland nor xclip on X11 at hand: the window shows the number.
            ("Run", KRUNNER_PATH, ["0\t5 km to mi", "copy"], "5 km to mi"),
        ]
        for method, path, args, query in cases:
            with self.subTest(method=method, args=args):
                self.record.unlink(missing_ok=True)
                bus = self.start_bus()
                interface = GNOME if path == GNOME_PATH else KRUNNER
                # An id that names no answer starts nothing; the good call after it one program.
                if method in ("ActivateResult", "Run"):
                    bus.call(path, f"{interface}.{method}", "0\thello", *args[1:])
                self.assertEqual(bus.call(path, f"{interface}.{method}", *args), ())
                self.assertEqual(self.recorded(),
                                 [{"program": "velmora", "args": ["--find", query]}])
                self.assertFalse((self.home / "PWNED").exists())

    def test_a_chosen_line_of_many_opens_the_window_on_that_line(self):
        bus = self.start_bus()
        lines = self.matches(bus, "5 km")
        chosen = next(m for m in lines if m[1] == KM_TO_MI)
        bus.call(GNOME_PATH, f"{GNOME}.ActivateResult", chosen[0], ["5", "km"], 0)
        entry = self.recorded()[0]
        self.assertEqual(entry["args"][0], "--find")
        # The query handed over answers with the chosen line alone.
        self.assertEqual([m[1] for m in self.matches(bus, entry["args"][1])], [KM_TO_MI])

    def test_copy_action_hands_the_number_to_the_session_clipboard_tool(self):
        cases = [
            ({"WAYLAND_DISPLAY": "wayland-test", "DISPLAY": ":98"},
             {"program": "wl-copy", "args": ["--", "3.10685596118667"]}),
            ({"DISPLAY": ":98"},
             {"program": "xclip", "args": ["-selection", "clipboard"],
              "stdin": "3.10685596118667"}),
        ]
        for env, expected in cases:
            with self.subTest(env=env):
                self.record.unlink(missing_ok=True)
                bus = self.start_bus(**env)
                bus.call(KRUNNER_PATH, f"{KRUNNER}.Run", "0\t5 km to mi", "copy")
                self.assertEqual(self.recorded(), [expected])

    def test_answers_follow_the_settings_file(self):
        # No file of the user's yet: the installed copy answers.
        self.config.unlink()
        bus = self.start_bus()
        self.assertEqual(self.matches(bus, "5 km to mi")[0][1], KM_TO_MI)
        pid = bus.provider_pid()
        for name in ["英哩(mi)", "迈(mi)"]:
            with self.subTest(name=name):
                text = Path(SHIPPED).read_bytes().decode("gb18030").replace("英里(mi)", name)
                temp = self.config.with_suffix(".new")
                temp.write_bytes(text.encode("gb18030"))
                temp.replace(self.config)
                self.assertEqual(self.matches(bus, "5 km to mi")[0][1],
                                 KM_TO_MI.replace("英里(mi)", name))
        self.assertEqual(bus.provider_pid(), pid)

    def test_ten_thousand_calls_through_one_connection(self):
        # queries asked in turn, the lines each answers
        cases = [
            (["5 km to mi"], [1]),
            (["hello"], [0]),
            (["5 km to mi", "100 ℃", "5 km\x01 to mi", "5" + "k" * 4096], [1, 4, 0, 0]),
        ]
        bus = self.start_bus()
        for queries, results in cases:
            with self.subTest(queries=[q[:20] for q in queries]):
                result = subprocess.run([CLIENT, "--calls", "10000", *queries], env=bus.env,
                                        capture_output=True, text=True, timeout=240)
                self.assertEqual(result.returncode, 0, result.stderr + result.stdout)
                report = json.loads(result.stdout)
                for interface in ("gnome", "krunner"):
                    self.assertEqual(report[interface]["calls"], 10000)
                    self.assertEqual(report[interface]["errors"], 0)
                    self.assertEqual(report[interface]["unlike"], 0)
                    self.assertEqual(report[interface]["results"], results)

    def test_provider_ends_when_idle_or_when_the_bus_goes(self):
        bus = self.start_bus(VELMORA_SEARCH_IDLE_SECONDS="1")
        self.assertEqual(self.matches(bus, "5 km to mi")[0][1], KM_TO_MI)
        first = bus.provider_pid()
        self.assertTrue(wait_for(lambda: bus.provider_pid() is None),
                        "the provider did not end when idle")
        # The next search starts it again.
        self.assertEqual(self.matches(bus, "5 km to mi")[0][1], KM_TO_MI)
        second = bus.provider_pid()
        self.assertNotEqual(second, first)
        bus.close()
        self.buses.remove(bus)
        self.assertTrue(wait_for(lambda: not Path(f"/proc/{second}").exists()),
                        "the provider outlived its bus")


def main():
    global BUILD_DIR, CLIENT, SHIPPED
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--client", required=True)
    parser.add_argument("--shipped", required=True)
    args, rest = parser.parse_known_args()
    BUILD_DIR, CLIENT, SHIPPED = args.build_dir, args.client, args.shipped
    unittest.main(argv=[sys.argv[0], *rest])


if __name__ == "__main__":
    main()
