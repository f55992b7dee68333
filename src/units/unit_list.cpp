/*
 * Turns unit rows of a category page into settings values, and checks factors typed into the unit
 * manager. CheckTypedFactor trims a typed factor, matches it against the number grammar, reads it
 * and refuses it unless it is a positive finite number. It then keeps the text as typed when short
 * enough, or else asks FactorText for a form that fits kManagerFactorCharacters characters.
 * MakeStoredUnitList numbers the rows from the page's base and writes "name,factor" values, which
 * StoreUnitList hands to ReplaceSection under the page's section.
 */
#include "units/unit_list.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "text/number_text.h"
#include "text/utf8.h"
#include "units/category.h"
#include "units/unit_row.h"

namespace velmora {
namespace {

constexpr std::string_view kFullWidthComma = "，";

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts code points, not bytes: every byte that is not a continuation byte starts a character, so
// a three-byte Chinese character counts 1.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += IsContinuationByte(c) ? 0 : 1;
  return count;
}

// "1.5e-05" -> "1.5e-5", "1.000e+20" -> "1e20": no zeros that carry nothing, no plus sign.
std::string TidyExponentForm(std::string_view text) {
  // Without an 'e', e is npos and the whole text is the mantissa, so a plain decimal is trimmed
  // the same way.
  const std::size_t e = text.find('e');
  std::string mantissa(text.substr(0, e));
  // Zeros are dropped only after a point, as "1500e3" needs its zeros; "1.500e+07" gives the
  // mantissa "1.5".
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  if (e == std::string_view::npos) return mantissa;
  std::string_view exponent = text.substr(e + 1);
  // The sign is noted before it is stripped so that leading exponent zeros can go: "+07" becomes
  // "7" and "-05" becomes "-5", while "00" keeps one digit and becomes "0".
  const bool negative = exponent.starts_with('-');
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.remove_prefix(1);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.remove_prefix(1);
  return mantissa + "e" + (negative ? "-" : "") + std::string(exponent);
}

std::string ExponentForm(double value, std::optional<int> precision) {
  char buffer[64];
  // Without a precision, to_chars gives the shortest digits that read back to the same double;
  // with one, exactly that many digits after the point, rounded.
  const auto [end, error] = precision ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::scientific, *precision)
                                      : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::scientific);
  if (error != std::errc()) return "0";
  // to_chars writes only ASCII, so FactorText may compare the byte size of these forms with a
  // character limit.
  return TidyExponentForm(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

// "6.684587122268445e-12" -> "6684587122268445e-27": the same digits without the point, so a
// number of 16 or 17 digits with a two-digit exponent still fits 20 characters.
std::string WholeMantissaForm(std::string_view exponent_form) {
  const std::size_t e = exponent_form.find('e');
  if (e == std::string_view::npos) return std::string(exponent_form);
  const std::string_view mantissa = exponent_form.substr(0, e);
  const std::size_t point = mantissa.find('.');
  if (point == std::string_view::npos) return std::string(exponent_form);
  const long exponent = std::strtol(std::string(exponent_form.substr(e + 1)).c_str(), nullptr, 10);
  // Moving the point right lowers the exponent by the number of digits it passes: "1.25e-3" has 2
  // digits after the point and becomes "125e-5", the same value.
  const long fraction_digits = static_cast<long>(mantissa.size() - point - 1);
  return std::string(mantissa.substr(0, point)) + std::string(mantissa.substr(point + 1)) + "e" +
         std::to_string(exponent - fraction_digits);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether the text is one number as TextToNumber reads it, with nothing left over: an optional
// sign, digits with at most one point, and an optional exponent with at least one digit.
bool IsWholeNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= text.size() || !IsDigit(text[i])) return false;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  return i == text.size();
}

}  // namespace

// Maps a section name back to its page; the temperature page is skipped, so its section gives
// nullopt like an unknown one.
std::optional<int> EditablePageOfSection(std::string_view section) {
  for (int page = 1; page <= kCategoryCount; ++page) {
    if (page != kTemperaturePage && section == UnitSection(page)) return page;
  }
  return std::nullopt;
}

ManagedUnit ParseManagedUnit(std::string_view value) {
  UnitDef unit = ParseUnitDef(value, kManagerFactorCharacters);
  return ManagedUnit{std::move(unit.name), unit.factor};
}

std::string FactorText(double factor) {
  // NumberToText's form is kept when it fits by characters; infinities and NaN are returned in
  // that form whatever its length.
  std::string text = NumberToText(factor);
  if (CharacterCount(text) <= kManagerFactorCharacters || !std::isfinite(factor)) return text;
  text = ExponentForm(factor, std::nullopt);
  if (text.size() <= kManagerFactorCharacters) return text;
  text = WholeMantissaForm(text);
  // Last come fewer digits, from precision 16 down to 0, each form tried first as is and then
  // without its point. Rounding may change the value, and the text may still be too long after
  // precision 0, so CheckTypedFactor reads the result back.
  for (int precision = 16; text.size() > kManagerFactorCharacters && precision >= 0; --precision) {
    text = ExponentForm(factor, precision);
    if (text.size() > kManagerFactorCharacters) text = WholeMantissaForm(text);
  }
  return text;
}

FactorProblem ProblemOfFactor(double factor) {
  // NaN goes first because it also fails the test for being greater than 0, and infinities of
  // either sign come before the sign check, so -inf is OutOfRange.
  if (std::isnan(factor)) return FactorProblem::NotANumber;
  if (std::isinf(factor)) return FactorProblem::OutOfRange;
  if (!(factor > 0.0)) return FactorProblem::NotPositive;
  return FactorProblem::None;
}

CheckedFactor CheckTypedFactor(std::string_view typed) {
  const std::string_view number = TrimBlanks(typed);
  if (number.empty()) return {FactorProblem::Empty, 0.0, {}};
  // The grammar check comes before reading, so "1.2.3", ".", "1e" and "3 kg" are NotANumber rather
  // than read in part.
  if (!IsWholeNumber(number)) return {FactorProblem::NotANumber, 0.0, {}};
  const double value = TextToNumber(number);
  // A number too small for a double reads as 0, and is refused as such.
  if (const FactorProblem problem = ProblemOfFactor(value); problem != FactorProblem::None) {
    return {problem, value, {}};
  }
  // IsWholeNumber passed only ASCII, so bytes equal characters here; text that fits is stored as
  // typed and trimmed, so "1.50" stays "1.50".
  if (number.size() <= kManagerFactorCharacters)
    return {FactorProblem::None, value, std::string(number)};
  std::string text = FactorText(value);
  // Longer text is accepted only in a form that fits and reads back to the very same double;
  // otherwise the result is TooLong, though it still carries the value read.
  if (CharacterCount(text) > kManagerFactorCharacters || TextToNumber(text) != value) {
    return {FactorProblem::TooLong, value, {}};
  }
  return {FactorProblem::None, value, std::move(text)};
}

StoredUnitList MakeStoredUnitList(int page, std::span<const UnitRowText> rows) {
  StoredUnitList list;
  list.items.reserve(rows.size());
  int key = PageBase(page);
  for (const UnitRowText& row : rows) {
    std::string name;
    name.reserve(row.name.size());
    // ParseUnitDef splits at the first comma, so a comma left in a name would cut it short; each
    // comma becomes kFullWidthComma, and commas_replaced tells the caller.
    for (const char c : row.name) {
      if (c == ',') {
        name += kFullWidthComma;
        list.commas_replaced = true;
      } else {
        name += c;
      }
    }
    // Keys count up from PageBase(page) + 1 in row order, and the factor text goes in unchanged.
    list.items.push_back({std::to_string(++key), name + "," + row.factor});
  }
  return list;
}

StoreResult StoreUnitList(int page, std::span<const UnitRowText> rows) {
  const StoredUnitList list = MakeStoredUnitList(page, rows);
  return StoreResult{ReplaceSection(UnitSection(page), list.items), list.commas_replaced};
}

}  // namespace velmora
