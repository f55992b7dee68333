#include "query/value_text.h"

#include <array>
#include <cmath>
#include <string>

#include "calc/evaluator.h"
#include "calc/expression_text.h"
#include "text/number_text.h"

namespace velmora {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits with at most one point and at least one digit, from `i`; returns the end or npos.
std::size_t NumberEnd(std::string_view text, std::size_t i) {
  bool digit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return digit ? i : std::string_view::npos;
}

// A number as a whole: optional sign, digits with at most one point, optional exponent.
bool IsPlainNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  i = NumberEnd(text, i);
  if (i == std::string_view::npos) return false;
  if (i < text.size() && text[i] == 'e') {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == digits) return false;
  }
  return i == text.size();
}

// The length of the calculator's function name with its "(" at `i`, or 0.
std::size_t FunctionAt(std::string_view text, std::size_t i) {
  static constexpr std::array<std::string_view, 7> kNames = {"sin(", "cos(", "tan(", "ctg(",
                                                             "log(", "ln(",  "e("};
  for (const std::string_view name : kNames) {
    if (text.substr(i, name.size()) == name) return name.size();
  }
  return 0;
}

bool IsOperator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

// Operands (numbers, groups, calls, each with signs in front) joined by operators, or written
// side by side after a number or group for the calculator's implied product.
bool WellFormed(std::string_view text) {
  int depth = 0;
  bool want_operand = true;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (want_operand && (c == '+' || c == '-')) {
      ++i;
    } else if (c == '(') {
      ++depth;
      ++i;
      want_operand = true;
    } else if (const std::size_t call = FunctionAt(text, i); call > 0) {
      ++depth;
      i += call;
      want_operand = true;
    } else if (IsDigit(c) || c == '.') {
      i = NumberEnd(text, i);
      if (i == std::string_view::npos) return false;
      // A second point makes no number.
      if (i < text.size() && text[i] == '.') return false;
      want_operand = false;
    } else if (c == ')') {
      if (want_operand || depth == 0) return false;
      --depth;
      ++i;
    } else if (IsOperator(c)) {
      if (want_operand) return false;
      want_operand = true;
      ++i;
    } else {
      return false;
    }
  }
  return !want_operand && depth == 0;
}

// Whether blanks (ASCII or the ideographic space) stand between two digits or points, which the
// evaluator would join into one number: "1 2", "1　2", "１ ２".
bool NumbersSideBySide(std::string_view text) {
  const auto digit_before = [&](std::size_t end) {
    if (end == 0) return false;
    const char c = text[end - 1];
    if (IsDigit(c) || c == '.') return true;
    // Full-width digits (U+FF10 to U+FF19) and point (U+FF0E): EF BC 90-99 / 8E.
    return end >= 3 && text.substr(end - 3, 2) == "\xEF\xBC" &&
           ((static_cast<unsigned char>(c) >= 0x90 && static_cast<unsigned char>(c) <= 0x99) ||
            static_cast<unsigned char>(c) == 0x8E);
  };
  const auto digit_after = [&](std::size_t start) {
    if (start >= text.size()) return false;
    const char c = text[start];
    if (IsDigit(c) || c == '.') return true;
    if (text.substr(start, 2) != "\xEF\xBC" || start + 2 >= text.size()) return false;
    const auto next = static_cast<unsigned char>(text[start + 2]);
    return (next >= 0x90 && next <= 0x99) || next == 0x8E;
  };
  const auto blank_at = [&](std::size_t i) -> std::size_t {
    if (text[i] == ' ' || text[i] == '\t') return 1;
    if (text.substr(i, 3) == "\xE3\x80\x80") return 3;  // ideographic space
    return 0;
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t width = blank_at(i);
    if (width == 0) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && blank_at(i) > 0) i += blank_at(i);
    if (digit_before(start) && digit_after(i)) return true;
  }
  return false;
}

ValueReading Fault(ValueFault fault) {
  return ValueReading{std::nullopt, fault};
}

}  // namespace

ValueReading ReadValueText(std::string_view text) {
  if (NumbersSideBySide(text)) return Fault(ValueFault::kSideBySide);
  const std::string normalised = calc::NormaliseExpression(text);
  if (normalised.empty()) return Fault(ValueFault::kNotANumber);
  double value = 0.0;
  if (IsPlainNumber(normalised)) {
    value = TextToNumber(normalised);
  } else {
    if (!WellFormed(normalised)) return Fault(ValueFault::kNotANumber);
    const std::string result = Evaluate(normalised);
    // A well-formed expression fails only on a divisor of zero (or too close to it to divide by),
    // written or inside a function (tan(90)).
    if (result.empty()) {
      return Fault(normalised.find('/') != std::string::npos ? ValueFault::kDivisionByZero
                                                             : ValueFault::kUndefined);
    }
    if (result == "\xE2\x88\x9E" || result == "-\xE2\x88\x9E")
      return Fault(ValueFault::kOutOfRange);
    if (!IsPlainNumber(result)) return Fault(ValueFault::kUndefined);
    value = TextToNumber(result);
  }
  if (std::isnan(value)) return Fault(ValueFault::kUndefined);
  if (!std::isfinite(value)) return Fault(ValueFault::kOutOfRange);
  return ValueReading{value == 0.0 ? 0.0 : value, ValueFault::kNone};
}

}  // namespace velmora
