/*
 * Tests QueryEngine against the shipped unit catalogue and a fixed set of stored rates. A single
 * engine is built on first use and shared by all tests. Table-driven tests check, for each query
 * text, either the source unit's stored name, the first target's name and number and the number of
 * targets, or the failure's problem and subject. Other tests cover the candidates a failure
 * carries, answers without stored rates, the answer line with its page and row positions, the
 * cheap LooksLikeQuery check, and hostile input.
 */
#include "query/query.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "settings/settings_file.h"

namespace velmora {
namespace {

// The rates are units per euro: a conversion divides by the source rate and multiplies by the
// target rate. For example, 100 USD to CNY is 100 / 1.05 × 7.6 = 723.809523809524, and 1 EUR to
// JPY is 160.
QueryEngine ShippedEngine() {
  StoredRates rates;
  rates.rates.date = "2026-12-10";
  rates.rates.rates = {{"USD", 1.05}, {"CNY", 7.6}, {"JPY", 160}, {"GBP", 0.84}};
  // The catalogue comes from the shipped config, so the expected unit names, categories, pages and
  // rows all follow that file.
  return QueryEngine(ReadUnitCatalogue(SettingsSnapshot(VELMORA_SHIPPED_CONFIG)), rates);
}

// A function-local static, built once on first call and shared by every test; since Ask is called
// on a const engine, one query cannot affect the next.
const QueryEngine& Engine() {
  static const QueryEngine engine = ShippedEngine();
  return engine;
}

// The number is compared as text, so the digits and exponent form the engine prints are part of
// the expectation, for example "2.8349523125e-05".
struct AnswerCase {
  const char* name;
  const char* query;
  const char* source;        // the source unit's name as stored
  const char* first_target;  // the first target's name as stored
  const char* first_number;  // its number
  std::size_t targets;       // how many targets
  // Lets gtest print a case by its name.
  friend std::ostream& operator<<(std::ostream& os, const AnswerCase& c) { return os << c.name; }
};

// clang-format off
const AnswerCase kAnswers[] = {
  {"plain",             "5 km to mi",             "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"glued",             "5km to mi",              "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"glued_exponent",    "5e3m km",                "米(m)",     "千米(km)",   "5",                1},
  {"no_connector",      "5 km mi",                "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"in",                "5 km in mi",             "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"arrow",             "5 km → mi",              "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"ascii_arrow",       "5 km -> mi",             "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"equals",            "5 km = mi",              "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"chinese",           "5 千米 换算成 英里",     "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"chinese_glued",     "5千米转换为英里",        "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"chinese_short",     "5 千米 换成 英里",       "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"full_width",        "５ｋｍ　ｔｏ　ｍｉ",     "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"question_mark",     "5 km to mi?",            "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"equals_question",   "5 km to mi =?",          "千米(km)",  "英里(mi)",   "3.10685596118667", 1},
  {"expression",        "2(3+4) m to cm",         "米(m)",     "厘米(cm)",   "1400",             1},
  {"inch_last",         "5 ft in",                "英尺(ft)",  "英寸(in)",   "60",               1},
  {"in_then_connector", "12 in in ft",            "英寸(in)",  "英尺(ft)",   "1",                1},
  {"every_other",       "5 km",                   "千米(km)",  "米(m)",      "5000",             25},
  {"several_targets",   "1 mi to m ft",           "英里(mi)",  "米(m)",      "1609.344",         2},
  {"temperature",       "100 ℃ to ℉",             "摄氏度(℃)", "华氏度(℉)",  "212",              1},
  {"variant",           "1 N*m to J",             "牛米(N·m)", "焦(J)",      "1",                1},
  {"quoted_blank",      "1 '短吨力(2000 lbf)' to N", "短吨力(2000 lbf)", "牛(N)", "8896.443230521", 1},
  {"words_with_blank",  "1 短吨力(2000 lbf) to N", "短吨力(2000 lbf)", "牛(N)", "8896.443230521", 1},
  {"bare_name",         "1 美制液盎司 to mL",     "美制液盎司(fl oz)", "毫升(mL)", "29.5735295625", 1},
  {"each_word_a_unit",  "1 oz t",                 "盎司(oz)",  "吨(t)",      "2.8349523125e-05", 1},
  {"quoted_symbol",     "1 'oz t' g",             "金衡盎司(oz t)", "克(g)", "31.1034768",      1},
  {"money_codes",       "100 USD to CNY",         "美元(USD)", "人民币(CNY)", "723.809523809524", 1},
  {"money_chinese",     "100 美元 换算成 人民币", "美元(USD)", "人民币(CNY)", "723.809523809524", 1},
  {"money_euro",        "1 EUR to JPY",           "欧元(EUR)", "日元(JPY)",  "160",              1},
};
// clang-format on

class QueryAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// If the result is a failure, the message reports its problem as an integer and its subject. gtest
// builds that message only when the assertion fails, so std::get<QueryFailure> runs only when a
// failure is what the result holds.
TEST_P(QueryAnswerTest, AnswersTheQuestion) {
  const AnswerCase& c = GetParam();
  const QueryResult result = Engine().Ask(c.query);
  ASSERT_TRUE(std::holds_alternative<QueryAnswer>(result))
      << "problem " << static_cast<int>(std::get<QueryFailure>(result).problem) << " about '"
      << std::get<QueryFailure>(result).subject << "'";
  const QueryAnswer& answer = std::get<QueryAnswer>(result);
  EXPECT_EQ(answer.source, c.source);
  // ASSERT on the count so front() below is never called on an empty target list.
  ASSERT_EQ(answer.targets.size(), c.targets);
  EXPECT_EQ(answer.targets.front().name, c.first_target);
  EXPECT_EQ(answer.targets.front().number, c.first_number);
}

INSTANTIATE_TEST_SUITE_P(Queries, QueryAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// The subject is the part of the query the failure is about; it is empty where no single part is
// at fault, as with two categories.
struct FailureCase {
  const char* name;
  const char* query;
  QueryProblem problem;
  const char* subject;
  friend std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }
};

// clang-format off
const FailureCase kFailures[] = {
  {"words_only",          "hello world",     QueryProblem::kNotAQuery,           "hello"},
  {"unit_first",          "km 5",            QueryProblem::kNotAQuery,           "km"},
  {"number_alone",        "5",               QueryProblem::kNotAQuery,           "5"},
  {"empty",               "   ",             QueryProblem::kNotAQuery,           ""},
  {"side_by_side",        "1 2 m",           QueryProblem::kBadValue,            "1 2"},
  {"division_by_zero",    "1/0 m",           QueryProblem::kBadValue,            "1/0"},
  {"case_is_kept",        "1 Mg to kg",      QueryProblem::kUnknownUnit,         "Mg"},
  {"unknown",             "5 km to zz",      QueryProblem::kUnknownUnit,         "zz"},
  {"two_categories",      "5 km to kg",      QueryProblem::kDifferentCategories, ""},
  {"ambiguous_category",  "1 J to kJ",       QueryProblem::kAmbiguousCategory,   "J"},
  {"ambiguous_unit",      "1 gal to L",      QueryProblem::kAmbiguousUnit,       "gal"},
  {"below_zero",          "-300 ℃ to K",     QueryProblem::kBelowAbsoluteZero,   "摄氏度(℃)"},
  {"money_and_unit",      "100 USD to km",   QueryProblem::kDifferentCategories, ""},
  {"money_not_stored",    "100 CHF to USD",  QueryProblem::kNoRates,             "CHF"},
  {"unclosed_quote",      "1 'km to m",      QueryProblem::kNotAQuery,           "1 'km to m"},
};
// clang-format on

class QueryFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The problem and the subject must both match; a mismatch in either fails the case.
TEST_P(QueryFailureTest, SaysWhatIsWrong) {
  const FailureCase& c = GetParam();
  const QueryResult result = Engine().Ask(c.query);
  ASSERT_TRUE(std::holds_alternative<QueryFailure>(result));
  const QueryFailure& failure = std::get<QueryFailure>(result);
  EXPECT_EQ(failure.problem, c.problem);
  EXPECT_EQ(failure.subject, c.subject);
}

INSTANTIATE_TEST_SUITE_P(Queries, QueryFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// "Mg" is unknown because case is kept, but it carries exactly one did-you-mean candidate,
// lower-case mg in the mass category. "kmm" gets a non-empty list of close matches. "5 km to kg"
// lists two names, the second of which is in mass.
TEST(QueryTest, AFailureCarriesItsCandidates) {
  const auto mg = std::get<QueryFailure>(Engine().Ask("1 Mg to kg"));
  ASSERT_EQ(mg.did_you_mean.size(), 1u);
  EXPECT_EQ(mg.did_you_mean[0].form, "mg");
  EXPECT_EQ(mg.did_you_mean[0].category, "质量");
  const auto kmm = std::get<QueryFailure>(Engine().Ask("1 kmm"));
  EXPECT_FALSE(kmm.close.empty());
  const auto mixed = std::get<QueryFailure>(Engine().Ask("5 km to kg"));
  ASSERT_EQ(mixed.names.size(), 2u);
  EXPECT_EQ(mixed.names[1].units.front().category, "质量");
}

// The same catalogue with no stored rates answers money queries with kNoRates. The shared engine
// answers the same query, marks it as currency and carries the date of the rates it used.
TEST(QueryTest, MoneyWithoutStoredRatesSaysSo) {
  const QueryEngine engine(ReadUnitCatalogue(SettingsSnapshot(VELMORA_SHIPPED_CONFIG)),
                           std::nullopt);
  const auto failure = std::get<QueryFailure>(engine.Ask("100 USD to CNY"));
  EXPECT_EQ(failure.problem, QueryProblem::kNoRates);
  const auto answer = std::get<QueryAnswer>(Engine().Ask("100 USD to CNY"));
  EXPECT_TRUE(answer.currency);
  EXPECT_EQ(answer.rates_date, "2026-12-10");
}

// Line(0) joins the source number and name, an equals sign, and the first target's number and
// name. The page and row values are positions in the shipped catalogue.
TEST(QueryTest, TheAnswerLine) {
  const auto answer = std::get<QueryAnswer>(Engine().Ask("5 km to mi"));
  EXPECT_EQ(answer.Line(0), "5 千米(km) = 3.10685596118667 英里(mi)");
  EXPECT_EQ(answer.page, 1);
  EXPECT_EQ(answer.source_row, 3);
  EXPECT_EQ(answer.targets[0].row, 11);
}

// Accepts a number followed by a unit, including glued, full-width, negative, parenthesised and
// leading-point numbers. Rejects a unit alone, a number alone, empty text, plain words and a
// padded bare number.
TEST(QueryTest, LooksLikeQueryIsCheapAndRight) {
  for (const char* text : {"5 km", "5km", "５ｋｍ", "-40 ℉", "(1+2) m", ".5 in"}) {
    EXPECT_TRUE(QueryEngine::LooksLikeQuery(text)) << text;
  }
  for (const char* text : {"km", "5", "", "hello", "千米", "  12  "}) {
    EXPECT_FALSE(QueryEngine::LooksLikeQuery(text)) << text;
  }
  // A string of 1 << 20 = 1,048,576 letters must also be rejected.
  EXPECT_FALSE(QueryEngine::LooksLikeQuery(std::string(1 << 20, 'x')));
}

// Each text must give a failure rather than an answer or a crash: a million digits, a million
// letters after a number, an embedded NUL (the 7-byte string), an escape character, 100,000 open
// parentheses and 5,000 question marks. Only the first 40 characters are printed on failure.
TEST(QueryTest, HostileTextIsAnsweredNotCrashedOn) {
  for (const std::string& text :
       {std::string(1 << 20, '5'), "5 " + std::string(1 << 20, 'k'), std::string("5 km\0mi", 7),
        std::string("5 \x1b[31m to mi"), std::string(100000, '('), "5 " + std::string(5000, '?')}) {
    const QueryResult result = Engine().Ask(text);
    EXPECT_TRUE(std::holds_alternative<QueryFailure>(result)) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace velmora
