// Reading a question: words, the value first, connectors, glued numbers, full-width forms.
#include <algorithm>
#include <array>

#include "query/query.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, 8> kConnectors = {
    "to", "in", "\xE2\x86\x92" /* → */, "->", "=", "换算成", "转换为", "换成"};
// Connectors that a Chinese or arrow question writes without blanks around them.
constexpr std::array<std::string_view, 5> kGluedConnectors = {"换算成", "转换为", "换成",
                                                              "\xE2\x86\x92", "->"};

bool IsConnector(std::string_view word) {
  return std::find(kConnectors.begin(), kConnectors.end(), word) != kConnectors.end();
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Full-width ASCII forms (U+FF01 to U+FF5E) and the ideographic space as their ASCII forms, so
// that "５ｋｍ" reads as "5km". Every other character stays.
std::string HalfWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 == 0xEF && i + 2 < text.size()) {
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      const auto b2 = static_cast<unsigned char>(text[i + 2]);
      // U+FF01..U+FF3F: EF BC 81..BF; U+FF40..U+FF5E: EF BD 80..9E.
      if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
        out += static_cast<char>(b2 - 0x81 + 0x21);
        i += 3;
        continue;
      }
      if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {
        out += static_cast<char>(b2 - 0x80 + 0x60);
        i += 3;
        continue;
      }
    }
    if (text.substr(i, 3) == "\xE3\x80\x80") {  // ideographic space
      out += ' ';
      i += 3;
      continue;
    }
    out += text[i++];
  }
  return out;
}

// The words of a question: separated by blanks; a word in single or double quotes may hold
// blanks. Nothing when a quote is never closed.
std::optional<std::vector<std::string>> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string word;
    while (i < line.size() && !IsBlank(line[i])) {
      const char c = line[i];
      if (c == '"' || c == '\'') {
        const std::size_t close = line.find(c, i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        word.append(line.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        word += c;
        ++i;
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

// The length of the longest plain number at the start of `text`: sign, digits with at most one
// point, an exponent when digits follow its "e". 0 when it does not start with one.
std::size_t NumberPrefix(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digits_from = i;
  bool point = false;
  std::size_t digit_count = 0;
  while (i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && !point))) {
    if (text[i] == '.') {
      point = true;
    } else {
      ++digit_count;
    }
    ++i;
  }
  if (digit_count == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponent_from = j;
    while (j < text.size() && IsDigit(text[j])) ++j;
    if (j > exponent_from) i = j;
  }
  return i > digits_from ? i : 0;
}

// Whether a word reads as the start of a value: a digit, a point, a sign or a parenthesis.
bool ValueLike(std::string_view word) {
  if (word.empty()) return false;
  const char c = word.front();
  return IsDigit(c) || c == '.' || c == '+' || c == '-' || c == '(';
}

// Splits words at connectors written without blanks: "100美元换算成人民币" gives "100美元",
// "换算成", "人民币". A word that is itself a connector stays.
std::vector<std::string> SplitGluedConnectors(std::vector<std::string> words) {
  std::vector<std::string> out;
  for (std::string& word : words) {
    std::string_view rest = word;
    while (!rest.empty()) {
      std::size_t at = std::string_view::npos;
      std::string_view found;
      for (const std::string_view connector : kGluedConnectors) {
        const std::size_t position = rest.find(connector);
        if (position < at) {
          at = position;
          found = connector;
        }
      }
      if (at == std::string_view::npos || rest == found) {
        out.emplace_back(rest);
        break;
      }
      if (at > 0) out.emplace_back(rest.substr(0, at));
      out.emplace_back(found);
      rest.remove_prefix(at + found.size());
    }
  }
  return out;
}

// Drops the "?" or "=?" that ends a question.
void DropQuestionMark(std::vector<std::string>& words) {
  while (!words.empty()) {
    std::string& last = words.back();
    if (last == "=?" || last == "?" || last == "=") {
      words.pop_back();
      continue;
    }
    if (last.ends_with("=?")) {
      last.resize(last.size() - 2);
    } else if (last.ends_with("?")) {
      last.resize(last.size() - 1);
    } else {
      break;
    }
    if (last.empty()) words.pop_back();
    break;
  }
}

}  // namespace

bool QueryEngine::LooksLikeQuery(std::string_view text) {
  const std::string half = HalfWidth(text.substr(0, std::min<std::size_t>(text.size(), 256)));
  std::size_t i = 0;
  while (i < half.size() && IsBlank(half[i])) ++i;
  std::string_view rest = std::string_view(half).substr(i);
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  if (!ValueLike(rest)) return false;
  // Something must follow the value: a unit glued to it or after a blank.
  const std::size_t number = NumberPrefix(rest);
  return rest.find_first_of(" \t") != std::string_view::npos ||
         (number > 0 && number < rest.size());
}

QueryResult QueryEngine::Ask(std::string_view text, std::string_view category) const {
  // The ideographic space separates words as a blank does.
  std::string spaced(text);
  for (std::size_t at = spaced.find("\xE3\x80\x80"); at != std::string::npos;
       at = spaced.find("\xE3\x80\x80", at)) {
    spaced.replace(at, 3, " ");
  }
  auto words = SplitWords(spaced);
  if (!words) {
    QueryFailure failure;
    failure.problem = QueryProblem::kNotAQuery;
    failure.subject = std::string(text);
    failure.detail = "quote";
    return failure;
  }
  return AskWords(std::move(*words), category);
}

QueryResult QueryEngine::AskWords(std::vector<std::string> words, std::string_view category) const {
  const auto not_a_query = [&](std::string subject) {
    QueryFailure failure;
    failure.problem = QueryProblem::kNotAQuery;
    failure.subject = std::move(subject);
    return failure;
  };
  std::erase_if(words, [](const std::string& word) { return word.empty(); });
  // One word holding a whole question ("velmora '5 km to mi'") is read as a line.
  if (words.size() == 1 && words.front().find_first_of(" \t") != std::string::npos) {
    return Ask(words.front(), category);
  }
  words = SplitGluedConnectors(std::move(words));
  DropQuestionMark(words);
  if (words.empty()) return not_a_query({});

  // The value: the first word whole, else the longest number at its start with a unit glued
  // to it ("5km", "5e3m").
  const std::string first = HalfWidth(words.front());
  std::string value_text = first;
  ValueReading value = ReadValueText(first);
  std::vector<std::string> names;
  // Only a word that is no number at all may be a number with a unit glued to it: "1/0" is a
  // division by zero, not 1 of the unit "/0".
  if (!value.value && value.fault == ValueFault::kNotANumber) {
    const std::size_t number = NumberPrefix(first);
    if (number > 0 && number < first.size()) {
      value_text = first.substr(0, number);
      value = ReadValueText(value_text);
      names.push_back(first.substr(number));
    } else if (!ValueLike(first)) {
      return not_a_query(words.front());
    }
  }
  if (!value.value) {
    QueryFailure failure;
    failure.problem = QueryProblem::kBadValue;
    failure.value_fault = value.fault;
    failure.subject = words.front();
    return failure;
  }
  // "1 2 m": two numbers side by side are no value.
  if (names.empty() && words.size() > 1 &&
      NumberPrefix(HalfWidth(words[1])) == HalfWidth(words[1]).size()) {
    QueryFailure failure;
    failure.problem = QueryProblem::kBadValue;
    failure.value_fault = ValueFault::kSideBySide;
    failure.subject = words[0] + " " + words[1];
    return failure;
  }

  // The units: words that together name a unit stand for it ("短吨力(2000 lbf)") where the first
  // names none by itself; a connector counts only
  // after the first unit and where a unit follows it ("5 ft in" is feet in inches).
  for (std::size_t i = 1; i < words.size();) {
    const bool after_source = !names.empty();
    if (after_source && IsConnector(HalfWidth(words[i])) && i + 1 < words.size()) {
      ++i;
      continue;
    }
    std::size_t taken = 1;
    // Only a word that names no unit by itself starts a name of several words: "1 oz t" is
    // ounces in tonnes, as each word says, not the troy ounce "oz t" (which takes quotes).
    const bool names_a_unit = !index_.Exact(words[i]).empty() || !index_.Variant(words[i]).empty();
    for (std::size_t span = std::min<std::size_t>(4, words.size() - i); span > 1 && !names_a_unit;
         --span) {
      std::string joined = words[i];
      for (std::size_t k = 1; k < span; ++k) joined += " " + words[i + k];
      if (!index_.Exact(joined).empty()) {
        taken = span;
        break;
      }
    }
    std::string name = words[i];
    for (std::size_t k = 1; k < taken; ++k) name += " " + words[i + k];
    // A name typed in full-width letters ("ｋｍ") is read in half-width ones when it is no name
    // as typed.
    if (index_.Exact(name).empty() && index_.Variant(name).empty()) {
      std::string half = HalfWidth(name);
      if (half != name && (!index_.Exact(half).empty() || !index_.Variant(half).empty())) {
        name = std::move(half);
      }
    }
    names.push_back(std::move(name));
    i += taken;
  }
  if (names.empty()) return not_a_query(words.front());
  return ConvertValue(value, value_text, names, category);
}

}  // namespace velmora
