/*
 * Makes UTF-8 text fit for a terminal. EscapeControls walks the text with DecodeAt and handles one
 * well-formed sequence, or one bad byte, per step. A bad byte becomes U+FFFD, a control becomes an
 * escape spelled by AppendHex, and any other sequence is copied unchanged.
 */
#include "text/utf8.h"

#include <utility>

namespace velmora {

std::size_t Utf8Prefix(std::string_view text, std::size_t count) {
  const auto continues = [&](std::size_t i) {
    return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
  };
  std::size_t i = 0;
  // Each step takes one lead byte and then every continuation byte after it. For "aé" (61 C3 A9),
  // a count of 1 gives 1 and a count of 2 gives 3.
  for (std::size_t seen = 0; i < text.size() && seen < count; ++seen) {
    ++i;
    while (i < text.size() && continues(i)) ++i;
  }
  return i;
}

}  // namespace velmora

namespace velmora {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The code point of a well-formed UTF-8 sequence at `i` and its length, or length 0 when the
// bytes there are not one (overlong forms, surrogates and values past U+10FFFF included).
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t point = 0;
  char32_t minimum = 0;
  // C0 and C1 leads are left out because they could only form overlong two-byte sequences.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, point = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, point = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, point = lead & 0x07, minimum = 0x10000;
  } else {
    return {0, 0};
  }
  if (i + length > text.size()) return {0, 0};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
    point = (point << 6) | (byte(i + k) & 0x3F);
  }
  // `minimum` rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
  if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {0, 0};
  return {point, length};
}

bool IsFormatControl(char32_t point) {
  return (point >= 0x80 && point <= 0x9F) || (point >= 0x202A && point <= 0x202E) ||
         (point >= 0x2066 && point <= 0x2069) || point == 0x2028 || point == 0x2029;
}

void AppendHex(std::string& out, char32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // With 2 digits the shifts are 4 and 0, so 0x1B becomes "1b".
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto [point, length] = DecodeAt(text, i);
    // Moving on by one byte picks decoding up again at the very next byte.
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    if (point == '\n') {
      out += "\\n";
    } else if (point == '\r') {
      out += "\\r";
    } else if (point == '\t') {
      out += "\\t";
    } else if (point < 0x20 || point == 0x7F) {
      out += "\\x";
      AppendHex(out, point, 2);
    } else if (IsFormatControl(point)) {
      out += "\\u";
      AppendHex(out, point, 4);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

}  // namespace velmora
