/*
 * Checks two UTF-8 helpers against tables of named cases. Utf8Prefix must give the byte length of
 * the first `count` characters without splitting a multi-byte sequence. EscapeControls must turn
 * control characters, C1 controls and bidi overrides into visible escapes, and replace each byte
 * of an invalid sequence with U+FFFD.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace velmora {
namespace {

struct PrefixCase {
  const char* name;
  std::string_view text;
  // Characters asked for; a count past the text's end yields the whole text.
  std::size_t count;
  // Expected byte length, e.g. "1,千m" with count 3 is 1+1+3 = 5.
  std::size_t bytes;
};

// clang-format off
constexpr PrefixCase kPrefixCases[] = {
  {"Empty",                 "",                0, 0},
  {"EmptyAskedForMore",     "",                5, 0},
  {"NoneOfAscii",           "abc",             0, 0},
  {"AsciiPart",             "abcdef",          3, 3},
  {"AsciiShorterThanAsked", "ab",             99, 2},
  {"TwoByteCharacters",     "äöü",             2, 4},
  {"ThreeByteCharacters",   "千分之一",        3, 9},
  {"FourByteCharacter",     "𝄞x",              1, 4},
  {"MixedWidths",           "1,千m",           3, 5},
  {"WholeMixedText",        "1,千m",           4, 6},
  // A stray continuation byte belongs to the character before it.
  {"StrayContinuation",     "a\x80\x80" "b",   1, 3},
  // A lead byte without its continuation still counts as one character.
  {"CutCharacterAtEnd",     "ab\xE5",          3, 3},
};
// clang-format on

TEST(Utf8PrefixTest, NeverCutsInsideACharacter) {
  for (const PrefixCase& c : kPrefixCases) {
    // EXPECT_EQ lets the loop carry on past a failing row, and the streamed name identifies it.
    EXPECT_EQ(Utf8Prefix(c.text, c.count), c.bytes) << c.name;
  }
}

struct EscapeCase {
  const char* name;
  // A string_view can hold an embedded NUL when its length is given explicitly, as NulInside does.
  std::string_view text;
  std::string_view shown;
};

// clang-format off
constexpr EscapeCase kEscapeCases[] = {
  {"PlainTextStays",       "千米(km) 5",            "千米(km) 5"},
  {"EscapeSequence",       "\x1b[31mred",           "\\x1b[31mred"},
  {"LineBreaksAndTab",     "a\nb\rc\td",            "a\\nb\\rc\\td"},
  {"BellAndDelete",        "\x07\x7f",               "\\x07\\x7f"},
  {"NulInside",            std::string_view("a\0b", 3), "a\\x00b"},
  {"C1Control",            "x\xC2\x9B" "1m",         "x\\u009b1m"},
  {"BidiOverride",         "a\xE2\x80\xAE" "b",       "a\\u202eb"},
  {"InvalidByte",          "a\xFF" "b",              "a\xEF\xBF\xBD" "b"},
  {"LoneContinuation",     "\x80",                   "\xEF\xBF\xBD"},
  {"TruncatedSequence",    "ab\xE5\x8D",             "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
  {"OverlongSlash",        "\xC0\xAF",               "\xEF\xBF\xBD\xEF\xBF\xBD"},
  {"Surrogate",            "\xED\xA0\x80",           "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  {"FourByteStays",        "𝄞",                      "𝄞"},
};
// clang-format on

TEST(EscapeControlsTest, NothingReachesATerminalRaw) {
  for (const EscapeCase& c : kEscapeCases) {
    EXPECT_EQ(EscapeControls(c.text), c.shown) << c.name;
  }
}

}  // namespace
}  // namespace velmora
