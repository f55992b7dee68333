/*
 * Answers one conversion query against a unit catalogue, with a currency fallback that uses the
 * stored exchange rates. ConvertValue checks the value that was read and turns the category text
 * into a filter. Resolve then looks up each name through Candidates and picks the one category
 * that holds every name, and Answer converts through a base value. When a name is unknown and no
 * category was given, AnswerCurrency reads the names as currencies instead. After construction the
 * engine only reads catalogue_, index_ and rates_.
 */
#include "query/query.h"

#include <algorithm>
#include <cmath>

#include "convert/format_number.h"
#include "convert/temperature.h"
#include "net/currencies.h"
#include "settings/settings_file.h"
#include "units/category.h"

namespace velmora {
namespace {

bool IsTemperature(const CatalogueCategory& category) {
  return category.page == kTemperaturePage;
}

// The temperature scale of a unit of the temperature category: its place among the first five.
std::optional<TemperatureScale> ScaleOf(const CatalogueUnit& unit) {
  // A negative index means the row has no scale. Convertible then reports the unit as not
  // convertible, and Answer reports it as kNoFormula.
  const int index = TemperatureRowIndex(unit.row);
  if (index < 0) return std::nullopt;
  return ScaleOfRow(index);
}

bool GoodFactor(double factor) {
  // Rejects NaN, infinity, zero and negatives. Answer divides by the source's factor, so a zero
  // factor would give infinity and a negative one would flip the sign.
  return std::isfinite(factor) && factor > 0.0;
}

QueryFailure Fail(QueryProblem problem, std::string subject = {}) {
  QueryFailure failure;
  failure.problem = problem;
  failure.subject = std::move(subject);
  return failure;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    // Only ASCII letters change. Every byte of a multibyte UTF-8 character is 0x80 or above, so
    // such characters pass through untouched.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace

std::string QueryAnswer::Line(std::size_t index) const {
  const QueryTarget& target = targets.at(index);
  // at() throws std::out_of_range when index is past the last target.
  return number + " " + source + " = " + target.number + " " + target.name;
}

// index_ is built from catalogue_ after the move, which works because catalogue_ is declared
// before index_ and so is initialised first.
QueryEngine::QueryEngine(std::vector<CatalogueCategory> catalogue, std::optional<StoredRates> rates)
    : catalogue_(std::move(catalogue)), index_(catalogue_), rates_(std::move(rates)) {}

QueryEngine QueryEngine::FromSettings(const SettingsSnapshot& settings) {
  return QueryEngine(ReadUnitCatalogue(settings), LoadStoredRates(settings));
}

std::string QueryEngine::CategoryLabel(std::size_t index) const {
  const CatalogueCategory& category = catalogue_[index];
  if (category.caption.empty()) return UnitSection(category.page);
  // The count includes the category itself, so same > 1 means another category shares the caption.
  // Two "自定义" categories on pages 21 and 22 become "自定义 (21)" and "自定义 (22)".
  const auto same = std::count_if(catalogue_.begin(), catalogue_.end(), [&](const auto& other) {
    return other.caption == category.caption;
  });
  if (same > 1) return category.caption + " (" + std::to_string(category.page) + ")";
  return category.caption;
}

std::optional<std::vector<std::size_t>> QueryEngine::Categories(std::string_view category) const {
  // The empty filter means every category to Candidates. A text that names nothing returns nullopt
  // instead, so callers can tell the two apart.
  if (category.empty()) return Filter{};
  Filter filter = NamedCategories(catalogue_, category);
  if (filter.empty()) return std::nullopt;
  return filter;
}

bool QueryEngine::Convertible(const UnitKey& key) const {
  const CatalogueUnit& unit = UnitOf(key);
  // Temperature units convert by formula, so their factor is never checked.
  if (IsTemperature(catalogue_[key.category])) return ScaleOf(unit).has_value();
  return GoodFactor(unit.factor);
}

QueryUnit QueryEngine::Describe(const UnitKey& key, std::string form) const {
  const CatalogueUnit& unit = UnitOf(key);
  return QueryUnit{std::move(form), unit.name, BareUnitName(unit.name),
                   CategoryLabel(key.category)};
}

std::variant<std::vector<UnitKey>, QueryFailure> QueryEngine::Candidates(
    const Filter& filter, std::string_view name) const {
  const auto allowed = [&](const UnitKey& key) {
    return filter.empty() || std::find(filter.begin(), filter.end(), key.category) != filter.end();
  };
  const auto within = [&](std::vector<UnitKey> keys) {
    std::erase_if(keys, [&](const UnitKey& key) { return !allowed(key); });
    return keys;
  };
  // Exact matches win even when there are several. Choosing among them is left to Resolve, once
  // the shared category is known.
  if (std::vector<UnitKey> exact = within(index_.Exact(name)); !exact.empty()) return exact;
  const std::vector<UnitKey> variant = within(index_.Variant(name));
  // A typed variant answers only where it names one unit; otherwise the user must choose.
  if (variant.size() == 1) return variant;

  QueryFailure failure = Fail(QueryProblem::kUnknownUnit, std::string(name));
  // Records that the search was narrowed by a category, so a message can say the unit was missing
  // from that category only.
  failure.in_category = !filter.empty();
  for (const UnitKey& key : variant)
    failure.did_you_mean.push_back(Describe(key, UnitOf(key).name));
  // Case-blind suggestions are sought only when no variant matched, since variant matches already
  // fill did_you_mean.
  if (variant.empty()) {
    for (NearName& near : index_.CaseBlind(name)) {
      if (allowed(near.key))
        failure.did_you_mean.push_back(Describe(near.key, std::move(near.form)));
    }
  }
  if (failure.did_you_mean.empty()) {
    constexpr std::size_t kCloseMatchLimit = 5;
    // The index is asked for 20 names because the filter may drop some. At most 5 of the allowed
    // ones are kept.
    for (const UnitKey& key : index_.Close(name, kCloseMatchLimit * 4)) {
      if (allowed(key) && failure.close.size() < kCloseMatchLimit) {
        failure.close.push_back(Describe(key, UnitOf(key).name));
      }
    }
  }
  return failure;
}

// One unit per name, all in one category: the category that holds every named unit.
std::variant<std::vector<UnitKey>, QueryFailure> QueryEngine::Resolve(
    const Filter& filter, const std::vector<std::string>& names) const {
  std::vector<std::vector<UnitKey>> candidates;
  for (const std::string& name : names) {
    auto found = Candidates(filter, name);
    // The first name that fails ends the lookup, so later names are not looked up.
    if (auto* failure = std::get_if<QueryFailure>(&found)) return std::move(*failure);
    candidates.push_back(std::get<std::vector<UnitKey>>(std::move(found)));
  }
  const auto in_category = [](const std::vector<UnitKey>& keys, std::size_t category) {
    std::vector<UnitKey> found;
    for (const UnitKey& key : keys) {
      if (key.category == category) found.push_back(key);
    }
    return found;
  };
  const auto named = [&](std::size_t i, const std::vector<UnitKey>& keys) {
    QueryFailure::NamedUnits entry{names[i], {}};
    for (const UnitKey& key : keys) entry.units.push_back(Describe(key, UnitOf(key).name));
    return entry;
  };
  std::vector<std::size_t> common;
  // A category is common when every name has at least one candidate in it. If "m" is only in
  // length and "ft" is in length and another category, common is just length.
  for (std::size_t c = 0; c < catalogue_.size(); ++c) {
    const bool all = std::all_of(candidates.begin(), candidates.end(),
                                 [&](const auto& keys) { return !in_category(keys, c).empty(); });
    if (all) common.push_back(c);
  }
  // No shared category: the failure lists each name with all of its candidates.
  if (common.empty()) {
    QueryFailure failure = Fail(QueryProblem::kDifferentCategories);
    for (std::size_t i = 0; i < names.size(); ++i) failure.names.push_back(named(i, candidates[i]));
    return failure;
  }
  // With several shared categories, only the first name's candidates within those categories are
  // listed, for the user to narrow down.
  if (common.size() > 1) {
    std::vector<UnitKey> shown;
    for (const UnitKey& key : candidates.front()) {
      if (std::find(common.begin(), common.end(), key.category) != common.end()) {
        shown.push_back(key);
      }
    }
    QueryFailure failure = Fail(QueryProblem::kAmbiguousCategory, names.front());
    failure.names.push_back(named(0, shown));
    return failure;
  }
  std::vector<UnitKey> resolved;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // keys is never empty here, because common.front() was chosen only where every name has a
    // candidate. So front() below always has an element.
    const std::vector<UnitKey> keys = in_category(candidates[i], common.front());
    if (keys.size() > 1) {
      QueryFailure failure = Fail(QueryProblem::kAmbiguousUnit, names[i]);
      failure.names.push_back(named(i, keys));
      return failure;
    }
    resolved.push_back(keys.front());
  }
  return resolved;
}

std::variant<UnitKey, QueryFailure> QueryEngine::ResolveUnit(std::string_view name,
                                                             std::string_view category) const {
  const auto filter = Categories(category);
  if (!filter) return Fail(QueryProblem::kUnknownCategory, std::string(category));
  // A single name goes through Resolve, so its ambiguity rules match those of Convert.
  auto resolved = Resolve(*filter, {std::string(name)});
  if (auto* failure = std::get_if<QueryFailure>(&resolved)) return std::move(*failure);
  return std::get<std::vector<UnitKey>>(resolved).front();
}

QueryResult QueryEngine::Answer(double value, const std::vector<UnitKey>& keys) const {
  // Every unit is checked before any conversion, and the first one that does not convert fails the
  // whole answer.
  for (const UnitKey& key : keys) {
    if (Convertible(key)) continue;
    const CatalogueUnit& unit = UnitOf(key);
    const bool temperature = IsTemperature(catalogue_[key.category]);
    QueryFailure failure =
        Fail(temperature ? QueryProblem::kNoFormula : QueryProblem::kNoFactor, unit.name);
    failure.detail = unit.factor_text;
    return failure;
  }
  // keys.front() is the source. ConvertValue rejects an empty name list, and Resolve returns one
  // key per name, so keys is never empty here.
  const UnitKey from = keys.front();
  const CatalogueCategory& category = catalogue_[from.category];
  const CatalogueUnit& source = UnitOf(from);
  QueryAnswer answer;
  answer.page = category.page;
  answer.category = CategoryLabel(from.category);
  answer.value = value;
  answer.number = FormatShortNumber(value);
  answer.source = source.name;
  answer.source_row = source.row;
  std::vector<UnitKey> targets(keys.begin() + 1, keys.end());
  const bool temperature = IsTemperature(category);
  if (targets.empty()) {
    // Every other unit of the category that can be converted, in page order.
    for (std::size_t u = 0; u < category.units.size(); ++u) {
      const UnitKey key{from.category, u};
      if (u == from.unit) continue;
      if (Convertible(key)) {
        targets.push_back(key);
      } else if (!temperature) {
        answer.skipped.push_back(UnitOf(key).name);
      }
    }
  }
  // ScaleOf(source) has a value, because the source passed the Convertible check above.
  if (temperature && BelowAbsoluteZero(*ScaleOf(source), value)) {
    QueryFailure failure = Fail(QueryProblem::kBelowAbsoluteZero, source.name);
    failure.detail = FormatShortNumber(AbsoluteZero(*ScaleOf(source)));
    return failure;
  }
  // A factor is how many of the unit make one base unit. With km at 0.001 and m at 1, 5 km gives a
  // base of 5 / 0.001 = 5000, and 5000 * 1 = 5000 m.
  const double base = temperature ? ToCelsius(*ScaleOf(source), value) : value / source.factor;
  for (const UnitKey& key : targets) {
    const CatalogueUnit& unit = UnitOf(key);
    const double converted = temperature ? FromCelsius(*ScaleOf(unit), base) : base * unit.factor;
    // A non-finite result, such as an overflow, fails the answer and names that target unit.
    if (!std::isfinite(converted)) return Fail(QueryProblem::kResultOutOfRange, unit.name);
    answer.targets.push_back(
        QueryTarget{unit.name, unit.row, converted, FormatShortNumber(converted)});
  }
  return answer;
}

std::optional<QueryResult> QueryEngine::AnswerCurrency(
    double value, const std::vector<std::string>& names) const {
  // The code a name stands for: a code the bank lists ("USD", "usd"), a Chinese name ("美元"),
  // or the label the currency window shows ("美元(USD)").
  const auto code_of = [](std::string_view name) -> std::string {
    if (name.size() == 3) {
      const std::string code = Upper(name);
      // A three-letter name counts as a code when CurrencyName gives back something other than the
      // code itself.
      if (CurrencyName(code) != code) return code;
    }
    if (std::string code = CurrencyCodeNamed(name); !code.empty()) return code;
    const std::size_t open = name.rfind('(');
    // A label has exactly three characters between "(" and the closing ")". It is accepted only
    // when CurrencyName(code) plus the bracketed code rebuilds the name exactly, as with
    // "美元(USD)".
    if (open != std::string_view::npos && name.size() == open + 5 && name.back() == ')') {
      const std::string code = Upper(name.substr(open + 1, 3));
      if (CurrencyName(code) + "(" + code + ")" == name) return code;
    }
    return {};
  };
  std::vector<std::string> codes;
  for (const std::string& name : names) codes.push_back(code_of(name));
  // When the first name is no currency, nullopt lets ConvertValue return the original unit
  // failure.
  if (codes.front().empty()) return std::nullopt;
  if (!rates_) return Fail(QueryProblem::kNoRates, names.front());
  const std::vector<CurrencyRow> rows = CurrencyRows(rates_->rates);
  const auto row_of = [&](const std::string& code) -> const CurrencyRow* {
    for (const CurrencyRow& row : rows) {
      if (row.code == code) return &row;
    }
    return nullptr;
  };
  std::vector<const CurrencyRow*> chosen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A code with no row in the stored rates yields nullptr, the same as a name that is no
    // currency.
    const CurrencyRow* row = codes[i].empty() ? nullptr : row_of(codes[i]);
    if (row == nullptr) {
      if (codes[i].empty()) {
        // Money and a unit: two categories.
        QueryFailure failure = Fail(QueryProblem::kDifferentCategories);
        // chosen is not empty here. The first name has a code, and if that code had no row, the
        // kNoRates return below would already have happened at i = 0.
        const CurrencyRow& money = *chosen.front();
        failure.names.push_back(
            {names.front(),
             {QueryUnit{names.front(), money.label, CurrencyName(money.code), "汇率"}}});
        QueryFailure::NamedUnits other{names[i], {}};
        for (const UnitKey& key : index_.Exact(names[i])) {
          other.units.push_back(Describe(key, UnitOf(key).name));
        }
        failure.names.push_back(std::move(other));
        return failure;
      }
      // A currency the stored rates do not have.
      return Fail(QueryProblem::kNoRates, names[i]);
    }
    chosen.push_back(row);
  }
  QueryAnswer answer;
  answer.currency = true;
  answer.category = "汇率";
  answer.value = value;
  answer.number = FormatShortNumber(value);
  answer.source = chosen.front()->label;
  answer.rates_date = rates_->rates.date;
  std::vector<const CurrencyRow*> targets(chosen.begin() + 1, chosen.end());
  if (targets.empty()) {
    for (const CurrencyRow& row : rows) {
      if (row.code != chosen.front()->code) targets.push_back(&row);
    }
  }
  // Converts through euros. 100 USD at 1.1 per euro is about 90.91 euros, which at 7.8 CNY per
  // euro is about 709.09 CNY.
  const double euros = value / chosen.front()->per_euro;
  for (const CurrencyRow* row : targets) {
    const double converted = euros * row->per_euro;
    if (!std::isfinite(converted)) return Fail(QueryProblem::kResultOutOfRange, row->label);
    // A currency target has no page row, so its row is 0.
    answer.targets.push_back(QueryTarget{row->label, 0, converted, FormatShortNumber(converted)});
  }
  return answer;
}

QueryResult QueryEngine::ConvertValue(const ValueReading& reading, std::string_view value_text,
                                      const std::vector<std::string>& names,
                                      std::string_view category) const {
  // A value that failed to read is reported before any name is looked at, carrying the reader's
  // fault.
  if (!reading.value) {
    QueryFailure failure = Fail(QueryProblem::kBadValue, std::string(value_text));
    failure.value_fault = reading.fault;
    return failure;
  }
  if (names.empty()) return Fail(QueryProblem::kNotAQuery, std::string(value_text));
  const auto filter = Categories(category);
  if (!filter) return Fail(QueryProblem::kUnknownCategory, std::string(category));
  auto resolved = Resolve(*filter, names);
  if (auto* failure = std::get_if<QueryFailure>(&resolved)) {
    // Money is asked for by names no unit has.
    if (category.empty() && failure->problem == QueryProblem::kUnknownUnit) {
      if (auto money = AnswerCurrency(*reading.value, names)) return std::move(*money);
    }
    return std::move(*failure);
  }
  QueryResult result = Answer(*reading.value, std::get<std::vector<UnitKey>>(resolved));
  // Only failures from Answer get the typed value text. Failures from earlier steps carry it in
  // subject where they need it.
  if (auto* failure = std::get_if<QueryFailure>(&result)) failure->value_text = value_text;
  return result;
}

QueryResult QueryEngine::Convert(std::string_view value, const std::vector<std::string>& names,
                                 std::string_view category) const {
  // The value text is read as given, with no full-width folding or unit split off it.
  return ConvertValue(ReadValueText(value), value, names, category);
}

}  // namespace velmora
