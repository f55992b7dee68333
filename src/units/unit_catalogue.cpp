/*
 * Reads each category's unit list from a settings snapshot and splits unit names into the forms a
 * user may type. LastBracket finds a name's last bracketed part: it first tries NestedLastBracket
 * and falls back to a plain search for the last opener and its closer. UnitNameSymbol,
 * BareUnitName and Symbols all cut the name at the offsets it returns, and UnitNameForms gathers
 * the whole name, the bare name and the symbols, dropping empty ones.
 */
#include "units/unit_catalogue.h"

#include <algorithm>
#include <array>

#include "settings/profile_text.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "units/category.h"
#include "units/unit_row.h"

namespace velmora {
namespace {

// Where the last bracketed part of a name lies: from its opening bracket to just after its
// closing one. Half- and full-width brackets both count.
struct Bracket {
  // Stays npos when no bracket is found; every caller tests it before using the other offsets.
  std::size_t open = std::string_view::npos;
  std::size_t inner = 0;
  std::size_t close = 0;  // the closing bracket
  std::size_t end = 0;    // just after it
};

// A name that ends with a bracket holding brackets of its own ("磅每英尺秒(lb/(ft·s))"): the
// whole of that outer bracket, found by nesting; nothing for any other name.
Bracket NestedLastBracket(std::string_view name) {
  const std::string_view trimmed = TrimBlanks(name);
  const auto ends_with = [&](std::string_view close) { return trimmed.ends_with(close); };
  // Only a name whose trimmed end is a closing bracket can have a nested last bracket; any other
  // name falls to the plain rule.
  if (!ends_with(")") && !ends_with("\xEF\xBC\x89")) return Bracket{};
  int depth = 0;
  std::size_t i = trimmed.size();
  // Walks backward one byte at a time, counting closers up and openers down. For
  // "磅每英尺秒(lb/(ft·s))" the two final ')' bring depth to 2, the '(' before "ft" brings it to 1, and
  // the '(' before "lb" brings it to 0 and stops.
  while (i > 0) {
    --i;
    if (trimmed[i] == ')' || trimmed.substr(i, 3) == "\xEF\xBC\x89") {
      ++depth;
    } else if (trimmed[i] == '(' || trimmed.substr(i, 3) == "\xEF\xBC\x88") {
      if (--depth == 0) break;
    }
  }
  // More closers than openers leaves depth above zero, and the plain rule decides.
  if (depth != 0) return Bracket{};
  // Offsets found in the trimmed view are moved back into `name`, which the callers slice.
  const std::size_t offset = static_cast<std::size_t>(trimmed.data() - name.data());
  const std::size_t open = offset + i;
  const std::size_t inner = open + (name[open] == '(' ? 1 : 3);
  const std::size_t end = offset + trimmed.size();
  const std::size_t close = end - (name[end - 1] == ')' ? 1 : 3);
  // Inner text with no ASCII bracket, as in "千米(km)", is not nested.
  if (close <= inner ||
      name.substr(inner, close - inner).find_first_of("()") == std::string_view::npos) {
    return Bracket{};  // no nesting: the usual rule below decides
  }
  return Bracket{open, inner, close, end};
}

Bracket LastBracket(std::string_view name) {
  if (const Bracket nested = NestedLastBracket(name); nested.open != std::string_view::npos) {
    return nested;
  }
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kBrackets = {{
      {"(", ")"}, {"\xEF\xBC\x88", "\xEF\xBC\x89"},  // （ ）
  }};
  Bracket best;
  // For each kind of bracket, takes its last opener and the first closer after it; the kind whose
  // opener lies later wins.
  for (const auto& [open, close] : kBrackets) {
    const std::size_t start = name.rfind(open);
    if (start == std::string_view::npos) continue;
    const std::size_t inner = start + open.size();
    const std::size_t end = name.find(close, inner);
    if (end == std::string_view::npos) continue;
    if (best.open == std::string_view::npos || start > best.open) {
      best = Bracket{start, inner, end, end + close.size()};
    }
  }
  return best;
}

// The symbols of a name: the bracket's text and its parts between ASCII or full-width commas.
std::vector<std::string_view> Symbols(std::string_view name) {
  std::vector<std::string_view> symbols;
  const Bracket bracket = LastBracket(name);
  if (bracket.open == std::string_view::npos) return symbols;
  const std::string_view inner = name.substr(bracket.inner, bracket.close - bracket.inner);
  // The whole bracket text comes first, so "at，kgf/cm2" gives itself, then "at", then "kgf/cm2".
  if (!TrimBlanks(inner).empty()) symbols.push_back(TrimBlanks(inner));
  std::size_t from = 0;
  while (from <= inner.size()) {
    const std::size_t ascii = inner.find(',', from);
    const std::size_t wide = inner.find("\xEF\xBC\x8C", from);  // ，
    const std::size_t stop = std::min(ascii, wide);
    const std::string_view part = TrimBlanks(
        inner.substr(from, stop == std::string_view::npos ? inner.size() - from : stop - from));
    // The final part is added only when a comma came before it, since otherwise it would repeat
    // the whole text.
    if (stop == std::string_view::npos) {
      if (from > 0 && !part.empty()) symbols.push_back(part);
      break;
    }
    if (!part.empty()) symbols.push_back(part);
    // Steps past one byte for an ASCII comma or three for a full-width one.
    from = stop + (stop == ascii ? 1 : 3);
  }
  return symbols;
}

}  // namespace

std::string UnitNameSymbol(std::string_view name) {
  const Bracket bracket = LastBracket(name);
  if (bracket.open == std::string_view::npos) return {};
  return std::string(TrimBlanks(name.substr(bracket.inner, bracket.close - bracket.inner)));
}

std::vector<std::string> UnitNameForms(std::string_view name) {
  std::vector<std::string> forms;
  forms.emplace_back(TrimBlanks(name));
  forms.push_back(BareUnitName(name));
  for (const std::string_view symbol : Symbols(name)) forms.emplace_back(symbol);
  // Empty forms are dropped but duplicates stay: "千米" gives "千米" twice, as whole and bare name.
  std::erase_if(forms, [](const std::string& form) { return form.empty(); });
  return forms;
}

std::vector<CatalogueCategory> ReadUnitCatalogue(const SettingsSnapshot& settings) {
  std::vector<CatalogueCategory> categories;
  categories.reserve(kCategoryCount);
  for (int page = 1; page <= kCategoryCount; ++page) {
    CatalogueCategory category;
    category.page = page;
    category.caption = settings.Read(kButtonNamesSection, CategoryButtonName(page), {});
    const std::string section = UnitSection(page);
    const int base = PageBase(page);
    // Reading stops at the first empty value, so a gap hides every row after it.
    for (int row = base + 1; row <= base + kMaxUnitsPerPage; ++row) {
      const std::string value = settings.Read(section, std::to_string(row), {});
      if (value.empty()) break;
      UnitDef unit = ParseUnitDef(value);
      category.units.push_back(
          CatalogueUnit{row, std::move(unit.name), unit.factor, std::move(unit.factor_text)});
    }
    categories.push_back(std::move(category));
  }
  return categories;
}

std::string BareUnitName(std::string_view name) {
  const Bracket bracket = LastBracket(name);
  if (bracket.open == std::string_view::npos) return std::string(TrimBlanks(name));
  std::string bare(TrimBlanks(name.substr(0, bracket.open)));
  // Text after the bracket is kept, joined by one space: "a(b) c" gives "a c".
  const std::string_view after = TrimBlanks(name.substr(bracket.end));
  if (!after.empty()) bare.append(" ").append(after);
  return std::string(TrimBlanks(bare));
}

}  // namespace velmora
