#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "units/unit_catalogue.h"

namespace velmora {

// Where a unit lies in a catalogue: its category's index and its own within that category.
struct UnitKey {
  std::size_t category = 0;
  std::size_t unit = 0;
  friend bool operator==(const UnitKey&, const UnitKey&) = default;
};

// A unit named in another way than asked, with the form of its name that matched.
struct NearName {
  UnitKey key;
  std::string form;
};

// The variants people type for characters of stored names, so that the typed form finds the
// stored one: µ (U+00B5) and a leading "u" before a letter for μ, "°C"/"degC" for ℃, "°F"/"degF"
// for ℉, "*" and "." for ·, "^2"/"²" for 2 and "^3"/"³" for 3. The case of letters never changes.
std::string NormaliseUnitName(std::string_view name);

// Every name a user may give each unit of a catalogue — its whole name, its name without the
// bracket and its symbols (the bracket's text and its parts between commas) — indexed once, so
// that each lookup takes time linear in the length of the name asked for.
class UnitNameIndex {
 public:
  explicit UnitNameIndex(const std::vector<CatalogueCategory>& catalogue);

  // The units that `query` names exactly as typed (blanks around it aside), in catalogue order.
  std::vector<UnitKey> Exact(std::string_view query) const;
  // The units it names once both it and the stored names are normalised (NormaliseUnitName).
  std::vector<UnitKey> Variant(std::string_view query) const;
  // The units it names only when the case of Latin letters is ignored as well, with the form of
  // the name that matched: a symbol differing only in case is another unit (Mg is not mg), so
  // these are suggestions, never answers.
  std::vector<NearName> CaseBlind(std::string_view query) const;
  // At most `limit` units whose names start with `query` or differ from it in a few characters,
  // closest first. Names far longer or shorter than the query are never compared, so a query of
  // any length is answered quickly.
  std::vector<UnitKey> Close(std::string_view query, std::size_t limit) const;

 private:
  struct Form {
    UnitKey key;
    std::string text;
    std::string variant;  // normalised
    std::string folded;   // normalised, Latin letters in lower case
    std::size_t characters = 0;
  };
  using Lookup = std::unordered_map<std::string, std::vector<std::size_t>>;  // text to forms
  std::vector<UnitKey> Keys(const Lookup& lookup, const std::string& wanted) const;

  std::vector<Form> forms_;
  Lookup exact_, variant_, folded_;
  std::size_t longest_ = 0;  // in characters
};

// The English name of one of the twenty fixed categories ("length", "mass", "kinematic
// viscosity"), or empty for pages without one.
std::string_view EnglishCategoryName(int page);

// The indexes of the categories a category argument names: its page number, its section
// ("unit5"), its button's caption or its English name, the last two regardless of the case of
// Latin letters ("Mass", "dynamic-viscosity"). Several categories may share a caption.
std::vector<std::size_t> NamedCategories(const std::vector<CatalogueCategory>& catalogue,
                                         std::string_view text);

}  // namespace velmora
