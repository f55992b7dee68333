#!/usr/bin/env python3
"""The installed program: installed into a temporary folder with DESTDIR, started from there.

    installed_program_test.py --build-dir BUILD --expected-version X.Y
        --installed-lib-dir DIR --other-windows DIR [unittest options]

The installed tree is made read-only. Run as root, the program is started as the user nobody, for
whom read-only really holds (root may write anything).
"""

import argparse
import hashlib
import os
import pwd
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

BUILD_DIR = None
VERSION = None
# The installation's private library folder as the build fixed it, and the window libraries of
# other builds (tests/install/CMakeLists.txt).
INSTALLED_LIB_DIR = None
OTHER_WINDOWS = None
WINDOW_LIBRARY = "velmora-window.so"
PREFIX = "/usr"
SHIPPED = Path("share/velmora/config.dat")
GENERAL = "[通用设置]"


def decode(data):
    return data.decode("gb18030")


def setting(path, key):
    """The value of `key` in the general section of a settings file, or None."""
    section = None
    for line in decode(path.read_bytes()).splitlines():
        if line.startswith("["):
            section = line.strip()
        elif section == GENERAL and line.split("=", 1)[0] == key:
            return line.split("=", 1)[1]
    return None


def snapshot(root):
    """Every path under `root` with its type, mode and contents' digest."""
    result = {}
    for path in sorted(root.rglob("*")):
        info = path.lstat()
        digest = hashlib.sha256(path.read_bytes()).hexdigest() if path.is_file() else ""
        result[str(path.relative_to(root))] = (stat.S_IFMT(info.st_mode), info.st_mode, digest)
    return result


class InstalledProgramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = Path(tempfile.mkdtemp(prefix="velmora-install-"))
        cls.temp.chmod(0o755)
        cls.user = None
        if os.geteuid() == 0:
            cls.user = pwd.getpwnam("nobody")
        destdir = cls.temp / "destdir"
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", PREFIX],
                       env=dict(os.environ, DESTDIR=str(destdir)), check=True,
                       stdout=subprocess.DEVNULL)
        cls.installed = destdir / PREFIX.lstrip("/")
        cls.program = cls.installed / "bin/velmora"
        for path in [destdir, *destdir.rglob("*")]:
            if not path.is_symlink():
                path.chmod(path.stat().st_mode & ~0o222)
        cls.installed_before = snapshot(destdir)
        cls.destdir = destdir

    @classmethod
    def tearDownClass(cls):
        for path in [cls.temp, *cls.temp.rglob("*")]:
            if not path.is_symlink():
                path.chmod(path.stat().st_mode | stat.S_IWUSR)
        shutil.rmtree(cls.temp)

    def setUp(self):
        self.case = Path(tempfile.mkdtemp(dir=self.temp))
        self.give(self.case)
        self.home = self.folder("home")
        self.xdg = self.folder("xdg")

    def tearDown(self):
        # Whatever a case did, the program never wrote into the read-only installation.
        self.assertEqual(snapshot(self.destdir), self.installed_before)

    def folder(self, name):
        path = self.case / name
        path.mkdir()
        self.give(path)
        return path

    def give(self, path):
        """Hands `path` to the user the program runs as."""
        if self.user is not None:
            for item in [path, *path.rglob("*")]:
                os.lchown(item, self.user.pw_uid, self.user.pw_gid)

    def run_program(self, *args, program=None, env=None, installed_lib=None):
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("XDG_CONFIG_HOME", "HOME", "DISPLAY", "WAYLAND_DISPLAY")}
        environment.update(HOME=str(self.home), XDG_CONFIG_HOME=str(self.xdg),
                           XDG_RUNTIME_DIR=str(self.case), QT_QPA_PLATFORM="offscreen")
        for key, value in (env or {}).items():
            if value is None:
                environment.pop(key, None)
            else:
                environment[key] = value
        command = [str(program or self.program), *args]
        if self.user is not None:
            command = ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                       "--clear-groups", *command]
        if installed_lib is not None:
            command = self.with_installed_lib(installed_lib, command)
        return subprocess.run(command, env=environment, cwd=self.case, capture_output=True,
                              text=True, timeout=120)

    def smoke(self, page, *args, **kwargs):
        """Starts, clicks the button of `page` (0: none), quits; returns the settings file used
        and the pages on show (at start, then after the click)."""
        done = self.run_program("--smoke-test", str(page), *args, **kwargs)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        settings = [line.split(": ", 1)[1] for line in lines if line.startswith("settings: ")]
        pages = [int(line.split(": ", 1)[1]) for line in lines if line.startswith("page on show:")]
        self.assertEqual(len(settings), 1, done.stdout)
        return Path(settings[0]), pages

    def shipped(self):
        return self.installed / SHIPPED

    def test_per_user_copy_made_from_shipped_and_page_remembered(self):
        # State: read-only installation, no settings of the user.  Action: start, show page 7,
        # quit, start again.  Expected: the user's copy of the shipped file holds the page, and
        # the second start shows it.
        per_user = self.xdg / "velmora/config.dat"
        settings, pages = self.smoke(7)
        self.assertEqual(settings, per_user)
        self.assertEqual(pages, [1, 7])
        self.assertEqual(stat.S_IMODE((self.xdg / "velmora").stat().st_mode), 0o700)
        self.assertEqual(setting(per_user, "最后的类别"), "6")
        shipped_lines = decode(self.shipped().read_bytes()).splitlines()
        user_lines = decode(per_user.read_bytes()).splitlines()
        self.assertEqual([a for a, b in zip(shipped_lines, user_lines) if a != b], ["最后的类别=0"])
        self.assertEqual(len(user_lines), len(shipped_lines))

        settings, pages = self.smoke(0)
        self.assertEqual(settings, per_user)
        self.assertEqual(pages, [7])

    def test_per_user_folder_without_xdg_config_home(self):
        # State: XDG_CONFIG_HOME unset, or relative (which the standard says to ignore).
        # Expected: ~/.config/velmora/config.dat.
        for value in (None, "", "relative/config"):
            with self.subTest(XDG_CONFIG_HOME=value):
                settings, _ = self.smoke(0, env={"XDG_CONFIG_HOME": value})
                self.assertEqual(settings, self.home / ".config/velmora/config.dat")
                self.assertTrue(settings.is_file())
        self.assertFalse((self.case / "relative").exists())

    def test_existing_user_file_is_kept(self):
        # State: the user's own file, different from the shipped one.  Action: start and quit.
        # Expected: the file is the user's, with only the page changed.
        per_user = self.xdg / "velmora/config.dat"
        per_user.parent.mkdir()
        own = f"{GENERAL}\n记住最后类别=1\n最后的类别=11\n[unit12]\n552=我的单位,1\n"
        per_user.write_bytes(own.encode("gb18030"))
        self.give(per_user.parent)
        settings, pages = self.smoke(3)
        self.assertEqual(settings, per_user)
        self.assertEqual(pages, [12, 3])
        self.assertEqual(decode(per_user.read_bytes()), own.replace("最后的类别=11", "最后的类别=2"))

    def portable_copy(self):
        """A writable copy of the installation with config.dat beside the program."""
        copy = self.case / "portable"
        shutil.copytree(self.installed, copy)
        for path in [copy, *copy.rglob("*")]:
            path.chmod(path.stat().st_mode | stat.S_IWUSR)
        shutil.copyfile(copy / SHIPPED, copy / "bin/config.dat")
        self.give(copy)
        return copy

    def test_portable_copy_beside_the_program_is_preferred_when_writable(self):
        # State: config.dat beside the program, writable.  Action: show page 5, quit, restart.
        # Expected: that file remembers the page; no per-user file appears.
        copy = self.portable_copy()
        program = copy / "bin/velmora"
        settings, pages = self.smoke(5, program=program)
        self.assertEqual(settings, copy / "bin/config.dat")
        self.assertEqual(pages, [1, 5])
        self.assertEqual(setting(copy / "bin/config.dat", "最后的类别"), "4")
        self.assertEqual(self.smoke(0, program=program)[1], [5])
        self.assertEqual(list(self.xdg.iterdir()), [])

        # State: the same file made read-only, no file of the user's own.  Expected: it is read
        # as it is (page 5 remembered), nothing is written to it, no per-user file appears.
        before = (copy / "bin/config.dat").read_bytes()
        (copy / "bin/config.dat").chmod(0o444)
        settings, pages = self.smoke(9, program=program)
        self.assertEqual(settings, copy / "bin/config.dat")
        self.assertEqual(pages, [5, 9])
        self.assertEqual((copy / "bin/config.dat").read_bytes(), before)
        self.assertEqual(list(self.xdg.iterdir()), [])

        # State: the user has a file of their own.  Expected: that one is used.
        per_user = self.xdg / "velmora/config.dat"
        per_user.parent.mkdir(parents=True)
        shutil.copyfile(self.installed / SHIPPED, per_user)
        self.give(self.xdg)
        settings, _ = self.smoke(0, program=program)
        self.assertEqual(settings, per_user)
        self.assertEqual((copy / "bin/config.dat").read_bytes(), before)

    def test_start_without_shipped_or_user_folder(self):
        # State: the shipped file is missing.  Expected: the program starts and quits normally
        # (no categories), and no empty per-user file is made for it.
        copy = self.portable_copy()
        (copy / "bin/config.dat").unlink()
        (copy / SHIPPED).unlink()
        settings, pages = self.smoke(2, program=copy / "bin/velmora")
        self.assertEqual(settings, self.xdg / "velmora/config.dat")
        self.assertEqual(pages, [1, 2])
        self.assertFalse(settings.exists())

        # State: a plain file where the per-user folder would go.  Expected: the program runs;
        # its writes fail silently.
        blocked = self.case / "blocked"
        blocked.write_text("not a folder")
        self.give(blocked)
        settings, pages = self.smoke(4, env={"XDG_CONFIG_HOME": str(blocked)})
        self.assertEqual(settings, blocked / "velmora/config.dat")
        self.assertEqual(pages, [1, 4])
        self.assertEqual(blocked.read_text(), "not a folder")

    def test_config_option(self):
        # State: --config names a file that does not exist yet, relative to the working folder.
        # Expected: it is made from the shipped file and used; the per-user folder stays empty.
        settings, pages = self.smoke(6, "--config", "mine.dat")
        self.assertEqual(settings, self.case / "mine.dat")
        self.assertEqual(setting(self.case / "mine.dat", "最后的类别"), "5")
        self.assertEqual(self.smoke(0, "--config", str(self.case / "mine.dat"))[1], [6])
        self.assertEqual(list(self.xdg.iterdir()), [])

        # A folder that does not exist is not made; the program still runs.
        settings, _ = self.smoke(0, "--config", "missing/mine.dat")
        self.assertFalse((self.case / "missing").exists())

    def with_installed_lib(self, library, command):
        """`command` run where the installation's private library folder fixed at build time holds
        `library`: a private mount namespace lays a folder with it over the nearest existing
        folder above, so the machine's own folders stay as they are."""
        if os.geteuid() != 0 or shutil.which("unshare") is None:
            self.skipTest("placing the fixed library folder needs root and unshare")
        fixed = Path(INSTALLED_LIB_DIR)
        lower = next(folder for folder in fixed.parents if folder.is_dir())
        if lower == Path("/"):
            self.skipTest(f"no folder above {fixed} but the root to lay the library over")
        layer = Path(tempfile.mkdtemp(prefix="layer-", dir=self.case))
        upper = layer / "upper" / fixed.relative_to(lower)
        upper.mkdir(parents=True)
        (layer / "work").mkdir()
        shutil.copyfile(library, upper / WINDOW_LIBRARY)
        for path in [layer, *layer.rglob("*")]:
            path.chmod(0o755 if path.is_dir() else 0o644)
        probe = subprocess.run(["unshare", "-m", "sh", "-c", "mount --make-rprivate / && mount "
                                f"-t overlay overlay -o lowerdir={lower},upperdir={layer}/upper,"
                                f"workdir={layer}/work {lower} && test -f {fixed}/{WINDOW_LIBRARY}"],
                               capture_output=True, text=True)
        if probe.returncode != 0:
            self.skipTest(f"an overlay mount in a private namespace is refused: {probe.stderr}")
        return ["unshare", "-m", "sh", "-c", 'mount --make-rprivate / && mount -t overlay overlay '
                f'-o lowerdir={lower},upperdir={layer}/upper,workdir={layer}/work {lower} && '
                'exec "$@"', "sh", *command]

    def test_program_copied_alone(self):
        # State: bin/velmora copied alone into a folder of its own with a config.dat beside it
        # (the portable layout), with nothing beside it, or with the window library of another
        # build beside it.  Action: start a window.
        copy = self.folder("tools")
        program = copy / "velmora"
        shutil.copy2(self.program, program)
        program.chmod(0o755)
        shutil.copyfile(self.shipped(), copy / "config.dat")
        self.give(copy)
        library = next(self.installed.rglob(WINDOW_LIBRARY))
        fixed_place = Path(INSTALLED_LIB_DIR) / WINDOW_LIBRARY
        cases = [("nothing beside", None, None),
                 ("another version beside", "older", "is version 0.9"),
                 ("a library naming no version beside", "unnamed", "names no version")]
        for name, other, problem in cases:
            with self.subTest(name):
                beside = copy / WINDOW_LIBRARY
                if other is not None:
                    shutil.copyfile(Path(OTHER_WINDOWS) / other / WINDOW_LIBRARY, beside)
                    self.give(beside)
                # Expected, where the installation's library folder is empty: one line that
                # names every place looked in and what was wrong with what was found; status 1.
                if fixed_place.exists():
                    self.skipTest(f"{fixed_place} is present on this machine")
                done = self.run_program("--smoke-test", "0", program=program)
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertNotIn("another build ran", done.stdout)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertIn(f"cannot load the window of version {VERSION}:", done.stderr)
                self.assertIn(f"no {WINDOW_LIBRARY} in ", done.stderr)
                self.assertIn(INSTALLED_LIB_DIR, done.stderr)
                if problem is not None:
                    self.assertIn(f"{beside} {problem}", done.stderr)
                else:
                    self.assertIn(str(copy), done.stderr)

                # Expected, where the installation's library folder holds the installed library:
                # the window runs from there and keeps its settings beside the program.
                settings, pages = self.smoke(0, program=program, installed_lib=library)
                self.assertEqual(settings, copy / "config.dat")
                self.assertEqual(pages, [1])
                if other is not None:
                    beside.unlink()

    def test_help_version_and_bad_options(self):
        # --help and --version answer without any display; faults end with status 2 before any
        # window code is loaded, with or without a display.
        no_display = {"QT_QPA_PLATFORM": "xcb"}
        done = self.run_program("--help", env=no_display)
        self.assertEqual(done.returncode, 0, done.stderr)
        for option in ("--help", "--version", "--config <FILE>"):
            self.assertIn(option, done.stdout)
        self.assertNotIn("smoke", done.stdout)
        done = self.run_program("--version", env=no_display)
        self.assertEqual((done.returncode, done.stdout), (0, f"velmora {VERSION}\n"))
        for args in (["--no-such-option"], ["--config"], ["stray"], ["--smoke-test", "33"],
                     ["--conver", "5", "km"], ["--list=1"]):
            with self.subTest(args=args):
                done = self.run_program(*args)
                self.assertEqual(done.returncode, 2)
                self.assertIn("velmora --help", done.stderr)
        self.assertEqual(list(self.xdg.iterdir()), [])

    def test_console_commands_without_display(self):
        # State: the read-only installation, no display of any kind, the user's own file in the
        # per-user folder.  Action: convert and list.  Expected: answers from that file, and the
        # file the window uses is the one the console uses. Before the user has a file of their
        # own, the console reads the installed one and writes nothing.
        no_display = {"QT_QPA_PLATFORM": None}
        done = self.run_program("--convert", "5", "km", "mi", env=no_display)
        self.assertEqual((done.returncode, done.stdout), (0, "3.10685596118667 英里(mi)\n"),
                         done.stderr)
        per_user = self.xdg / "velmora/config.dat"
        self.assertFalse(per_user.exists())
        done = self.run_program(env=no_display)
        self.assertEqual(done.returncode, 2)
        self.assertIn("display", done.stderr)
        settings, _ = self.smoke(0)
        self.assertEqual(settings, per_user)
        per_user.write_bytes("[按钮的命名]\nunit22=我的\n[unit22]\n1052=甲(a1),1\n1053=乙(b1),3\n"
                             .encode("gb18030"))
        done = self.run_program("--convert", "2", "甲", env=no_display)
        self.assertEqual((done.returncode, done.stdout), (0, "6 乙(b1)\n"), done.stderr)
        done = self.run_program("--list", "我的", env=no_display)
        self.assertEqual(done.stdout, "category\tsymbol\tname\tfactor\n我的\ta1\t甲(a1)\t1\n"
                                      "我的\tb1\t乙(b1)\t3\n")
        done = self.run_program("--convert", "2", "km", env=no_display)
        self.assertEqual((done.returncode, done.stdout), (2, ""))
        self.assertIn("unknown unit 'km'", done.stderr)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--expected-version", required=True)
    parser.add_argument("--installed-lib-dir", required=True)
    parser.add_argument("--other-windows", required=True)
    known, rest = parser.parse_known_args()
    BUILD_DIR = known.build_dir
    VERSION = known.expected_version
    INSTALLED_LIB_DIR = known.installed_lib_dir
    OTHER_WINDOWS = known.other_windows
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
