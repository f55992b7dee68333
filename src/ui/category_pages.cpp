/*
 * Builds the unit rows of a category page from the settings section that lists its units: each
 * listed unit gets a copy of the page's template edit and label, and its factor and name go into
 * ConversionState. LoadCategoryPage builds a page only on its first showing (PageBuilt) and
 * refreshes NextRowNumber on every showing. RebuildCategoryPage drops a built page's factors,
 * names and copies, then builds it again from the list.
 */
#include "ui/category_pages.h"

#include <QString>
#include <string>

#include "settings/settings_file.h"
#include "toolkit/toolkit.h"
#include "ui/category_buttons.h"
#include "ui/conversion_state.h"
#include "ui/main_window_design.h"
#include "units/category.h"
#include "units/unit_row.h"

namespace velmora {
namespace {

// The value of the unit under `row` in `section`, empty when the list has ended there.
std::string ReadUnit(const std::string& section, int row) {
  return ReadSetting(section, std::to_string(row), {});
}

// Returns one past the last unit of an unbroken run from base + 1, capped at base +
// kMaxUnitsPerPage + 1. For example, with base 50 and rows 51 to 53 listed, it returns 54.
int CountUnitRows(const std::string& section, int base) {
  int row = base + 1;
  while (row <= base + kMaxUnitsPerPage && !ReadUnit(section, row).empty()) ++row;
  return row;
}

void BuildRows(ConversionState& state, Window* window, int page, const std::string& section) {
  const Control template_edit = FindControl(window, TemplateEditName(page));
  const Control template_label = FindControl(window, TemplateLabelName(page));
  if (!template_edit || !template_label) return;
  const Settings& layout = state.settings;
  const int base = PageBase(page);
  for (int row = base + 1; row <= base + kMaxUnitsPerPage; ++row) {
    const std::string value = ReadUnit(section, row);
    // The first empty entry ends the list, so a unit listed after a gap is never built;
    // CountUnitRows counts the same way.
    if (value.empty()) break;
    const UnitDef unit = ParseUnitDef(value);
    state.FactorTable.Set(row, unit.factor);
    state.RowUnitNames[row] = unit.name;

    // The row's events hand its number to the handlers; the tag finds it by that number.
    const Control edit = CopyControl(template_edit, row);
    SetTag(edit, QString::number(row));
    const Control label = CopyControl(template_label);
    // The place index is zero-based within the page, so the page's first unit takes the first
    // place.
    const RowPlace place =
        PlaceOfRow(row - (base + 1), layout.ColumnSpan, layout.RowSpacing, layout.RowsPerColumn);
    Move(label, place.label_left, place.top);
    SetText(label, QString::fromStdString(unit.name));
    Move(edit, place.edit_left, place.top);
    SetVisible(edit, true);
    SetVisible(label, true);
  }
}

// An empty page tells where units come from instead of showing nothing.
void ShowEmptyPageHint(Window* window, int page) {
  if (page == kTemperaturePage) return;
  // The page counts as empty when no control carries the tag of its first row.
  const bool empty = !FindControlByTag(window, PageBase(page) + 1);
  SetVisible(FindControl(window, EmptyPageHintName(page)), empty);
}

}  // namespace

void LoadCategoryPage(ConversionState& state, Window* window, int page) {
  if (page < 1 || page > kCategoryCount || window == nullptr) return;
  SetCurrentPage(FindControl(window, kPageControlName), page - 1);
  ShowChosenCategory(window, page);

  const std::string section = UnitSection(page);
  // This is recomputed on every load because it describes the page on show, which the rewrite of
  // rows depends on.
  state.NextRowNumber = CountUnitRows(section, PageBase(page));
  if (!state.PageBuilt[page]) {
    BuildRows(state, window, page, section);
    state.PageBuilt[page] = true;
  }
  ShowEmptyPageHint(window, page);
  // The user came to this page to type a value: the first unit row takes the keys at once.
  if (const Control first = FindControlByTag(window, PageBase(page) + 1)) FocusForTyping(first);
}

bool RebuildCategoryPage(ConversionState& state, Window* window, int page) {
  if (page < 1 || page > kCategoryCount || window == nullptr || !state.PageBuilt[page]) {
    return false;
  }
  const int base = PageBase(page);
  bool showed_values = false;
  for (int row = base + 1; row <= base + kMaxUnitsPerPage; ++row) {
    // Whether any row showed a value is read before the copies are deleted. Zeroing every factor
    // keeps a unit that has left the list from keeping its old factor.
    if (const Control edit = FindControlByTag(window, row)) showed_values |= !Text(edit).isEmpty();
    state.FactorTable.Set(row, 0.0);
    state.RowUnitNames.erase(row);
  }
  DeleteCopies(FindControl(window, TemplateEditName(page)));
  DeleteCopies(FindControl(window, TemplateLabelName(page)));
  const std::string section = UnitSection(page);
  BuildRows(state, window, page, section);
  // Only the page on show updates NextRowNumber, the hint and focus; a rebuilt hidden page gets
  // them on its next load.
  if (CurrentPage(FindControl(window, kPageControlName)) == page - 1) {
    state.NextRowNumber = CountUnitRows(section, base);
    ShowEmptyPageHint(window, page);
    if (const Control first = FindControlByTag(window, base + 1)) FocusForTyping(first);
  }
  return showed_values;
}

}  // namespace velmora
