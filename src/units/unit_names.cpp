/*
 * Finds which catalogue units and categories a typed name means. The constructor stores every name
 * form of every unit in forms_ and files its index under three keys: the text as given, the
 * normalised text, and that text with ASCII letters in lower case. Exact, Variant and CaseBlind
 * trim the query and turn it into the same kind of key; they map the forms found back to units,
 * each unit once, in catalogue order. Close instead scans all forms, scoring each by bounded edit
 * distance or by a prefix match.
 */
#include "units/unit_names.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

#include "settings/profile_text.h"

namespace velmora {
namespace {

// Only ASCII A to Z change; every other byte passes through, so folding never alters a UTF-8
// sequence.
std::string FoldLatin(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CountCharacters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

// The code points of UTF-8 text, each as its bytes.
std::vector<std::string_view> Characters(std::string_view text) {
  // Each piece runs from a starting byte over the continuation bytes after it, so the pieces
  // compare whole code points.
  std::vector<std::string_view> characters;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = i + 1;
    while (next < text.size() && IsContinuation(text[next])) ++next;
    characters.push_back(text.substr(i, next - i));
    i = next;
  }
  return characters;
}

// Levenshtein distance by characters, given up as soon as it must exceed `bound`; then bound + 1.
std::size_t EditDistance(const std::vector<std::string_view>& x,
                         const std::vector<std::string_view>& y, std::size_t bound) {
  // Only one row of the table is kept: row[j] is the distance between the first i characters of x
  // and the first j of y, and before pass i it still holds pass i-1.
  std::vector<std::size_t> row(y.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= x.size(); ++i) {
    // diagonal carries the old row[j-1], the distance with both prefixes one shorter, which a
    // match or a substitution builds on.
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t smallest = row[0];
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
      smallest = std::min(smallest, row[j]);
    }
    // No later row can hold less than this row's smallest value, so the answer already exceeds
    // bound; "mm" against "nm" gives the rows [0,1,2], [1,1,1] and [2,2,1], and so the distance 1.
    if (smallest > bound) return bound + 1;
  }
  return row[y.size()];
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string NormaliseUnitName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kVariants = {{
      {"\xC2\xB5", "\xCE\xBC"},  // µ micro sign: μ
      {"\xC2\xB0"
       "C",
       "\xE2\x84\x83"},  // °C: ℃
      {"degC", "\xE2\x84\x83"},
      {"\xC2\xB0"
       "F",
       "\xE2\x84\x89"},  // °F: ℉
      {"degF", "\xE2\x84\x89"},
      {"*", "\xC2\xB7"},  // ·
      {".", "\xC2\xB7"},
      {"^2", "2"},
      {"\xC2\xB2", "2"},  // ²
      {"^3", "3"},
  }};
  std::string out;
  out.reserve(name.size());
  std::size_t i = 0;
  // A leading "u" before a letter is the typist's μ: um, ug, uL.
  if (name.size() > 1 && name[0] == 'u' && IsAsciiLetter(name[1])) {
    out += "\xCE\xBC";
    i = 1;
  }
  while (i < name.size()) {
    bool replaced = false;
    // At each position the pairs are tried in table order and the first match wins; its
    // replacement is not scanned again, so "m^3" gives "m3".
    for (const auto& [from, to] : kVariants) {
      if (name.substr(i, from.size()) == from) {
        out += to;
        i += from.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    if (name.substr(i, 2) == "\xC2\xB3") {  // ³
      out += '3';
      i += 2;
      continue;
    }
    // Unmatched input is copied byte by byte, so other multi-byte characters come through whole.
    out += name[i++];
  }
  return out;
}

UnitNameIndex::UnitNameIndex(const std::vector<CatalogueCategory>& catalogue) {
  for (std::size_t c = 0; c < catalogue.size(); ++c) {
    const std::vector<CatalogueUnit>& units = catalogue[c].units;
    for (std::size_t u = 0; u < units.size(); ++u) {
      // Sorting and removing duplicates files each distinct form once per unit, even if
      // UnitNameForms yields the same text twice.
      std::vector<std::string> texts = UnitNameForms(units[u].name);
      std::sort(texts.begin(), texts.end());
      texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
      for (std::string& text : texts) {
        Form form;
        form.key = UnitKey{c, u};
        form.variant = NormaliseUnitName(text);
        form.folded = FoldLatin(form.variant);
        form.characters = CountCharacters(text);
        form.text = std::move(text);
        longest_ = std::max(longest_, form.characters);
        const std::size_t index = forms_.size();
        // Several units may share a form, so each key holds a list of form indexes.
        exact_[form.text].push_back(index);
        variant_[form.variant].push_back(index);
        folded_[form.folded].push_back(index);
        forms_.push_back(std::move(form));
      }
    }
  }
}

std::vector<UnitKey> UnitNameIndex::Keys(const Lookup& lookup, const std::string& wanted) const {
  std::vector<UnitKey> keys;
  const auto found = lookup.find(wanted);
  if (found == lookup.end()) return keys;
  for (const std::size_t index : found->second) {
    const UnitKey key = forms_[index].key;
    // The linear search keeps each unit once and in the order of forms_, which is catalogue order.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  return keys;
}

std::vector<UnitKey> UnitNameIndex::Exact(std::string_view query) const {
  query = TrimBlanks(query);
  if (query.empty()) return {};
  return Keys(exact_, std::string(query));
}

std::vector<UnitKey> UnitNameIndex::Variant(std::string_view query) const {
  query = TrimBlanks(query);
  if (query.empty()) return {};
  return Keys(variant_, NormaliseUnitName(query));
}

std::vector<NearName> UnitNameIndex::CaseBlind(std::string_view query) const {
  query = TrimBlanks(query);
  std::vector<NearName> near;
  if (query.empty()) return near;
  const auto found = folded_.find(FoldLatin(NormaliseUnitName(query)));
  if (found == folded_.end()) return near;
  for (const std::size_t index : found->second) {
    const Form& form = forms_[index];
    const bool known = std::any_of(near.begin(), near.end(),
                                   [&](const NearName& name) { return name.key == form.key; });
    // When one unit has several forms under this key, only the first form's text is reported.
    if (!known) near.push_back(NearName{form.key, form.text});
  }
  return near;
}

std::vector<UnitKey> UnitNameIndex::Close(std::string_view query, std::size_t limit) const {
  const std::string folded = FoldLatin(TrimBlanks(query));
  const std::size_t length = CountCharacters(folded);
  // No stored name is within reach of a query this long: neither a prefix of one nor a few
  // characters away from one.
  if (length == 0 || length > 2 * longest_ + 2) return {};
  const std::vector<std::string_view> wanted = Characters(folded);
  // A few characters wrong, left out or added: one in three, at least one.
  const std::size_t allowed = std::max<std::size_t>(1, length / 3);
  std::vector<std::pair<std::size_t, UnitKey>> found;  // distance, unit
  for (const Form& form : forms_) {
    std::size_t best = std::string::npos;
    const std::string candidate = FoldLatin(form.text);
    const std::size_t gap =
        form.characters > length ? form.characters - length : length - form.characters;
    // The edit distance is never smaller than the length gap, so a gap over the allowance skips
    // the comparison.
    if (gap <= allowed) {
      const std::size_t distance = EditDistance(wanted, Characters(candidate), allowed);
      if (distance <= allowed) best = distance;
    }
    // A prefix match scores the characters still missing, so "kilo" against "kilometre" scores 5
    // though the gap skipped the edit comparison; neither side is normalised here.
    if (length >= 2 && candidate.starts_with(folded)) best = std::min(best, gap);
    if (best == std::string::npos) continue;
    const auto same = std::find_if(found.begin(), found.end(),
                                   [&](const auto& entry) { return entry.second == form.key; });
    if (same == found.end()) {
      found.emplace_back(best, form.key);
    } else {
      // A unit keeps the best score of all its forms.
      same->first = std::min(same->first, best);
    }
  }
  // The sort is stable, so units with equal scores stay in catalogue order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UnitKey> result;
  for (const auto& entry : found) {
    if (result.size() == limit) break;
    result.push_back(entry.second);
  }
  return result;
}

std::string_view EnglishCategoryName(int page) {
  static constexpr std::array<std::string_view, 20> kNames = {
      "length",
      "area",
      "volume",
      "temperature",
      "mass",
      "force",
      "pressure",
      "work",
      "energy",
      "density",
      "storage",
      "acceleration",
      "speed",
      "time",
      "kinematic viscosity",
      "dynamic viscosity",
      "volume flow",
      "mass flow",
      "luminous intensity",
      "luminance",
  };
  // Pages outside 1 to 20 have no English name; they can still be named by number, section or
  // caption.
  if (page < 1 || page > static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<std::size_t>(page - 1)];
}

namespace {

// Case, blanks at the ends and the separators of English names do not count: "Kinematic-Viscosity"
// is "kinematic viscosity".
std::string CategoryKey(std::string_view text) {
  std::string key = FoldLatin(TrimBlanks(text));
  for (char& c : key) {
    // "Dynamic-Viscosity" and "dynamic_viscosity" both become "dynamic viscosity", the form that
    // EnglishCategoryName returns.
    if (c == '-' || c == '_') c = ' ';
  }
  return key;
}

}  // namespace

std::vector<std::size_t> NamedCategories(const std::vector<CatalogueCategory>& catalogue,
                                         std::string_view text) {
  const std::string wanted = CategoryKey(text);
  std::vector<std::size_t> found;
  if (wanted.empty()) return found;
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    const CatalogueCategory& category = catalogue[i];
    const std::string_view english = EnglishCategoryName(category.page);
    // Texts are compared whole after folding, so "5", "unit5" and "UNIT5" name page 5, but "05"
    // does not.
    const bool match = wanted == std::to_string(category.page) ||
                       wanted == "unit" + std::to_string(category.page) ||
                       (!category.caption.empty() && CategoryKey(category.caption) == wanted) ||
                       (!english.empty() && english == wanted);
    if (match) found.push_back(i);
  }
  return found;
}

}  // namespace velmora
