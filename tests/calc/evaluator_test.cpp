/*
 * Checks the calculator's expression evaluator through parameterised tables and a few plain tests.
 * Evaluate turns an expression's text into result text, and an empty string means failure.
 * ReduceParentheses and EvaluateFlat are tested as separate steps. EvaluateExplained is checked
 * for the fault it reports, its FaultText, and whether the result was computed or handed back as
 * written. Every table row carries a name that INSTANTIATE_TEST_SUITE_P turns into the test name,
 * so names must stay unique and use only letters, digits and underscores. Further tests read
 * results back into new expressions, switch to a comma-decimal locale, and feed very deep or very
 * long inputs.
 */
#include "calc/evaluator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

#include "text/number_text.h"

namespace velmora {
namespace {

// One row of kCases: the expression given to Evaluate and the exact text expected back.
struct Case {
  const char* name;
  const char* expression;
  const char* result;  // "" for failure
  // Lets GoogleTest print a failing parameter as its quoted expression instead of the struct's raw
  // bytes.
  friend std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << '"' << c.expression << '"';
  }
};

// Empty fixture; TestWithParam supplies GetParam() with the current Case row.
class EvaluateTest : public ::testing::TestWithParam<Case> {};

TEST_P(EvaluateTest, GivesResultText) {
  // The comparison is on exact text, so an expected "" asserts failure. Results such as the
  // degree-factor noise in sin(30) must match character for character.
  EXPECT_EQ(Evaluate(GetParam().expression), GetParam().result);
}

// clang-format off
const Case kCases[] = {
    // Implied products.
    {"DigitBeforeGroup",            "2(3+4)",             "14"},
    {"GroupBeforeGroup",            "(1+2)(3+4)",         "21"},
    {"GroupBeforeDigit",            "(1+2)3",             "9"},
    {"DigitBeforeFunction",         "2sin(30)",           "1.0000000000000597"},
    {"DigitBeforeExpNotExponent",   "2e(1)",              "5.43656365691809"},
    {"ExponentNotationFails",       "2e5",                ""},
    {"PointBeforeEFails",           "1.e5+1",             ""},
    // Normalisation.
    {"UpperCase",                   "SIN(30)",            "0.5000000000000299"},
    {"SpacesRemoved",               "sin( 30 )",          "0.5000000000000299"},
    {"FullWidthDigitsAndPlus",      "２＋３",             "5"},
    {"FullWidthUpperCaseFunction",  "ＳＩＮ（３０）",     "0.5000000000000299"},
    {"IdeographicSpace",            "1\u3000+\u30002",    "3"},
    {"LineBreaksAndTabsRemoved",    "1\r\n+\t2\n",        "3"},
    {"BlanksOnlyFail",              " \n ",               ""},
    {"ControlCharactersRemoved",    "\x01" "2+0",         "2"},
    // Functions; the degree factor is 3.14159265359.
    {"Sine",                        "sin(30)",            "0.5000000000000299"},
    {"CosineOfNinetyNotZero",       "cos(90)",            "-0.00000000000010363359816003225"},
    {"TanOfNinetyFails",            "tan(90)",            ""},
    {"TanOfComputedNinetyFails",    "tan(45+45)",         ""},
    {"TanOfNinetyWrittenOtherwise", "tan(90.0)",          "-9649380295141.232"},
    {"CtgOfZeroFails",              "ctg(0)",             ""},
    {"CtgOfComputedZeroFails",      "ctg(0*-1)",          ""},
    {"Ctg",                         "ctg(45)",            "0.9999999999998963"},
    {"CtgOfZeroWrittenOtherwise",   "ctg(0.0)",           "∞"},
    {"Log",                         "log(100)",           "2"},
    {"Exp",                         "e(0)",               "1"},
    {"LnOfExp",                     "ln(e(1))",           "1"},
    {"FunctionOfFunction",          "sin(cos(0)*30)",     "0.5000000000000299"},
    {"ExpOfNothingFails",           "e()",                ""},
    {"TanOfNothingFails",           "tan()",              ""},
    {"LnOfFailedArgumentFails",     "ln(1/0)",            ""},
    {"SinOfNothingIsZero",          "sin()",              "0"},
    {"CosOfNothingIsOne",           "cos()",              "1"},
    {"SinOfFailedArgumentIsZero",   "sin(1/0)",           "0"},
    // Groups and failures.
    {"EmptyGroupFails",             "()",                 ""},
    {"ProductWithEmptyGroupFails",  "2*()",               ""},
    {"UnclosedGroupFails",          "(1+2",               ""},
    {"UnopenedGroupFails",          "1+2)",               ""},
    {"ClosingBeforeOpeningFails",   ")1+2(",              ""},
    {"DivisionByZeroFails",         "1/0",                ""},
    {"DivisorAtLimitFails",         "1/0.0000001",        ""},
    {"DivisorAboveLimit",           "1/0.000001",         "1000000"},
    {"EmptyFails",                  "",                   ""},
    // Order of operations.
    {"Power",                       "2^3",                "8"},
    {"PowerBeforeProduct",          "2*3^2",              "18"},
    {"ProductTakesNextNumberOnly",  "2*3+4",              "10"},
    {"QuotientsLeftToRight",        "8/4*2",              "4"},
    {"ProductsBeforeSums",          "2-3*4+5",            "-5"},
    {"LeadingMinusAfterPower",      "-2^2",               "-4"},
    {"LeadingPlus",                 "+5",                 "5"},
    {"TrailingOperatorAddsZero",    "1+",                 "1"},
    {"WorkedExample",               "2sin(30)+(1+2)^2",   "10.00000000000006"},
    // Texts without an operator come back as written; computed ones as NumberToText writes them.
    {"PlainNumber",                 "5",                  "5"},
    {"LeadingZerosKept",            "007",                "007"},
    {"GroupedNumberKept",           "(1.50)",             "1.50"},
    {"NegatedNumberComputed",       "-007",               "-7"},
    {"LargeValuePositional",        "10^20",              "100000000000000000000"},
    {"SmallValuePositional",        "10^-20",             "0.00000000000000000001"},
    // Signs right after an operator belong to the operand behind them.
    {"NegativeGroupInProduct",      "2*(1-3)",            "-4"},
    {"NegativeGroupInDifference",   "5-(0-3)",            "8"},
    {"TypedSignAfterProduct",       "2*-3",               "-6"},
    {"SignRun",                     "2*--3",              "6"},
    {"NegativeExponent",            "2^-1",               "0.5"},
    {"NegativeGroupExponent",       "2^(0-1)",            "0.5"},
    {"TypedSignAppliesAfterPower",  "3+-2^2",             "-1"},
    // Chains of powers group from the right.
    {"PowerChain",                  "2^3^2",              "512"},
    {"PowerChainNegativeExponent",  "2^-2^2",             "0.0625"},
    // A negative group or function value raised to a power stays one base.
    {"NegativeGroupSquared",        "(1-3)^2",            "4"},
    {"NegativeGroupSquaredInSum",   "3+(1-3)^2",          "7"},
    {"NegativeFunctionSquared",     "cos(120)^2",         "0.25000000000011946"},
    {"NegatedNegativeGroupSquared", "-(0-2)^2",           "-4"},
    // Infinite and undefined values and their texts read back.
    {"LnOfZero",                    "ln(0)",              "-∞"},
    {"LogOfZero",                   "log(0)",             "-∞"},
    {"LogOfNegative",               "log(0-1)",           "NaN"},
    {"Overflow",                    "e(1000)",            "∞"},
    {"RootOfNegative",              "(0-8)^0.5",          "NaN"},
    {"InfiniteTextReadsBack",       "-∞+1",               "-∞"},
    {"InfiniteTimesZero",           "∞*0",                "NaN"},
    {"InfiniteNegated",             "ln(0)*-1",           "∞"},
    {"UndefinedTextReadsBack",      "NaN+1",              "NaN"},
    {"SineOfInfinite",              "sin(ln(0))",         "NaN"},
    // Text that is no number, operator or call fails instead of reading as 0.
    {"LoneClosingFails",            "2+)+sin(30",         ""},
    {"NameOfPiFails",               "PI*2",               ""},
    {"WordAloneFails",              "abc",                ""},
    {"PercentFails",                "50%",                ""},
    {"PercentAloneFails",           "%",                  ""},
    {"ExponentFormFails",           "1e3",                ""},
    {"NegativeExponentFormFails",   "1e-3",               ""},
    {"ExponentOfCallStillWorks",    "1e(0)",              "1"},
    {"TwoPointsFail",               "1.2.3",              ""},
    {"PointAloneFails",             ".+1",                ""},
    {"WordInsideSineFails",         "sin(pi)",            ""},
    {"WordInsideFailingSumFails",   "sin(1/0+x)",         ""},
    {"UnknownFunctionFails",        "sine(30)",           ""},
    {"CommaFails",                  "1,000+1",            ""},
    {"ValueAfterGroupFails",        "(1+2).5",            ""},
    {"ValueAfterInfiniteFails",     "∞5",                 ""},
    {"UndefinedBeforeDigitFails",   "nan5",               ""},
    {"PiKeyDigits",                 "3.1415926535897932384626433832795*2", "6.283185307179586"},
    {"PointFormsAreNumbers",        "5.+.5",              "5.5"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, EvaluateTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two steps on their own: ReduceParentheses knows no functions, EvaluateFlat no groups.
struct StepCase {
  const char* name;
  // Points at ReduceParentheses or EvaluateFlat, which both take a string_view and return result
  // text, so one test body serves both steps.
  std::string (*step)(std::string_view);
  const char* text;
  const char* result;
  friend std::ostream& operator<<(std::ostream& os, const StepCase& c) {
    return os << '"' << c.text << '"';
  }
};

class EvaluatorStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(EvaluatorStepTest, GivesResultText) {
  // Calls whichever step the row names on its text; an empty expected result again means failure.
  EXPECT_EQ(GetParam().step(GetParam().text), GetParam().result);
}

// clang-format off
const StepCase kStepCases[] = {
    {"ReduceInnermostFirst",      ReduceParentheses, "(1+2)*(3+(4-1))", "18"},
    {"ReduceNestedNumberKept",    ReduceParentheses, "((2.50))",        "2.50"},
    {"ReduceNegativeGroup",       ReduceParentheses, "2*(0-3)",         "-6"},
    {"ReduceKnowsNoFunctions",    ReduceParentheses, "sin(30)",         "sin30"},
    {"ReduceClosingFirstFails",   ReduceParentheses, "1)(2",            ""},
    {"ReduceUnclosedFails",       ReduceParentheses, "(1",              ""},
    {"ReduceLoneClosingAtEnd",    ReduceParentheses, "(2)1)",           "21)"},
    {"FlatPowerBeforeProduct",    EvaluateFlat,      "2*3^2",           "18"},
    {"FlatLeadingMinus",          EvaluateFlat,      "-2^2",            "-4"},
    {"FlatSignAfterOperator",     EvaluateFlat,      "5--3",            "8"},
    {"FlatNumberKept",            EvaluateFlat,      "007",             "007"},
    {"FlatDivisionByZeroFails",   EvaluateFlat,      "1/0",             ""},
    {"FlatEmptyFails",            EvaluateFlat,      "",                ""},
    // The evaluator's own sign for computed values cannot be smuggled in.
    {"FlatIgnoresInternalSign",   EvaluateFlat,      "\x01" "2+0",     "2"},
    {"ReduceIgnoresInternalSign", ReduceParentheses, "(\x01" "2)+0",   "2"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, EvaluatorStepTest, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Why an evaluation failed, and whether a result was computed or handed back as written.
struct ExplainedCase {
  const char* name;
  const char* expression;
  // Expected EvaluationFault, or kNone for rows that succeed.
  EvaluationFault fault;
  const char* reason;  // FaultText
  // True when the result was calculated, false when the written number (or nothing) is handed back
  // unchanged, as for "007" or "".
  bool computed;
  friend std::ostream& operator<<(std::ostream& os, const ExplainedCase& c) {
    return os << '"' << c.expression << '"';
  }
};

class EvaluateExplainedTest : public ::testing::TestWithParam<ExplainedCase> {};

TEST_P(EvaluateExplainedTest, SaysWhyAndWhetherComputed) {
  const ExplainedCase& c = GetParam();
  // One call yields the fault, text, computed flag and numeric value together.
  const Evaluation evaluation = EvaluateExplained(c.expression);
  // For "(1/0)+sin(ln())" the row expects the division fault, the first one met, even though sin
  // absorbs the later missing argument.
  EXPECT_EQ(evaluation.fault, c.fault);
  EXPECT_EQ(FaultText(evaluation), c.reason);
  EXPECT_EQ(evaluation.computed, c.computed);
  // EvaluateExplained must give the same text as Evaluate, so the two entry points cannot drift
  // apart.
  EXPECT_EQ(evaluation.text, Evaluate(c.expression));
  // Any fault forces an empty text, which is the same failure signal that Evaluate gives.
  if (c.fault != EvaluationFault::kNone) {
    EXPECT_EQ(evaluation.text, "");
  }
  // Only a computed text is checked against value; it must read back through TextToNumber to
  // exactly the stored number.
  if (evaluation.computed) {
    EXPECT_EQ(TextToNumber(evaluation.text), evaluation.value);
  }
}

using F = EvaluationFault;
// clang-format off
const ExplainedCase kExplainedCases[] = {
    // Words and signs the evaluator does not know are named as the user wrote them.
    {"UpperCaseWord",            "PI*2",           F::kUnrecognised, "无法识别：PI",    false},
    {"WordAfterImpliedProduct",  "2 Pi",           F::kUnrecognised, "无法识别：Pi",    false},
    {"FullWidthWord",            "ＰＩ＋1",        F::kUnrecognised, "无法识别：ＰＩ",  false},
    {"ExponentForm",             "1e3",            F::kUnrecognised, "无法识别：e3",    false},
    {"TwoPoints",                "1.2.3+1",        F::kUnrecognised, "无法识别：1.2.3", false},
    {"PercentSign",              "50%",            F::kUnrecognised, "无法识别：%",     false},
    {"ChineseWord",              "3+你好*2",       F::kUnrecognised, "无法识别：你好",  false},
    {"UnknownFunction",          "sqrt(4)",        F::kUnrecognised, "无法识别：sqrt",  false},
    // Parentheses.
    {"UnclosedGroup",            "(1+2",           F::kUnbalancedParentheses, "括号不配对", false},
    {"ClosedBeforeOpened",       ")1+2(",          F::kUnbalancedParentheses, "括号不配对", false},
    {"EmptyGroup",               "2+()",           F::kEmptyParentheses,      "括号内为空", false},
    // Arithmetic.
    {"DivisionByZero",           "1/0",            F::kDivisionByZero, "除数为零", false},
    {"DivisionByZeroInGroup",    "2*(3/(1-1))",    F::kDivisionByZero, "除数为零", false},
    {"DivisionByZeroInArgument", "ln(1/0)",        F::kDivisionByZero, "除数为零", false},
    {"TinyDivisor",              "1/0.00000001",   F::kDivisionByZero, "除数为零", false},
    // The first failure is the reason, also when a later one is absorbed by sin.
    {"FirstFailureKept",         "(1/0)+sin(ln())", F::kDivisionByZero, "除数为零", false},
    // Functions, with the value their argument had.
    {"TanOfNinety",              "tan(90)",        F::kUndefinedFunction, "无定义：tan(90)", false},
    {"TanOfComputedNinety",      "tan(45+45)",     F::kUndefinedFunction, "无定义：tan(90)", false},
    {"CtgOfComputedZero",        "CTG(0*-1)",      F::kUndefinedFunction, "无定义：ctg(0)",  false},
    {"LnWithoutArgument",        "ln()",           F::kMissingArgument,   "缺少参数：ln()",  false},
    {"ExpWithoutArgument",       "1+e()",          F::kMissingArgument,   "缺少参数：e()",   false},
    // Results: computed, or the user's own text.
    {"SineAbsorbsFailedArgument", "sin(1/0)",      F::kNone, "", true},
    {"Sum",                      "0.1+0.2",        F::kNone, "", true},
    {"GroupValue",               "(0.1+0.2)",      F::kNone, "", true},
    {"FunctionValue",            "sin(30)",        F::kNone, "", true},
    {"NegativeFunctionValue",    "cos(180)",       F::kNone, "", true},
    {"NumberAsWritten",          "007",            F::kNone, "", false},
    {"NestedNumberAsWritten",    "((2.50))",       F::kNone, "", false},
    {"Empty",                    "",               F::kNone, "", false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, EvaluateExplainedTest, ::testing::ValuesIn(kExplainedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Feeds each result back into a new expression, covering huge, tiny, repeating negative, infinite
// and undefined values.
TEST(Evaluate, ResultsReadBackAsTheSameValue) {
  // A result pasted back (as the memory keys do) must mean the same value, never a function or
  // an operator, and no result is written with an exponent.
  for (const char* expression : {"10^300", "10^-300", "0-2/3", "ln(0)", "e(1000)", "log(0-1)"}) {
    const std::string result = Evaluate(expression);
    // ASSERT ends the test at the first empty result, because the checks below mean nothing on an
    // empty text.
    ASSERT_FALSE(result.empty()) << expression;
    // An 'e' would read back as the e() function or an implied product, not as an exponent, so
    // none may appear; ∞ and NaN contain no lowercase e.
    EXPECT_EQ(result.find('e'), std::string::npos) << expression;
    // Grouping the result and multiplying by 1 must give the same text. For example, ln(0) gives
    // "-∞", and "(-∞)*1" must give "-∞" again.
    EXPECT_EQ(Evaluate("(" + result + ")*1"), result) << expression;
    // An implied product with the grouped result must equal doubling the original expression, so
    // the written digits have to carry the same value.
    EXPECT_EQ(Evaluate("2(" + result + ")"), Evaluate("2*(" + std::string(expression) + ")"))
        << expression;
  }
}

TEST(Evaluate, IgnoresCommaDecimalLocale) {
  // The pointer that setlocale returns can be overwritten by the next call, so the name is copied
  // into a std::string before switching.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // Skips rather than fails where this locale is not installed; de_DE writes the decimal separator
  // as a comma.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  const std::string sum = Evaluate("1.5+1.25");
  const std::string quotient = Evaluate("1/4");
  // Restores the locale before any check, so later tests run under the previous setting.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(sum, "2.75");
  EXPECT_EQ(quotient, "0.25");
}

// Builds count copies of piece; a count of 0 gives an empty string, and reserve sizes the buffer
// once.
std::string Repeat(std::string_view piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// Depth of nesting, in groups or calls, used by the robustness tests below.
constexpr std::size_t kDeep = 100000;

TEST(EvaluateRobustness, DeepNestingNeedsNoStack) {
  EXPECT_EQ(Evaluate(Repeat("(", kDeep) + "1+1" + Repeat(")", kDeep)), "2");
  // -1 doubled 100000 times overflows to -∞, which stays -∞ under further doubling.
  EXPECT_EQ(Evaluate(Repeat("2*(", kDeep) + "0-1" + Repeat(")", kDeep)), "-∞");
  // Sine in degrees shrinks its argument at each level: sin(30)=0.5, then sin(0.5) is about
  // 0.0087, and so on until the value reaches 0.
  EXPECT_EQ(Evaluate(Repeat("sin(", kDeep) + "30" + Repeat(")", kDeep)), "0");
  // e(0)=1, e(1)≈2.718, e(2.718)≈15.15; within a few levels the value overflows to ∞ and stays
  // there.
  EXPECT_EQ(Evaluate(Repeat("e(", kDeep) + "0" + Repeat(")", kDeep)), "∞");
  // ln(1)=0, ln(0)=-∞, ln(-∞) is NaN, and NaN passes through all remaining levels.
  EXPECT_EQ(Evaluate(Repeat("ln((", kDeep) + "1" + Repeat("))", kDeep)), "NaN");
  // The innermost tan() has no argument, and that failure carries out through every enclosing call
  // to an empty result.
  EXPECT_EQ(Evaluate(Repeat("tan(", kDeep) + Repeat(")", kDeep)), "");
}

TEST(EvaluateRobustness, DeepUnclosedCalls) {
  // Counts that match but ")" in front of every "(" fail however deep.
  EXPECT_EQ(Evaluate(Repeat(")", kDeep) + Repeat("sin(", kDeep) + "1"), "");
  EXPECT_EQ(Evaluate(Repeat(")", kDeep) + Repeat("ln(", kDeep) + "1"), "");
  // No numbers or functions at all here, so only the order of the parentheses decides the failure.
  EXPECT_EQ(Evaluate(Repeat(")", kDeep) + Repeat("(", kDeep)), "");
}

// Each input is about 64 KiB; for example, "1+" repeated 32768 times is 65536 characters.
TEST(EvaluateRobustness, PastedSixtyFourKibExpressions) {
  // The trailing "+" adds zero, so 32768 ones sum to 32768.
  EXPECT_EQ(Evaluate(Repeat("1+", 32768)), "32768");
  // Each piece is (1+2)^2-8 = 9-8 = 1, so 6554 pieces give 6554, and the final 0 completes the
  // trailing "+".
  EXPECT_EQ(Evaluate(Repeat("(1+2)^2-8+", 6554) + "0"), "6554");
  // 0.5 doubled 32767 times is 2^32766, far past the largest double, so the product is ∞.
  EXPECT_EQ(Evaluate(Repeat("2*", 32767) + "0.5"), "∞");
  // Powers group from the right: 2^0=1, 2^1=2, 2^2=4, 2^4=16, 2^16=65536; then 2^65536 overflows
  // to ∞, which stays ∞.
  EXPECT_EQ(Evaluate(Repeat("2^", 32767) + "0"), "∞");
  // Each piece cancels to 0, so the sum of 6553 pieces and the final 0 is 0.
  EXPECT_EQ(Evaluate(Repeat("e(1)-e(1)+", 6553) + "0"), "0");
  // A 1 followed by 65535 zeros: 65536 characters with no operator.
  const std::string digits = "1" + Repeat("0", 65535);
  // With no operator the text comes back as written. EXPECT_TRUE reports only the outcome, without
  // printing both 65536-character strings.
  EXPECT_TRUE(Evaluate(digits) == digits);
  // Adding 0 forces computation, and 10^65535 is beyond the double range, giving ∞.
  EXPECT_EQ(Evaluate(digits + "+0"), "∞");
}

}  // namespace
}  // namespace velmora
