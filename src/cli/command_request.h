#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmora {

class Terminal;

// What a command line asks for, read without Qt before anything else is loaded.
struct CommandRequest {
  enum class Kind {
    kWindow,   // the converter's window, with the window's options checked here
    kHelp,     // --help
    kVersion,  // --version
    kConvert,  // --convert VALUE FROM [TO ...]
    kList,     // --list [CATEGORY]
    kDefine,   // --define UNIT
    kBatch,    // --batch: one query per line of standard input
    kQuery,    // words that are no option: a question in the query language ("5 km to mi")
    kError,    // a faulty command line; `error` says why, in English and in Chinese
  };
  Kind kind = Kind::kWindow;
  std::string error;
  std::string error_chinese;
  // --config FILE; empty when not given.
  std::filesystem::path config;
  // --convert: the value's text; the unit to convert from, then the units to convert into.
  // --define: the one unit. A question: its words.
  std::string value;
  std::vector<std::string> units;
  // --list CATEGORY or --category CATEGORY; empty when not given.
  std::string category;
  // -t, --terse: numbers alone.
  bool terse = false;
};

// Reads the arguments after the program's name (UTF-8). Every word is read here, also for a window
// run: a word that is not an option, or an option that nobody knows, is an error before any window
// code is loaded. The window's own options (--config, the self-checks) and the toolkit's
// single-dash options (-platform NAME, -style NAME, -reverse, ...) start the window.
CommandRequest ReadCommandRequest(std::span<const std::string> arguments);

// The text of --help and of --version.
std::string HelpText(const Terminal& terminal);
std::string VersionText();

}  // namespace velmora
