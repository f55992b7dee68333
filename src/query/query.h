#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/exchange_rate_store.h"
#include "query/value_text.h"
#include "units/unit_catalogue.h"
#include "units/unit_names.h"

namespace velmora {

class SettingsSnapshot;

// One unit a query converts into, with its result.
struct QueryTarget {
  std::string name;  // as stored ("英里(mi)"), or a currency's label ("美元(USD)")
  int row = 0;       // the unit's row number on its page; 0 for a currency
  double value = 0.0;
  std::string number;  // the value as the converter's answers write it: at most 15 significant
                       // digits, exponent form below 1e-4 and from 1e15
};

// What a query asked and its answer.
struct QueryAnswer {
  bool currency = false;  // an amount of money, converted with the stored exchange rates
  int page = 0;           // the category's page (1 to 32); 0 for a currency
  std::string category;   // the category's caption (or "汇率" for a currency)
  double value = 0.0;     // the value as read
  std::string number;     // the value, written as the targets' numbers are
  std::string source;     // the source unit's name as stored, or the currency's label
  int source_row = 0;     // its row number on its page; 0 for a currency
  std::vector<QueryTarget> targets;
  std::string rates_date;  // a currency answer: the date of the rates ("2026-12-10")
  // Units of the category left out for a factor that does not convert (their names as stored).
  std::vector<std::string> skipped;

  // "5 千米(km) = 3.10685596118667 英里(mi)" for the target at `index`.
  std::string Line(std::size_t index) const;
};

// A unit named in a failure: what it is called, where it lives.
struct QueryUnit {
  std::string form;      // the form of its name that matched the text asked ("mg")
  std::string name;      // its whole name as stored ("毫克(mg)")
  std::string bare;      // its name without the bracket ("毫克")
  std::string category;  // its category's label ("质量", "自定义 (21)")
};

enum class QueryProblem {
  kNotAQuery,            // nothing that looks like VALUE UNIT: no number first, or no unit
  kBadValue,             // `value_fault` says why
  kUnknownCategory,      // the category given names none
  kUnknownUnit,          // `did_you_mean` and `close` may hold candidates
  kDifferentCategories,  // `names` holds each name with its units
  kAmbiguousCategory,    // the units are in several categories: `names` holds the first
  kAmbiguousUnit,        // one name, several units of the category: `names` holds them
  kNoFormula,            // a temperature unit past the five with formulas
  kNoFactor,             // a unit whose factor does not convert; `detail` is the factor text
  kBelowAbsoluteZero,    // `detail` is absolute zero in the source's scale
  kResultOutOfRange,     // the result in `subject` does not fit a double
  kNoRates,              // a currency asked, and no exchange rates are stored
};

struct QueryFailure {
  QueryProblem problem = QueryProblem::kNotAQuery;
  ValueFault value_fault = ValueFault::kNone;
  std::string subject;                  // the value or unit name at fault, as typed
  std::string value_text;               // the value as typed, where the failure concerns it
  bool in_category = false;             // the unit was looked for in the category given only
  std::vector<QueryUnit> did_you_mean;  // the name in another case, or a variant naming several
  std::vector<QueryUnit> close;         // names close to it
  struct NamedUnits {
    std::string name;  // as typed
    std::vector<QueryUnit> units;
  };
  std::vector<NamedUnits> names;
  std::string detail;
};

using QueryResult = std::variant<QueryAnswer, QueryFailure>;

// The query language: "5 km to mi", "5km", "５ｋｍ 换算成 英尺", "2(3+4) m in ft", "100 ℃",
// "100 USD to CNY", "100 美元 换算成 人民币 =?". A value (a number or an arithmetic expression,
// also glued to a unit: "5e3m" is 5000 m), a unit, optionally a connector (to, in, →, ->, =,
// 换算成, 转换为, 换成) where a unit follows it, and units to convert into; none means every
// other unit of the category. Units are named as the command line names them; names with blanks
// in quotes, or as they stand when the words together name a unit. Answers use the exact factors
// of the settings file the engine was made from, and for currencies the exchange rates stored in
// it; nothing is ever fetched.
class QueryEngine {
 public:
  QueryEngine(std::vector<CatalogueCategory> catalogue, std::optional<StoredRates> rates);
  // The units and stored rates of a settings file.
  static QueryEngine FromSettings(const SettingsSnapshot& settings);

  // A query as one text (a line of --batch, the find box, a desktop search).
  QueryResult Ask(std::string_view text, std::string_view category = {}) const;
  // A query already split into words (the words of a command line, which may hold blanks).
  QueryResult AskWords(std::vector<std::string> words, std::string_view category = {}) const;
  // VALUE in the unit `names[0]`, into each further name or every other unit: no connectors,
  // no glued numbers (--convert).
  QueryResult Convert(std::string_view value, const std::vector<std::string>& names,
                      std::string_view category = {}) const;

  // Whether a text looks like a query at all (a value, then something): cheap, for the places
  // that must answer "nothing" fast.
  static bool LooksLikeQuery(std::string_view text);

  const std::vector<CatalogueCategory>& catalogue() const { return catalogue_; }
  const UnitNameIndex& index() const { return index_; }
  // How a category is named in answers and messages: its caption, with its page when another
  // category has the same caption ("自定义 (21)"), or its section when it has none.
  std::string CategoryLabel(std::size_t category) const;
  // The categories a category argument names (number, section, caption, English name); an
  // empty text names all. Nothing when the text names none.
  std::optional<std::vector<std::size_t>> Categories(std::string_view category) const;
  // The one unit `name` stands for (as Convert resolves names), or why there is none.
  std::variant<UnitKey, QueryFailure> ResolveUnit(std::string_view name,
                                                  std::string_view category = {}) const;
  // Whether a unit converts: a temperature unit with a formula, or a finite factor above 0.
  bool Convertible(const UnitKey& key) const;

 private:
  using Filter = std::vector<std::size_t>;  // category indexes; empty: all
  std::variant<std::vector<UnitKey>, QueryFailure> Candidates(const Filter& filter,
                                                              std::string_view name) const;
  std::variant<std::vector<UnitKey>, QueryFailure> Resolve(
      const Filter& filter, const std::vector<std::string>& names) const;
  QueryResult Answer(double value, const std::vector<UnitKey>& keys) const;
  std::optional<QueryResult> AnswerCurrency(double value,
                                            const std::vector<std::string>& names) const;
  QueryResult ConvertValue(const ValueReading& value, std::string_view value_text,
                           const std::vector<std::string>& names, std::string_view category) const;
  QueryUnit Describe(const UnitKey& key, std::string form) const;
  const CatalogueUnit& UnitOf(const UnitKey& key) const {
    return catalogue_[key.category].units[key.unit];
  }

  std::vector<CatalogueCategory> catalogue_;
  UnitNameIndex index_;
  std::optional<StoredRates> rates_;
};

}  // namespace velmora
