#pragma once

#include <string>
#include <string_view>

#include "text/utf8.h"

namespace velmora {

// Text from outside (an argument, a line of input, the settings file) as a message quotes it:
// in single quotes, its controls escaped, and a very long one cut short.
inline std::string Quoted(std::string_view text) {
  constexpr std::size_t kShownCharacters = 200;
  const std::size_t cut = Utf8Prefix(text, kShownCharacters);
  return "'" + EscapeControls(text.substr(0, cut)) + (cut < text.size() ? "…'" : "'");
}

}  // namespace velmora
