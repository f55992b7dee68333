#!/usr/bin/env python3
"""The console commands of the built program, run as processes on a machine without a display.

    console_program_test.py --program BUILD/src/app/velmora --shipped resources/config.dat

Every run has DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed from its environment and its
own temporary settings file. Expected conversions are computed exactly, with fractions, from the
factor texts stored in the settings file.
"""

import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from fractions import Fraction
from pathlib import Path

PROGRAM = None
SHIPPED = None
COMPLETION = None

PLAIN = re.compile(r"-?\d+(\.\d*[1-9])?")
EXPONENT = re.compile(r"-?\d(\.\d*[1-9])?e[+-]\d\d+")


def read_units(path):
    """{page: [(name, factor text), ...]} and {page: caption} of a settings file."""
    section, units, captions = None, {}, {}
    for line in path.read_bytes().decode("gb18030").splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        elif "=" in line and section is not None:
            key, value = line.split("=", 1)
            if section == "按钮的命名":
                captions[int(key[4:])] = value
            elif section.startswith("unit"):
                name, factor = value.split(",", 1)
                units.setdefault(int(section[4:]), []).append((name, factor))
    return units, captions


def decimal_exponent(value):
    """floor(log10(|value|)) of a non-zero fraction, exactly."""
    value = abs(value)
    exponent = len(str(value.numerator)) - len(str(value.denominator))
    while Fraction(10) ** exponent > value:
        exponent -= 1
    while Fraction(10) ** (exponent + 1) <= value:
        exponent += 1
    return exponent


class ConsoleTestCase(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="velmora-console-"))
        self.addCleanup(shutil.rmtree, self.folder)
        self.config = self.folder / "config.dat"
        shutil.copyfile(SHIPPED, self.config)
        self.units, self.captions = read_units(self.config)

    def run_program(self, *args, config=None, env=None):
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        environment.update(HOME=str(self.folder), XDG_CONFIG_HOME=str(self.folder / "xdg"))
        environment.update(env or {})
        command = [PROGRAM]
        if config is not False:
            command += ["--config", str(config or self.config)]
        command += args
        return subprocess.run(command, env=environment, capture_output=True, timeout=30)

    def converted(self, *args, **kwargs):
        """The output lines of a run that must succeed, as (number text, unit name)."""
        done = self.run_program("--convert", *args, **kwargs)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertEqual(done.stderr, b"")
        return [tuple(line.split(" ", 1)) for line in done.stdout.decode().splitlines()]

    def failed(self, *args, config=None):
        """The message of a run that must fail: status 2, one line on stderr, nothing on stdout."""
        done = self.run_program(*args, config=config)
        self.assertEqual(done.returncode, 2, done.stdout.decode())
        self.assertEqual(done.stdout, b"")
        message = done.stderr.decode()
        self.assertRegex(message, r"^velmora: [^\n]+\n$")
        return message

    def factor(self, page, name):
        return Fraction(dict(self.units[page])[name])

    def assert_number(self, text, exact, absolute=0):
        """`text` is `exact` rounded to at most 15 significant digits, in the agreed notation;
        `absolute` widens the check for arithmetic that cancels digits."""
        if exact == 0:
            self.assertEqual(text, "0")
            return
        exponent = decimal_exponent(exact)
        if -4 <= exponent <= 14:
            self.assertRegex(text, f"^{PLAIN.pattern}$")
        else:
            self.assertRegex(text, f"^{EXPONENT.pattern}$")
        mantissa = text.split("e")[0].lstrip("-").replace(".", "").lstrip("0")
        self.assertLessEqual(len(mantissa), 15, text)
        # Half a unit of the 15th significant digit, and the little that double arithmetic adds.
        allowed = max(Fraction(51, 100) * Fraction(10) ** (exponent - 14), Fraction(absolute))
        self.assertLessEqual(abs(Fraction(text) - exact), allowed, f"{text} for {float(exact)}")


class ConversionTest(ConsoleTestCase):
    # (value, value as a fraction, page, from, to, whole name of from, whole name of to)
    TABLE = [
        ("5", 5, 1, "km", "mi", "千米(km)", "英里(mi)"),
        ("1", 1, 1, "au", "m", "天文单位(au)", "米(m)"),
        ("1", 1, 1, "ly", "km", "光年(ly)", "千米(km)"),
        ("1", 1, 1, "pc", "ly", "秒差距(pc)", "光年(ly)"),
        ("1", 1, 1, "m", "ly", "米(m)", "光年(ly)"),
        ("1", 1, 1, "mi", "ft", "英里(mi)", "英尺(ft)"),
        ("2.54", Fraction("2.54"), 1, "cm", "in", "厘米(cm)", "英寸(in)"),
        ("3", 3, 1, "千米", "英尺(ft)", "千米(km)", "英尺(ft)"),
        ("7", 7, 1, "市尺", "米", "市尺", "米(m)"),
        ("1", 1, 1, "埃", "nm", "埃", "纳米(nm)"),
        ("1", 1, 2, "mi2", "ha", "平方英里(mi2)", "公顷(ha)"),
        ("1", 1, 3, "美制加仑", "L", "美制加仑(gal)", "升(L)"),
        ("1", 1, 5, "lb", "kg", "磅(lb)", "千克(kg)"),
        ("1", 1, 5, "u", "kg", "原子质量单位(u)", "千克(kg)"),
        ("1", 1, 7, "atm", "mmHg", "标准大气压(atm)", "毫米汞柱(mmHg，0℃)"),
        ("1", 1, 7, "at", "psi", "工程大气压(at，kgf/cm2)", "磅力每平方英寸(psi)"),
        ("1", 1, 9, "kWh", "J", "千瓦时(kWh)", "焦(J)"),
        ("1", 1, 9, "eV", "J", "电子伏(eV)", "焦(J)"),
        ("1", 1, 11, "GiB", "MB", "GiB(2^30字节)", "MB(10^6字节)"),
        ("1", 1, 12, "Gal", "m/s2", "伽(Gal)", "米每二次方秒(m/s2)"),
        ("1", 1, 13, "c", "km/h", "光速(c)", "千米每时(km/h)"),
        ("1", 1, 14, "d", "s", "天(d)", "秒(s)"),
        ("1", 1, 14, "儒略年", "ns", "儒略年(365.25天)", "纳秒(ns)"),
        ("0.001", Fraction("0.001"), 16, "cP", "Pa·s", "厘泊(cP)", "帕秒(Pa·s)"),
        ("123456789", 123456789, 1, "nm", "km", "纳米(nm)", "千米(km)"),
        ("-2.5", Fraction("-2.5"), 1, "m", "ft", "米(m)", "英尺(ft)"),
        ("0", 0, 1, "m", "ft", "米(m)", "英尺(ft)"),
    ]

    def test_conversions_match_the_stored_factors_exactly(self):
        for value, exact_value, page, source, target, source_name, target_name in self.TABLE:
            with self.subTest(value=value, source=source, target=target):
                lines = self.converted(value, source, target)
                self.assertEqual(len(lines), 1, lines)
                number, name = lines[0]
                self.assertEqual(name, target_name)
                exact = (Fraction(exact_value) / self.factor(page, source_name) *
                         self.factor(page, target_name))
                self.assert_number(number, exact)

    def test_literal_texts(self):
        self.assertEqual(self.converted("5", "km", "mi"), [("3.10685596118667", "英里(mi)")])
        self.assertEqual(self.converted("1", "m", "ly"), [("1.05700083402462e-16", "光年(ly)")])

    def test_without_target_every_other_unit_in_page_order(self):
        lines = self.converted("5", "km")
        others = [(name, factor) for name, factor in self.units[1] if name != "千米(km)"]
        self.assertEqual([name for _, name in lines], [name for name, _ in others])
        for (number, _), (_, factor) in zip(lines, others):
            self.assert_number(number, 5 / Fraction("0.001") * Fraction(factor))

    def test_several_targets_in_the_order_given(self):
        lines = self.converted("1", "mi", "m", "km", "ft")
        self.assertEqual([name for _, name in lines], ["米(m)", "千米(km)", "英尺(ft)"])
        self.assertEqual(lines[2][0], "5280")

    def test_names_symbols_and_case(self):
        # State: "Gal" is the symbol of 伽 (acceleration); "gal" that of two gallons (volume).
        # Expected: the exact case wins; another case is never taken for it (see CaseTest).
        self.assertEqual(self.converted("1", "Gal", "mGal"), [("1000", "毫伽(mGal)")])
        self.assertEqual(self.converted("1", "km", "m"), [("1000", "米(m)")])
        self.assertEqual(self.converted("1", " 千米(km) ", "米(m)"), [("1000", "米(m)")])
        # "J" is in both work and energy; kWh only in energy, which therefore holds both.
        self.assertEqual(self.converted("1", "J", "kWh")[0][1], "千瓦时(kWh)")
        self.assertEqual(self.converted("1", "J", "kJ", "--category", "能"),
                         [("0.001", "千焦(kJ)")])
        self.assertEqual(self.converted("1", "J", "kJ", "--category", "8"),
                         [("0.001", "千焦(kJ)")])

    def test_result_notation(self):
        # Plain from 1e-4 to below 1e15, exponent form outside; at most 15 significant digits.
        self.assertEqual(self.converted("1", "m", "km")[0][0], "0.001")
        self.assertEqual(self.converted("0.1", "m", "km")[0][0], "0.0001")
        self.assertEqual(self.converted("0.01", "m", "km")[0][0], "1e-05")
        self.assertEqual(self.converted("999999999999999", "m", "m")[0][0], "999999999999999")
        self.assertEqual(self.converted("1000", "km", "pm")[0][0], "1e+18")
        self.assertEqual(self.converted("1/3", "m", "m")[0][0], "0.333333333333333")


class TemperatureTest(ConsoleTestCase):
    SCALES = ["摄氏度(℃)", "开尔文(K)", "列氏度(°Ré)", "华氏度(℉)", "兰氏度(°R)"]

    @staticmethod
    def to_celsius(scale, x):
        return [x, x - Fraction("273.15"), x * Fraction("1.25"), (x - 32) / Fraction("1.8"),
                x / Fraction("1.8") - Fraction("273.15")][scale]

    @staticmethod
    def from_celsius(scale, c):
        return [c, c + Fraction("273.15"), c / Fraction("1.25"), c * Fraction("1.8") + 32,
                (c + Fraction("273.15")) * Fraction("1.8")][scale]

    def test_formulas_between_every_pair(self):
        for source in range(5):
            for value in ("100", "-40", "0", "36.6"):
                if source in (1, 4) and value.startswith("-"):
                    continue  # below absolute zero: see test_below_absolute_zero
                with self.subTest(source=self.SCALES[source], value=value):
                    lines = self.converted(value, self.SCALES[source])
                    others = [i for i in range(5) if i != source]
                    self.assertEqual([name for _, name in lines], [self.SCALES[i] for i in others])
                    celsius = self.to_celsius(source, Fraction(value))
                    for (number, _), target in zip(lines, others):
                        exact = self.from_celsius(target, celsius)
                        # The offsets (273.15, 32) cancel digits in double arithmetic: a value that
                        # is exactly 0 may come out as a residue, others differ in the last digit.
                        if exact == 0:
                            self.assertLess(abs(float(number)), 1e-12)
                        else:
                            self.assert_number(number, exact, absolute=Fraction(1, 10**12))

    def test_known_values(self):
        self.assertEqual(self.converted("100", "℃", "K", "°Ré", "℉", "°R"),
                         [("373.15", "开尔文(K)"), ("80", "列氏度(°Ré)"), ("212", "华氏度(℉)"),
                          ("671.67", "兰氏度(°R)")])
        self.assertEqual(self.converted("-40", "℉", "℃"), [("-40", "摄氏度(℃)")])

    def test_below_absolute_zero(self):
        # Expected: no temperature below absolute zero converts; absolute zero itself, also as
        # another scale writes it, does.
        for value, unit in (("-300", "℃"), ("-0.001", "K"), ("-218.53", "°Ré"), ("-460", "℉"),
                            ("-1", "°R"), ("-273.15-1", "℃")):
            with self.subTest(value=value, unit=unit):
                self.assertIn("below absolute zero", self.failed("--convert", value, unit, "K"))
        for value, unit in (("-273.15", "℃"), ("0", "K"), ("-218.52", "°Ré"), ("-459.67", "℉"),
                            ("0", "°R")):
            with self.subTest(value=value, unit=unit):
                number, _ = self.converted(value, unit, "K")[0]
                self.assertLess(abs(float(number)), 1e-9)


class ExpressionTest(ConsoleTestCase):
    def test_values_read_by_the_evaluator(self):
        cases = [("1/3", Fraction(1, 3)), ("2^10", 1024), ("2(3+4)", 14), ("(1+2)(3+4)", 21),
                 ("-2^2", -4), ("1.5e3", 1500), ("２＋３", 5), (" 10 - 4 ", 6), ("log(100)", 2),
                 ("e(0)", 1), ("2*-3", -6)]
        for text, exact in cases:
            with self.subTest(value=text):
                number, name = self.converted(text, "m", "m")[0]
                self.assertEqual(name, "米(m)")
                self.assert_number(number, Fraction(exact))


class ErrorTest(ConsoleTestCase):
    def test_every_error_is_one_line_with_status_2(self):
        cases = [
            (["--convert", "1", "kmm"], ["unknown unit 'kmm'", "千米(km)", "毫米(mm)"]),
            (["--convert", "1", "zzzz"], ["unknown unit 'zzzz'"]),
            (["--convert", "1", "km", "kg"], ["different categories", "千米(km) in 长度",
                                              "千克(kg) in 质量"]),
            (["--convert", "1", "L", "mL"], ["ambiguous", "升(L) in 体积", "朗伯(L) in 亮度"]),
            (["--convert", "1", "gal", "L"], ["ambiguous", "美制加仑(gal)", "英制加仑(gal)"]),
            (["--convert", "1", "J", "kJ"], ["ambiguous", "焦(J) in 功", "焦(J) in 能",
                                             "--category"]),
            (["--convert", "1", "J", "kJ", "--category", "长度"], ["unknown unit 'J'"]),
            (["--convert", "1", "J", "--category", "no such"], ["unknown category 'no such'"]),
            (["--convert", "5x", "m", "km"], ["'5x' is not a number"]),
            (["--convert", "1/0", "m"], ["'1/0' divides by zero"]),
            (["--convert", "2/(3-3)", "m"], ["divides by zero"]),
            (["--convert", "tan(90)", "m"], ["has no value"]),
            (["--convert", "ln(0-1)", "m"], ["has no value"]),
            (["--convert", "1e400", "m"], ["'1e400' is out of range"]),
            (["--convert", "2^5000", "m"], ["out of range"]),
            (["--convert", "1 2", "m"], ["'1 2' is not a number", "side by side"]),
            (["--convert", "1.5 　2", "m"], ["side by side"]),
            (["--convert", "2**3", "m"], ["not a number"]),
            (["--convert", "(1+2", "m"], ["not a number"]),
            (["--convert", "1.2.3", "m"], ["not a number"]),
            (["--convert", "", "m"], ["not a number"]),
            (["--convert", "e", "m"], ["not a number"]),
            (["--convert", "1e308", "km", "pm"], ["beyond the range"]),
            (["--convert"], ["--convert needs a value and a unit"]),
            (["--convert", "5"], ["--convert needs the unit to convert from"]),
            (["--convert", "5", "m", "--frobnicate"], ["unknown option '--frobnicate'"]),
            (["--convert", "5", "m", "--list"], ["cannot be used together"]),
            (["--list", "1", "2"], ["unexpected argument '2'"]),
            (["--list", "汽车"], ["unknown category '汽车'"]),
            (["--list", "33"], ["unknown category '33'"]),
            (["--list", "--config"], ["--config needs a file name"]),
            (["--conver", "5", "km"], ["unknown option '--conver'", "velmora --help"]),
            (["--list=1"], ["unknown option '--list=1'", "velmora --help"]),
            (["--terse", "--list"], ["--terse works only"]),
            (["--define"], ["--define needs a unit"]),
            (["--define", "m", "km"], ["one unit"]),
            (["--batch", "5"], ["standard input"]),
            (["--convert", "5", "m", "--smoke-test", "1"], ["option of the window"]),
        ]
        for args, parts in cases:
            with self.subTest(args=args):
                message = self.failed(*args)
                for part in parts:
                    self.assertIn(part, message)

    def test_close_matches_are_at_most_five(self):
        message = self.failed("--convert", "1", "m3x")
        matches = message.split("close matches: ", 1)[1].split(", ")
        self.assertTrue(1 <= len(matches) <= 5, message)


class CaseTest(ConsoleTestCase):
    def test_a_symbol_is_never_replaced_by_another(self):
        # State: SI prefixes and bit/byte differ only by case.  Expected: a symbol that no unit
        # has exactly is an error naming the units it would be in another case, never an answer.
        cases = [("Mg", "kg", "did you mean 'mg' (毫克, 质量)?"),
                 ("Pa", "mPa", "'mPa'; did you mean 'MPa' (兆帕, 压强)?"),
                 ("Pm", "m", "'pm' (皮米, 长度)"),
                 ("Mm", "m", "'mm' (毫米, 长度)"),
                 ("Gb", "MB", "'GB' (计算机容量)"),
                 ("Mb", "MB", "'MB' (计算机容量)"),
                 ("kb", "MB", "'kB' (计算机容量)"),
                 ("KM", "m", "'km' (千米, 长度)"),
                 ("MIB", "MB", "'MiB' (计算机容量)")]
        for source, target, part in cases:
            with self.subTest(source=source, target=target):
                message = self.failed("--convert", "1", source, target)
                self.assertIn("unknown unit", message)
                self.assertIn(part, message)

    def test_latin_names_match_as_typed(self):
        self.assertIn("unknown unit 'gb'", self.failed("--convert", "1", "gb", "MB"))
        self.assertEqual(self.converted("1", "GB", "MB"), [("1000", "MB(10^6字节)")])
        self.assertEqual(self.converted("1", "Mbit", "kbit"), [("1000", "千比特(kbit)")])


class VariantTest(ConsoleTestCase):
    def test_typed_variants_find_the_stored_unit(self):
        cases = [("1", "µm", "m", "1e-06"), ("1", "um", "m", "1e-06"), ("1", "ug", "mg", "0.001"),
                 ("1", "uL", "mL", "0.001"), ("1", "us", "ms", "0.001"),
                 ("100", "°C", "K", "373.15"), ("100", "degC", "degF", "212"),
                 ("32", "°F", "℃", "0"), ("1", "N*m", "J", "1"), ("1", "N.m", "J", "1"),
                 ("1", "kW*h", "kJ", "3600"), ("1", "m^2", "cm2", "10000"),
                 ("1", "m²", "dm2", "100"), ("1", "m^3", "L", "1000"), ("1", "m³", "L", "1000"),
                 ("1", "km^2", "m^2", "1000000"), ("1", "Pa*s", "cP", "1000")]
        for value, source, target, number in cases:
            with self.subTest(source=source, target=target):
                self.assertEqual(self.converted(value, source, target)[0][0], number)

    def test_a_variant_never_changes_case(self):
        # "UM" is neither μm nor um; "DEGC" is not degC.
        for name in ("UM", "DEGC", "n*M"):
            with self.subTest(name=name):
                self.assertIn("unknown unit", self.failed("--convert", "1", name))

    def test_a_variant_naming_two_units_is_not_chosen(self):
        # State: a user's category holds both "a·b" and "a*b" spelled out.  Expected: the exact
        # spellings answer; "a.b", which normalises to both, is a question back.
        own = self.folder / "own.dat"
        own.write_bytes("[按钮的命名]\nunit21=试\n[unit21]\n1002=一(a·b),1\n1003=二(a*b),2\n"
                        "1004=三(c),3\n".encode("gb18030"))
        self.assertEqual(self.converted("1", "a*b", "c", config=own), [("1.5", "三(c)")])
        message = self.failed("--convert", "1", "a.b", "c", config=own)
        self.assertIn("did you mean", message)
        self.assertIn("一(a·b)", message)
        self.assertIn("二(a*b)", message)


class ConfigurationTest(ConsoleTestCase):
    def test_a_settings_file_that_cannot_serve_is_named(self):
        empty = self.folder / "empty.dat"
        empty.write_bytes(b"")
        damaged = self.folder / "damaged.dat"
        damaged.write_bytes(bytes(range(256)) * 64)
        no_units = self.folder / "general.dat"
        no_units.write_bytes("[通用设置]\n小数保留位数=6\n".encode("gb18030"))
        cases = [(self.folder / "missing.dat", "no such file"), (self.folder, "folder"),
                 (empty, "holds no units"), (damaged, "holds no units"),
                 (no_units, "holds no units"), (Path("/dev/null"), "not a regular file")]
        for file, reason in cases:
            for args in (["--convert", "1", "km", "m"], ["--list"], ["--define", "km"]):
                with self.subTest(file=file.name, args=args[0]):
                    message = self.failed(*args, config=file)
                    self.assertIn(str(file), message)
                    self.assertIn(reason, message)
        self.assertFalse((self.folder / "missing.dat").exists())

    @unittest.skipIf(os.geteuid() == 0 and not (shutil.which("runuser") or
                                                os.path.exists("/usr/sbin/runuser")),
                     "needs runuser as root")
    def test_an_unreadable_file_is_named(self):
        locked = self.folder / "locked.dat"
        shutil.copyfile(self.config, locked)
        locked.chmod(0)
        if os.geteuid() == 0:
            self.folder.chmod(0o755)
            runuser = shutil.which("runuser") or "/usr/sbin/runuser"
            done = subprocess.run([runuser, "-u", "nobody", "--", PROGRAM, "--config",
                                   str(locked), "--list"], capture_output=True, timeout=30,
                                  env={"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"})
        else:
            done = self.run_program("--list", config=locked)
        self.assertEqual(done.returncode, 2)
        self.assertIn("permission denied", done.stderr.decode())
        self.assertEqual(done.stdout, b"")

    def test_without_a_users_file_the_installed_one_is_read_and_nothing_written(self):
        # State: a copy of the program alone (no portable file), share/velmora/config.dat of its
        # installation, no per-user file yet.  Expected: answers from the installed file; the
        # per-user folder stays empty (only a window run makes the user's copy).
        program = self.folder / "inst/bin/velmora"
        program.parent.mkdir(parents=True)
        shutil.copy(PROGRAM, program)
        shipped = self.folder / "inst/share/velmora/config.dat"
        shipped.parent.mkdir(parents=True)
        shutil.copyfile(SHIPPED, shipped)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        environment.update(HOME=str(self.folder), XDG_CONFIG_HOME=str(self.folder / "xdg"))
        done = subprocess.run([str(program), "--convert", "5", "km", "mi"], env=environment,
                              capture_output=True, timeout=30)
        self.assertEqual((done.returncode, done.stdout.decode()), (0, "3.10685596118667 英里(mi)\n"),
                         done.stderr.decode())
        self.assertFalse((self.folder / "xdg").exists())

    def test_a_unit_with_a_bad_factor_is_skipped_with_a_warning(self):
        own = self.folder / "own.dat"
        own.write_bytes("[按钮的命名]\nunit21=试\n[unit21]\n1002=甲(a),1\n1003=乙(b),0\n"
                        "1004=丙(c),-2\n1005=丁(d),inf\n1006=戊(e),4\n".encode("gb18030"))
        done = self.run_program("--convert", "1", "a", config=own)
        self.assertEqual((done.returncode, done.stdout.decode()), (0, "4 戊(e)\n"))
        warnings = done.stderr.decode().splitlines()
        self.assertEqual(len(warnings), 3, warnings)
        for name, warning in zip(("乙(b)", "丙(c)", "丁(d)"), warnings):
            self.assertRegex(warning, f"^velmora: warning: skipped '{re.escape(name)}'")
        self.assertIn("no usable factor", self.failed("--convert", "1", "a", "b", config=own))


class HostileInputTest(ConsoleTestCase):
    def test_arguments_are_never_echoed_raw(self):
        for text in ("\x1b[2J\x1b]0;pwned\x07", "a\nb", "\x9b31m", "a\u202eb"):
            for args in (["--convert", "1", text], ["--convert", text, "m"], ["--list", text],
                         [text]):
                with self.subTest(text=text, args=args):
                    done = self.run_program(*args)
                    self.assertEqual(done.returncode, 2)
                    err = done.stderr
                    self.assertEqual(err.count(b"\n"), 1, err)
                    self.assertNotIn(b"\x1b", err)
                    self.assertNotIn(b"\x07", err)
                    self.assertNotIn("\x9b".encode(), err)
                    self.assertNotIn("\u202e".encode(), err)
        # Invalid UTF-8 arrives as bytes and leaves as U+FFFD.
        done = self.run_program("--convert", "1", os.fsdecode(b"k\xffm"))
        self.assertIn("unknown unit 'k\ufffdm'", done.stderr.decode())

    def test_arguments_of_a_mebibyte_are_answered(self):
        # A hang here is caught by the run's time-out, not a stopwatch.
        for filler in ("a", "千", "m", "1", "(", "km"):
            # One argument holds at most 128 KiB (MAX_ARG_STRLEN); --batch takes a line of 1 MiB.
            text = filler * ((127 << 10) // len(filler.encode()))
            with self.subTest(filler=filler):
                for args in (["--convert", "1", text], ["--convert", text, "m"]):
                    done = self.run_program(*args)
                    self.assertEqual(done.returncode, 2)
                    self.assertLess(len(done.stderr), 2000)


class WithoutOptionTest(ConsoleTestCase):
    def test_nothing_aborts_without_a_display(self):
        for args in ([], ["--conver"], ["--list=1"], ["--config", "x.dat"], ["-platform"],
                     ["--smoke-test", "1"]):
            with self.subTest(args=args):
                done = self.run_program(*args, config=False)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stderr.decode().count("\n"), 1, done.stderr)
                self.assertIn("velmora", done.stderr.decode())
        done = self.run_program(config=False)
        self.assertIn("display", done.stderr.decode())
        self.assertIn("--convert", done.stderr.decode())


class BatchTest(ConsoleTestCase):
    def batch(self, text, *args, config=None):
        done = subprocess.run([PROGRAM, "--config", str(config or self.config), "--batch", *args],
                              input=text.encode(), capture_output=True, timeout=60,
                              env=self.environment())
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def environment(self):
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        environment.update(HOME=str(self.folder), XDG_CONFIG_HOME=str(self.folder / "xdg"))
        return environment

    def test_one_line_out_for_every_line_in(self):
        text = ("5 km mi\n"
                "1 mi m km ft\n"
                "1 Mg kg\n"
                "\n"
                "1 '短吨力(2000 lbf)' N\n"
                "2(3+4) m cm\r\n"
                "1 2 m\n"
                "'1 2' m\n"
                "-40 ℉ ℃\n"
                "5\n"
                "1 \"x\n"
                "100 ℃")
        status, out, err = self.batch(text)
        self.assertEqual(status, 2)
        lines = out.split("\n")
        self.assertEqual(lines[-1], "")
        self.assertEqual(lines[:-1], ["3.10685596118667 英里(mi)",
                                      "1609.344 米(m)\t1.609344 千米(km)\t5280 英尺(ft)",
                                      "", "", "8896.443230521 牛(N)", "1400 厘米(cm)",
                                      "", "", "-40 摄氏度(℃)", "", "",
                                      "373.15 开尔文(K)\t80 列氏度(°Ré)\t212 华氏度(℉)\t671.67 兰氏度(°R)"])
        failures = err.splitlines()
        self.assertEqual([line.split(":")[1].strip() for line in failures],
                         ["line 3", "line 7", "line 8", "line 10", "line 11"])
        self.assertIn("did you mean 'mg'", failures[0])
        self.assertIn("'1 2' is not a number", failures[1])
        self.assertIn("side by side", failures[2])

    def test_terse_and_a_clean_run(self):
        status, out, err = self.batch("5 km mi\n1 h min s\n", "-t")
        self.assertEqual((status, out, err), (0, "3.10685596118667\n60\t3600\n", ""))
        self.assertEqual(self.batch(""), (0, "", ""))

    def test_answers_as_a_coprocess(self):
        # Expected: each answer arrives before the next query is written.
        process = subprocess.Popen([PROGRAM, "--config", str(self.config), "--batch"],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   env=self.environment())
        try:
            for query, answer in (("1 m cm", "100 厘米(cm)"), ("2 kg g", "2000 克(g)")):
                process.stdin.write(query.encode() + b"\n")
                process.stdin.flush()
                self.assertEqual(process.stdout.readline().decode(), answer + "\n")
            process.stdin.close()
            self.assertEqual(process.wait(timeout=30), 0)
        finally:
            process.kill()
            process.stdout.close()

    def test_many_lines_and_a_long_one(self):
        queries = "".join(f"{i} m km\n" for i in range(20000))
        long_line = "1 " + "x" * (1 << 20) + "\n"
        status, out, err = self.batch(queries + long_line + "3 m km\n")
        lines = out.split("\n")
        self.assertEqual(len(lines), 20003)
        self.assertEqual(lines[12345], "12.345 千米(km)")
        self.assertEqual(lines[20000:], ["", "0.003 千米(km)", ""])
        self.assertEqual(status, 2)
        self.assertIn("line 20001: unknown unit", err)


class TerseAndDefineTest(ConsoleTestCase):
    def test_terse(self):
        for args in (["-t"], ["--terse"]):
            done = self.run_program("--convert", "1", "mi", "m", "ft", *args)
            self.assertEqual((done.returncode, done.stdout.decode()), (0, "1609.344\n5280\n"))

    def test_define(self):
        cases = [("mi", [], "1 英里(mi) = 1609.344 米(m)\ncategory: 长度\n"),
                 ("m", [], "1 米(m) = 1 米(m)\ncategory: 长度\n"),
                 ("kWh", [], "1 千瓦时(kWh) = 3600000 焦(J)\ncategory: 能\n"),
                 ("℉", [], "1 华氏度(℉) = -17.2222222222222 摄氏度(℃)\ncategory: 温度\n"),
                 ("mi", ["-t"], "1609.344\n"),
                 ("J", ["--category", "work"], "1 焦(J) = 1 焦(J)\ncategory: 功\n")]
        for unit, args, expected in cases:
            with self.subTest(unit=unit, args=args):
                done = self.run_program("--define", unit, *args)
                self.assertEqual((done.returncode, done.stdout.decode()), (0, expected),
                                 done.stderr)
        self.assertIn("ambiguous", self.failed("--define", "J"))
        self.assertIn("did you mean", self.failed("--define", "Mg"))


class LocaleTest(ConsoleTestCase):
    @unittest.skipUnless(any(name.lower().replace("-", "") in ("zh_cn.gb18030",)
                             for name in subprocess.run(["locale", "-a"], capture_output=True,
                                                        text=True).stdout.split()),
                         "the zh_CN.GB18030 locale is not generated (scripts/setup-deps does it)")
    def test_a_gb18030_terminal(self):
        environment = {"LC_ALL": "zh_CN.GB18030"}
        done = self.run_program("--convert", "3".encode("gb18030").decode(),
                                os.fsdecode("千米".encode("gb18030")), "mi", env=environment)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, "1.864113576712 英里(mi)\n".encode("gb18030"))
        done = self.run_program("--convert", "1", "Mg", env=environment)
        self.assertEqual(done.stderr.decode("gb18030"),
                         "velmora: 未知单位 'Mg'；是否指 'mg'（毫克，质量）？\n")

    def test_messages_follow_the_language(self):
        for locale, text in (("zh_CN.UTF-8", "未知单位"), ("C.UTF-8", "unknown unit"),
                             ("de_DE.UTF-8", "unknown unit"), ("C", "unknown unit")):
            with self.subTest(locale=locale):
                done = self.run_program("--convert", "1", "zzz", env={"LC_ALL": locale})
                self.assertIn(text, done.stderr.decode())
        done = self.run_program("--help", env={"LC_ALL": "zh_CN.UTF-8"}, config=False)
        self.assertIn("用法", done.stdout.decode())
        # The C locale writes UTF-8, and numbers never follow the locale.
        done = self.run_program("--convert", "1.5", "km", "m", env={"LC_ALL": "de_DE.UTF-8"})
        self.assertEqual(done.stdout.decode(), "1500 米(m)\n")


class QuestionTest(ConsoleTestCase):
    def test_words_after_the_options_are_a_question(self):
        cases = [(["5", "km", "to", "mi"], "3.10685596118667 英里(mi)\n"),
                 (["5km", "to", "mi"], "3.10685596118667 英里(mi)\n"),
                 (["5 km to mi"], "3.10685596118667 英里(mi)\n"),
                 (["5", "ft", "in"], "60 英寸(in)\n"),
                 (["5", "千米", "换算成", "英里"], "3.10685596118667 英里(mi)\n"),
                 (["1", "短吨力(2000 lbf)", "N"], "8896.443230521 牛(N)\n"),
                 (["-t", "1", "mi", "to", "ft"], "5280\n")]
        for args, expected in cases:
            with self.subTest(args=args):
                done = self.run_program(*args)
                self.assertEqual((done.returncode, done.stdout.decode()), (0, expected),
                                 done.stderr)
        self.assertIn("did you mean 'mg'", self.failed("1", "Mg", "to", "kg"))
        self.assertIn("neither an option nor a question", self.failed("hello"))

    def test_batch_lines_are_questions(self):
        done = subprocess.run([PROGRAM, "--config", str(self.config), "--batch", "-t"],
                              input="5 km to mi\n12 in in ft\n５ｋｍ　ｔｏ　ｍ\n".encode(),
                              capture_output=True, timeout=30)
        self.assertEqual((done.returncode, done.stdout.decode()),
                         (0, "3.10685596118667\n1\n5000\n"), done.stderr)


class CompletionTest(ConsoleTestCase):
    def complete(self, *words):
        """What the bash completion offers for the last of `words`."""
        script = (f"source {COMPLETION}; COMP_WORDS=({PROGRAM} --config {self.config} "
                  + " ".join(f"'{word}'" for word in words)
                  + '); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _velmora; '
                  + 'printf "%s\\n" "${COMPREPLY[@]}"')
        done = subprocess.run(["bash", "-c", script], capture_output=True, timeout=60,
                              env={"PATH": os.environ["PATH"], "LC_ALL": "C.UTF-8",
                                   "HOME": str(self.folder)})
        self.assertEqual(done.stderr, b"")
        return done.stdout.decode().split()

    def test_options_categories_and_symbols(self):
        self.assertEqual(self.complete("--ba"), ["--batch"])
        self.assertIn("--convert", self.complete("--"))
        self.assertEqual(sorted(self.complete("--list", "le")), ["length"])
        self.assertIn("长度", self.complete("--category", ""))
        symbols = self.complete("--convert", "5", "k")
        for symbol in ("km", "kg", "kWh", "kPa", "kgf/cm2"):
            self.assertIn(symbol, symbols)
        self.assertTrue(all(symbol.startswith("k") for symbol in symbols), symbols)
        self.assertIn("mi", self.complete("--define", "m"))


class OwnCategoryTest(ConsoleTestCase):
    def setUp(self):
        super().setUp()
        text = ("[按钮的命名]\nunit4=温度\nunit21=步伐\n"
                "[unit21]\n1002=步(step),1\n1003=跨(stride),0.5\n1004=脚(foot),2.25\n"
                "[unit4]\n152=摄氏度(℃),1\n153=开尔文(K),1\n154=列氏度(°Ré),1\n155=华氏度(℉),1\n"
                "156=兰氏度(°R),1\n157=第六(six),1\n")
        self.own = self.folder / "own.dat"
        self.own.write_bytes(text.encode("gb18030"))

    def test_units_of_a_users_category(self):
        self.assertEqual(self.converted("3", "step", config=self.own),
                         [("1.5", "跨(stride)"), ("6.75", "脚(foot)")])
        self.assertEqual(self.converted("1", "跨", "脚(foot)", config=self.own),
                         [("4.5", "脚(foot)")])
        done = self.run_program("--list", "步伐", config=self.own)
        self.assertEqual(done.stdout.decode(),
                         "category\tsymbol\tname\tfactor\n步伐\tstep\t步(step)\t1\n"
                         "步伐\tstride\t跨(stride)\t0.5\n步伐\tfoot\t脚(foot)\t2.25\n")
        # The shipped file knows none of it.
        self.assertIn("unknown unit 'step'", self.failed("--convert", "3", "step"))

    def test_a_sixth_temperature_unit_has_no_formula(self):
        self.assertIn("no temperature formula",
                      self.failed("--convert", "1", "six", "℃", config=self.own))
        names = [name for _, name in self.converted("0", "℃", config=self.own)]
        self.assertNotIn("第六(six)", names)
        self.assertEqual(len(names), 4)


class ListTest(ConsoleTestCase):
    HEADER = "category\tsymbol\tname\tfactor"

    def test_every_unit_in_columns(self):
        # Expected: a header, then one line per stored unit with its factor text as stored; no
        # line for the twelve empty categories.
        done = self.run_program("--list")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        lines = done.stdout.decode().splitlines()
        self.assertEqual(lines[0], self.HEADER)
        expected = []
        for page in range(1, 33):
            for name, factor in self.units.get(page, []):
                symbol = re.search(r"[(（]((?:[^()（）]|\([^()]*\))*)[)）]\s*$", name)
                expected.append([self.captions[page], symbol.group(1) if symbol else "", name,
                                 factor.strip()])
        self.assertEqual([line.split("\t") for line in lines[1:]], expected)

    def test_one_category_named_four_ways(self):
        expected = self.HEADER + "\n" + "".join(
            f"温度\t{name[name.index('(') + 1:-1]}\t{name}\t{factor}\n"
            for name, factor in self.units[4])
        for name in ("4", "温度", "unit4", "Temperature"):
            with self.subTest(name=name):
                done = self.run_program("--list", name)
                self.assertEqual((done.returncode, done.stdout.decode()), (0, expected))

    def test_english_category_names(self):
        for english, page in (("length", 1), ("mass", 5), ("kinematic-viscosity", 15),
                              ("Dynamic Viscosity", 16), ("luminance", 20), ("storage", 11)):
            with self.subTest(name=english):
                done = self.run_program("--list", english)
                self.assertEqual(done.returncode, 0, done.stderr)
                rows = done.stdout.decode().splitlines()[1:]
                self.assertEqual({row.split("\t")[0] for row in rows}, {self.captions[page]})
                self.assertEqual(len(rows), len(self.units[page]))


class WithoutDisplayTest(ConsoleTestCase):
    def test_no_qt_library_is_loaded(self):
        # The dynamic loader names every library it loads; none of Qt's may be among them.
        for args in (["--convert", "5", "km", "mi"], ["--list"], ["--help"], ["--version"]):
            with self.subTest(args=args):
                done = self.run_program(*args, env={"LD_DEBUG": "libs"})
                self.assertEqual(done.returncode, 0)
                loaded = re.findall(r"calling init: (\S+)", done.stderr.decode())
                self.assertTrue(any("libc.so" in path for path in loaded), loaded)
                self.assertFalse([path for path in loaded if "Qt" in path], loaded)

    def test_help_and_version(self):
        done = self.run_program("--help", config=False)
        self.assertEqual(done.returncode, 0)
        for option in ("--convert", "--list", "--config <FILE>", "--category", "--version"):
            self.assertIn(option, done.stdout.decode())
        done = self.run_program("--version", config=False)
        self.assertRegex(done.stdout.decode(), r"^velmora \d+\.\d+\n$")

    def test_settings_location_is_the_windows(self):
        # State: no --config; XDG_CONFIG_HOME holds the user's own file with a category of its own.
        # Expected: the console finds it as the window would.
        user = self.folder / "xdg/velmora/config.dat"
        user.parent.mkdir(parents=True)
        user.write_bytes("[按钮的命名]\nunit30=我的\n[unit30]\n1452=甲(a1),1\n1453=乙(b1),4\n"
                         .encode("gb18030"))
        # The program in a build folder uses config.dat beside itself while that is writable; a
        # copy of the program alone has none.
        program = self.folder / "bin/velmora"
        program.parent.mkdir()
        shutil.copy(PROGRAM, program)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        environment.update(HOME=str(self.folder), XDG_CONFIG_HOME=str(self.folder / "xdg"))
        done = subprocess.run([str(program), "--convert", "2", "a1", "b1"], env=environment,
                              capture_output=True, timeout=30)
        self.assertEqual((done.returncode, done.stdout.decode()), (0, "8 乙(b1)\n"),
                         done.stderr.decode())


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--shipped", required=True)
    parser.add_argument("--completion", required=True)
    known, rest = parser.parse_known_args()
    PROGRAM = known.program
    SHIPPED = Path(known.shipped)
    COMPLETION = known.completion
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
