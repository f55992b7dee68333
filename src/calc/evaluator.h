#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Evaluates an arithmetic expression as the calculator's user types it (UTF-8) and returns the text
// of its value, or the empty text when it fails. Knows + - * / ^, parentheses with implied
// multiplication ("2(3)", "(1)(2)", "2sin(30)"), sin, cos, tan and ctg of degrees, log (base 10),
// ln and the exponential e(x). Upper case, full-width forms, blanks and line breaks are normalised
// first. Text that is no number, operator or function call ("pi", "abc", "%", the "e3" of "1e3",
// "1.2.3", a ")" without its "(") fails the whole evaluation instead of reading as 0; "e" is only
// ever the exponential function, never an exponent. A text left without any operator is returned as
// written ("007" gives "007"); a computed value is written by NumberToText: never an exponent, "∞"
// / "-∞" for infinite values and "NaN" for undefined ones (ln of 0 or of a negative number), texts
// that read back as those values. Runs in time linear in the length of the expression and without
// recursion, so any nesting depth is safe.
std::string Evaluate(std::string_view expression);

// Why an evaluation has no value.
enum class EvaluationFault {
  kNone,
  kUnbalancedParentheses,  // a "(" without its ")" or the other way round
  kUnrecognised,           // a piece that is no number, operator or function call
  kEmptyParentheses,       // "()" around nothing, outside a function call
  kDivisionByZero,         // a divisor of at most 1e-07
  kMissingArgument,        // tan, ctg, log, ln or e called without an argument
  kUndefinedFunction,      // tan of 90, ctg of 0
};

struct Evaluation {
  std::string text;  // what Evaluate returns
  // The text is a value the evaluator computed, not the user's own text handed back; `value` is
  // that value.
  bool computed = false;
  double value = 0.0;
  EvaluationFault fault = EvaluationFault::kNone;
  // The piece the fault is about, as the user wrote it for kUnrecognised ("PI"), the call with its
  // argument's value for the function faults ("tan(90)", "ln()").
  std::string detail;
};

// Evaluate, telling also whether the text was computed and, when it failed, why.
Evaluation EvaluateExplained(std::string_view expression);

// The reason of a failed evaluation as the calculator tells its user ("除数为零",
// "无法识别：PI"); empty when nothing failed.
std::string FaultText(const Evaluation& evaluation);

// Evaluates a text without function calls: parenthesised groups from the innermost outwards, then
// EvaluateFlat on what is left. Empty when a group is empty or fails, or a ")" stands in front of
// every remaining "(", or a "(" is never closed.
std::string ReduceParentheses(std::string_view text);

// Evaluates a text without parentheses and function calls: powers, then products and quotients,
// then sums and differences. Empty when a divisor is at most 1e-07 or the text is empty.
std::string EvaluateFlat(std::string_view text);

}  // namespace velmora
