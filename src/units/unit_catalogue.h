#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class SettingsSnapshot;

// One unit of a category list as the pages read it.
struct CatalogueUnit {
  int row = 0;       // its row number, PageBase + 1 upward
  std::string name;  // as stored, e.g. "千米(km)"
  double factor = 0.0;
  std::string factor_text;  // the factor as stored, blanks trimmed
};

// One category page: its number, its button's caption and its units in page order.
struct CatalogueCategory {
  int page = 0;
  std::string caption;
  std::vector<CatalogueUnit> units;
};

// All 32 categories of a settings file, each list read as its page reads it: from PageBase + 1
// up to the first empty item, at most 49 units.
std::vector<CatalogueCategory> ReadUnitCatalogue(const SettingsSnapshot& settings);

// The names a user may give a unit: its whole name, its name without the bracket ("千米" for
// "千米(km)") and its symbols (the text in its name's last pair of brackets, and the parts of that
// text between commas: "at，kgf/cm2" gives "at" and "kgf/cm2"), blanks around each trimmed.
std::vector<std::string> UnitNameForms(std::string_view name);

// The text in a name's last pair of brackets, blanks trimmed ("lb/(ft·s)" for
// "磅每英尺秒(lb/(ft·s))"); empty when there is none.
std::string UnitNameSymbol(std::string_view name);

// The name without its last bracketed part, blanks trimmed; the whole name when it has none.
std::string BareUnitName(std::string_view name);

}  // namespace velmora
