#pragma once

#include <QString>

#include "toolkit/toolkit.h"

namespace velmora {

struct ConversionState;

// Registers the finder's handlers, the unit rows' menu commands and the main window's keys:
// Ctrl+F, the menu item "&F.查找" or a typed letter outside the rows opens the finder; Up / Down
// and Enter in it choose and jump, Escape closes it. In a row, Up / Down move between rows and
// Escape clears the page; Ctrl+PageUp / PageDown switch categories; Ctrl+Shift+C copies the focused
// row's value and unit. The finder's index is built from the settings file the first time it is
// opened.
// A question typed into the finder ("5 km to mi", "５ｋｍ 换算成 英尺") is answered in its first
// lines, above the unit matches; Enter on such a line opens the category, puts the value into the
// source row and chooses the target row.
void AddFindHandlers(HandlerTable& table, ConversionState& state);

// Opens the finder with `query` in its box, as typed there (--find QUERY).
void ShowQueryInFinder(Window* window, const QString& query);

}  // namespace velmora
