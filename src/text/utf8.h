#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Byte length of the first `count` UTF-8 characters of `text` (all of it when it holds fewer);
// a cut never falls inside a character.
std::size_t Utf8Prefix(std::string_view text, std::size_t count);

}  // namespace velmora

namespace velmora {

// Text that came from outside (an argument, a settings file, the network) made safe to write to a
// terminal: valid UTF-8 throughout, each invalid byte replaced by U+FFFD, and every control
// character written as an escape instead of acting on the terminal: "\n", "\r", "\t", "\x1b" for
// the C0 controls and DEL, "\u0085" for the C1 controls and the bidirectional formatting
// characters (U+202A to U+202E, U+2066 to U+2069) and the line and paragraph separators.
std::string EscapeControls(std::string_view text);

}  // namespace velmora
