#pragma once

#include <cstdio>
#include <string>

#include "cli/command_request.h"

namespace velmora {

class Terminal;

// What a console command prints and the status it ends with: 0, or 2 with its error on standard
// error and nothing on standard output. Warnings (units skipped for a factor that cannot
// convert) go to standard error too, also on success. The texts are UTF-8 with every character
// that came from outside escaped; the caller writes them in the terminal's character set.
struct ConsoleResult {
  int status = 0;
  std::string out;
  std::string err;
};

inline constexpr int kConsoleFailure = 2;

// Answers --convert, --define and --list from the settings file the window would use
// (--config FILE, else config.dat beside the program or the user's own, else when the user has
// none yet the installed copy that the window would start from), read once and never written.
ConsoleResult RunConsoleCommand(const CommandRequest& request, const Terminal& terminal);

// Answers --batch: reads queries from `in` line by line and writes one line for each to `out`,
// flushed at once, so that another program can hold a conversation with it; messages go to
// `err`. Returns 0 when every query was answered, 2 when any failed or the settings could not be
// read.
int RunBatch(const CommandRequest& request, const Terminal& terminal, std::FILE* in, std::FILE* out,
             std::FILE* err);

}  // namespace velmora
