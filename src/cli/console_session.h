#pragma once

#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/terminal.h"
#include "query/query.h"

namespace velmora {

struct CommandRequest;

// A message for the user (UTF-8, everything from outside escaped), without "velmora: ".
using Message = std::string;

// Lines of output, each ending with a line break.
struct Output {
  std::string text;
};

// The units of one settings file, read once, and the questions a console run asks of them, each
// answered by the query language and said in the terminal's language.
class ConsoleSession {
 public:
  // Reads the settings file of the request; a file that cannot be read or holds no units is an
  // error naming the file and the reason.
  static std::variant<ConsoleSession, Message> Open(const CommandRequest& request,
                                                    const Terminal& terminal);

  // --convert: VALUE in the first unit of `names`, in each further unit or every other unit.
  std::variant<QueryAnswer, Message> Convert(std::string_view value,
                                             const std::vector<std::string>& names,
                                             std::string_view category);
  // A question in the query language, as one line or as the words of a command line.
  std::variant<QueryAnswer, Message> Ask(std::string_view line, std::string_view category);
  std::variant<QueryAnswer, Message> AskWords(std::vector<std::string> words,
                                              std::string_view category);
  // What one unit is: lines "1 UNIT = N BASE" and its category (or the number alone).
  std::variant<Output, Message> Define(std::string_view name, std::string_view category,
                                       bool terse);
  // The units, one per line in tab-separated columns after a header line.
  std::variant<Output, Message> List(std::string_view category);

  // Warnings gathered since the last call, one line each, each unit warned about once a run.
  std::vector<Message> TakeWarnings();

 private:
  ConsoleSession(const Terminal& terminal, QueryEngine engine);
  std::variant<QueryAnswer, Message> Said(QueryResult result);
  void WarnSkipped(const std::string& category, const std::string& name, const std::string& factor);

  Terminal terminal_;
  QueryEngine engine_;
  std::set<std::string> warned_;
  std::vector<Message> warnings_;
};

}  // namespace velmora
