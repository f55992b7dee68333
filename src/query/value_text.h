#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// Why a value text gives no value.
enum class ValueFault {
  kNone,
  kNotANumber,      // neither a number nor a well-formed expression
  kSideBySide,      // two numbers with only blanks between them ("1 2")
  kOutOfRange,      // a number or result beyond what a double holds ("1e400", "2^5000")
  kDivisionByZero,  // "1/0"
  kUndefined,       // no value: a logarithm of zero or of a negative number
};

struct ValueReading {
  std::optional<double> value;
  ValueFault fault = ValueFault::kNone;
};

// The value of a --convert argument: a number ("-40", "1.5e3") or an arithmetic expression that
// the calculator's evaluator computes ("1/3", "2^10", "2(3+4)", "sin(30)"), or why it has none.
// Unlike the calculator, which reads stray letters and operators somehow and joins "1 2" into 12,
// an expression here must be well formed: numbers, + - * / ^, parentheses and the calculator's
// functions (sin cos tan ctg log ln e) with their parenthesis, and two numbers are never one.
ValueReading ReadValueText(std::string_view text);

}  // namespace velmora
