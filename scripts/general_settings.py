"""The general settings as the program declares them: read from the one table in
src/settings/settings.h (kGeneralSettings), so that the configuration tools know every setting the
program knows.

    from general_settings import general_settings
    general_settings()  ->  [(section, key, default text, lowest, highest), ...] in table order
"""

import re
from pathlib import Path

HEADER = Path(__file__).resolve().parent.parent / "src" / "settings" / "settings.h"


def general_settings(header=HEADER):
    text = header.read_text(encoding="utf-8")
    names = dict(re.findall(r'inline constexpr std::string_view (k\w+) = "([^"]*)";', text))
    table = text.split("kGeneralSettings[] = {", 1)[1].split("};", 1)[0]
    rows = []
    for row in re.findall(r"^\s*\{(k\w+),\s*(k\w+),\s*\"([^\"]*)\",(.*)\},\s*$", table, re.M):
        section, key, default, rest = row
        numbers = re.findall(r",\s*(-?\d+),\s*(-?\d+),\s*\"[^\"]*\"\s*$", "," + rest)
        lowest, highest = (int(numbers[0][0]), int(numbers[0][1])) if numbers else (0, 0)
        rows.append((names[section], names[key], default, lowest, highest))
    if not rows:
        raise ValueError(f"no kGeneralSettings table in {header}")
    return rows
