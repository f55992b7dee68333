/*
 * Turns a failed query into one message in the terminal's language, taking English or Chinese for
 * each piece through Terminal::Say. DescribeFailure switches on the failure's problem and builds
 * the message from its subject, detail, value text, suggestions and unit lists. Quoted wraps
 * outside text in quotes, escapes its controls and cuts it after 200 characters; Shown only
 * escapes controls. Faults in the value get their own wording through ValueMessage, and unit lists
 * are joined with a separator that differs between the two languages.
 */
#include "cli/console_messages.h"

#include "cli/message_text.h"
#include "cli/terminal.h"
#include "text/utf8.h"

namespace velmora {
namespace {

std::string Shown(std::string_view text) {
  return EscapeControls(text);
}

std::string Describe(const QueryUnit& unit, const Terminal& t) {
  // Chinese puts the category in full-width parentheses after the name, as 米（长度）; English writes
  // "米 in 长度".
  if (t.chinese()) return Shown(unit.name) + "（" + Shown(unit.category) + "）";
  return Shown(unit.name) + " in " + Shown(unit.category);
}

std::string DescribeAll(const std::vector<QueryUnit>& units, const Terminal& t) {
  std::string text;
  for (const QueryUnit& unit : units) {
    // The separator goes before every unit but the first, so two units read "A in X, B in Y" with
    // no separator at the end.
    if (!text.empty()) text += t.Say(", ", "、");
    text += Describe(unit, t);
  }
  return text;
}

// "'mg' (毫克, 质量)": the form asked about, the bare name where it says more, the category.
std::string Suggestion(const QueryUnit& unit, const Terminal& t) {
  std::string text = Quoted(unit.form) + std::string(t.Say(" (", "（"));
  // The bare name is added only when it differs from the form asked about, so a form that is
  // already the bare name appears once, followed directly by its category.
  if (unit.bare != unit.form) text += Shown(unit.bare) + std::string(t.Say(", ", "，"));
  return text + Shown(unit.category) + std::string(t.Say(")", "）"));
}

std::string ValueMessage(const QueryFailure& failure, const Terminal& t) {
  const std::string value = Quoted(failure.subject);
  switch (failure.value_fault) {
    case ValueFault::kSideBySide:
      return value + std::string(t.Say(" is not a number: two numbers stand side by side",
                                       " 不是一个数：两个数并列"));
    case ValueFault::kOutOfRange:
      return value +
             std::string(t.Say(" is out of range: its value is beyond what a number can hold",
                               " 超出数值范围"));
    case ValueFault::kDivisionByZero:
      return value + std::string(t.Say(" divides by zero", " 除数为零"));
    case ValueFault::kUndefined:
      return value +
             std::string(t.Say(" has no value (as the tangent of 90 degrees or the logarithm of 0)",
                               " 没有值（如 90 度的正切或 0 的对数）"));
    // Any fault not named above falls back to the general wording.
    default:
      return value +
             std::string(t.Say(" is not a number or an arithmetic expression", " 不是数字或算式"));
  }
}

}  // namespace

std::string DescribeFailure(const QueryFailure& failure, const Terminal& t) {
  const auto say = [&](std::string_view english, std::string_view chinese) {
    return std::string(t.Say(english, chinese));
  };
  switch (failure.problem) {
    case QueryProblem::kNotAQuery:
      // An unclosed quote is told by the detail "quote" alone and names no subject.
      if (failure.detail == "quote") return say("a quote is not closed", "引号没有闭合");
      return say("not a question of the form VALUE UNIT [to UNIT ...]: ",
                 "不是“数值 单位 [to 单位 ...]”形式的查询：") +
             Quoted(failure.subject);
    case QueryProblem::kBadValue:
      return ValueMessage(failure, t);
    case QueryProblem::kUnknownCategory:
      return say("unknown category ", "未知类别 ") + Quoted(failure.subject);
    case QueryProblem::kUnknownUnit: {
      std::string message = say("unknown unit ", "未知单位 ") + Quoted(failure.subject);
      if (failure.in_category) message += say(" in the category given", "（在所给类别中）");
      const auto& near = failure.did_you_mean;
      if (!near.empty()) {
        message += say("; did you mean ", "；是否指 ");
        for (std::size_t i = 0; i < near.size(); ++i) {
          // The last pair is joined by "or" and the others by commas: three suggestions give "A, B
          // or C", two give "A or B".
          if (i > 0) message += i + 1 == near.size() ? say(" or ", " 或 ") : say(", ", "、");
          message += Suggestion(near[i], t);
        }
        // With suggestions the message ends as a question, and close matches are not added even
        // when the failure has some.
        return message + say("?", "？");
      }
      if (!failure.close.empty()) {
        message += say("; close matches: ", "；相近的单位：") + DescribeAll(failure.close, t);
      }
      return message;
    }
    case QueryProblem::kDifferentCategories: {
      std::string message =
          say("the units belong to different categories:", "这些单位属于不同的类别：");
      for (std::size_t i = 0; i < failure.names.size(); ++i) {
        if (i > 0) message += say(";", "；");
        // English needs a space after the colon or semicolon before each name; the Chinese
        // punctuation is full width and takes none.
        message += say(" ", "") + Quoted(failure.names[i].name) + say(" is ", " 是 ") +
                   DescribeAll(failure.names[i].units, t);
      }
      return message;
    }
    case QueryProblem::kAmbiguousCategory:
      // Relies on the failure carrying at least one entry in names; the units of the first entry
      // are the readings that clash.
      return Quoted(failure.subject) + say(" is ambiguous: ", " 有歧义：") +
             DescribeAll(failure.names.front().units, t) +
             say("; name the category with --category", "；请用 --category 指定类别");
    case QueryProblem::kAmbiguousUnit:
      return Quoted(failure.subject) + say(" is ambiguous: ", " 有歧义：") +
             DescribeAll(failure.names.front().units, t) +
             say("; give the unit's whole name", "；请给出单位的全名");
    case QueryProblem::kNoFormula:
      return Quoted(failure.subject) +
             say(" has no temperature formula: only the first five units of the temperature "
                 "category convert",
                 " 没有温度公式：温度类别中只有前五个单位可以换算");
    case QueryProblem::kNoFactor:
      return Quoted(failure.subject) +
             say(" has no usable factor in the settings file (",
                 " 在设置文件中没有可用的换算系数（") +
             Quoted(failure.detail) + say(")", "）");
    case QueryProblem::kBelowAbsoluteZero:
      // The value is quoted, while the unit is only escaped and appears twice: after the value and
      // again after detail.
      return Quoted(failure.value_text) + " " + Shown(failure.subject) +
             say(" is below absolute zero (", " 低于绝对零度（") + failure.detail + " " +
             Shown(failure.subject) + say(")", "）");
    case QueryProblem::kResultOutOfRange:
      return say("the value in ", "换算成 ") + Quoted(failure.subject) +
             say(" is beyond the range of numbers", " 的值超出数值范围");
    case QueryProblem::kNoRates:
      return say("no stored exchange rate for ", "没有保存 ") + Quoted(failure.subject) +
             say(": open 汇率换算 in the window's 设置 menu to fetch the rates",
                 " 的汇率：请在窗口的“设置”菜单中打开“汇率换算”获取汇率");
  }
  // Reached only for a problem value that none of the cases above names, since every case returns.
  return say("the question has no answer", "查询没有结果");
}

}  // namespace velmora
