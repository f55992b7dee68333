/*
 * Prepares a calculator expression for evaluation and checks its shape. NormaliseExpression folds
 * the user's UTF-8 text into lower-case ASCII without blanks. InsertImpliedProducts then writes
 * the multiplications the user left out. MalformedPosition scans the result once, left to right,
 * for the first piece that is no number, operator, call or parenthesis, and MalformedPieceLength
 * widens that offset to the piece a user would recognise. The two rewriting steps can carry a
 * vector of origins, one offset into the typed text per output byte, so a position in the result
 * can be traced back to what was typed.
 */
#include "calc/expression_text.h"

#include <algorithm>
#include <vector>

#include "calc/functions.h"

namespace velmora::calc {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return c >= 'a' && c <= 'z';
}

bool IsOperator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

constexpr std::string_view kInfinity = "∞";
// Lower case because the text it is compared with has been through NormaliseExpression, which
// turns a pasted "NaN" into "nan".
constexpr std::string_view kUndefined = "nan";

bool IsFunctionName(std::string_view name) {
  // A word counts as a call only if FunctionName gives it for some entry of kFunctionOrder.
  for (const Function function : kFunctionOrder) {
    if (FunctionName(function) == name) return true;
  }
  return false;
}

// Characters after which no "*" is implied, whatever stood before them.
bool EndsImpliedProduct(char c) {
  switch (c) {
    case ')':
    case '.':
    case '+':
    case '-':
    case '*':
    case '/':
    case '^':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string NormaliseExpression(std::string_view expression) {
  return NormaliseExpression(expression, nullptr);
}

// Walks the input byte by byte; a recognised three-byte full-width form becomes one ASCII byte and
// `i` skips its two trailing bytes, while `origin` keeps the offset of its first byte.
std::string NormaliseExpression(std::string_view expression, std::vector<std::size_t>* origins) {
  std::string text;
  text.reserve(expression.size());
  for (std::size_t i = 0; i < expression.size(); ++i) {
    const std::size_t origin = i;
    const auto byte = static_cast<unsigned char>(expression[i]);
    unsigned char c = byte;
    // The i + 2 bound makes sure both trailing bytes exist; an EF byte that starts any other
    // sequence, or is cut short, is kept as it is.
    if (byte == 0xEF && i + 2 < expression.size()) {
      // U+FF01..U+FF3F is EF BC 81..BF, U+FF40..U+FF5E is EF BD 80..9E; both map onto 0x21..0x7E.
      const auto second = static_cast<unsigned char>(expression[i + 1]);
      const auto third = static_cast<unsigned char>(expression[i + 2]);
      if (second == 0xBC && third >= 0x81 && third <= 0xBF) {
        // Full-width "Ｓ" is EF BC B3: 0x21 + (0xB3 - 0x81) = 0x53, "S", which the upper-case step
        // below lowers to "s".
        c = static_cast<unsigned char>(0x21 + (third - 0x81));
        i += 2;
      } else if (second == 0xBD && third >= 0x80 && third <= 0x9E) {
        c = static_cast<unsigned char>(0x60 + (third - 0x80));
        i += 2;
      }
    } else if (byte == 0xE3 && expression.substr(i, 3) == "\xE3\x80\x80") {
      i += 2;
      continue;  // ideographic space
    }
    // Bytes 0x80 and above (other UTF-8 text, "∞") pass through unchanged, since only blanks and
    // control bytes are dropped.
    if (c == ' ' || c < 0x20 || c == 0x7F) continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    text.push_back(static_cast<char>(c));
    if (origins != nullptr) origins->push_back(origin);
  }
  return text;
}

bool ParenthesesBalanced(std::string_view text) {
  // Only the counts are compared, so ")(" passes; the order of groups is left to
  // MalformedPosition.
  return std::count(text.begin(), text.end(), '(') == std::count(text.begin(), text.end(), ')');
}

std::string InsertImpliedProducts(std::string_view text) {
  return InsertImpliedProducts(text, nullptr);
}

// When given, `origins` must hold an entry for every byte of `text`, since it is read at index i.
std::string InsertImpliedProducts(std::string_view text, std::vector<std::size_t>* origins) {
  std::string result;
  result.reserve(text.size() + text.size() / 4);
  std::vector<std::size_t> expanded_origins;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    result.push_back(c);
    if (origins != nullptr) expanded_origins.push_back((*origins)[i]);
    if (i + 1 == text.size()) break;
    const char next = text[i + 1];
    // "1e3" becomes "1*e3", which MalformedPosition then refuses at "e3"; "2.5" gets nothing,
    // because "." ends a product and is itself no digit. A letter before "(" gets no "*", so
    // "sin(" stays a call.
    if ((IsDigit(c) && !IsDigit(next) && !EndsImpliedProduct(next)) ||
        (c == ')' && !EndsImpliedProduct(next))) {
      result.push_back('*');
      if (origins != nullptr) expanded_origins.push_back((*origins)[i]);
    }
  }
  // Replaced only at the end, because the loop still reads the old entries by input index.
  if (origins != nullptr) *origins = std::move(expanded_origins);
  return result;
}

bool IsWellFormedExpression(std::string_view text) {
  return MalformedPosition(text) == std::string_view::npos;
}

// Returns the offset where a ")" closes no open group, a value follows a value, a number has
// several points or no digit, or a word is neither a known call nor "nan". A "(" left open still
// gives npos.
std::size_t MalformedPosition(std::string_view text) {
  std::size_t depth = 0;
  // The last piece was a value (a number or a closed group): another value, a call or a group may
  // not follow without an operator.
  bool after_value = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsOperator(c)) {
      after_value = false;
      ++i;
    } else if (c == '(') {
      if (after_value) return i;
      ++depth;
      ++i;
    } else if (c == ')') {
      if (depth == 0) return i;
      --depth;
      after_value = true;
      ++i;
    } else if (IsDigit(c) || c == '.') {
      if (after_value) return i;
      const std::size_t start = i;
      std::size_t points = 0;
      bool digits = false;
      for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') ++points;
        digits = digits || text[i] != '.';
      }
      // "1.2.3" counts two points and "." alone has no digit; both are refused at the number's
      // start.
      if (points > 1 || !digits) return start;
      after_value = true;
    } else if (text.substr(i).starts_with(kInfinity)) {
      if (after_value) return i;
      i += kInfinity.size();
      after_value = true;
    } else if (IsLetter(c)) {
      if (after_value) return i;
      const std::size_t start = i;
      while (i < text.size() && IsLetter(text[i])) ++i;
      const std::string_view word = text.substr(start, i - start);
      // A call leaves after_value false, so its "(" is accepted next round; "sin" without "(" is
      // refused like any other word.
      if (i < text.size() && text[i] == '(') {
        // A call: its "(" is read on the next round.
        if (!IsFunctionName(word)) return start;
      } else {
        if (word != kUndefined) return start;
        after_value = true;
      }
    } else {
      return i;
    }
  }
  return std::string_view::npos;
}

// A non-npos result of MalformedPosition is always inside the text, so text[position] can be read.
// A word run takes letters, digits and points together ("e3" is two bytes), and a non-ASCII run
// stops at "∞".
std::size_t MalformedPieceLength(std::string_view text, std::size_t position) {
  const auto is_word = [](char c) { return IsLetter(c) || IsDigit(c) || c == '.'; };
  const auto is_other_script = [&text](std::size_t i) {
    return static_cast<unsigned char>(text[i]) >= 0x80 && !text.substr(i).starts_with(kInfinity);
  };
  std::size_t end = position + 1;
  if (is_word(text[position])) {
    while (end < text.size() && is_word(text[end])) ++end;
  } else if (is_other_script(position)) {
    while (end < text.size() && is_other_script(end)) ++end;
  }
  return std::min(end, text.size()) - position;
}

}  // namespace velmora::calc
