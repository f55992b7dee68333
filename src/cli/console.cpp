/*
 * Runs the console commands of a CommandRequest and reports their results. RunConsoleCommand opens
 * a ConsoleSession, answers one --convert, question, --define or --list, and returns the exit
 * status, the output and the error text (the session's warnings, then any failure line) without
 * writing them itself. RunBatch opens a session in the same way but answers standard input line by
 * line, writing each answer and each line's notes straight away. It returns failure when opening
 * failed, any line failed, output could not be written or input could not be read.
 */
#include "cli/console.h"

#include <cstdlib>
#include <memory>
#include <variant>

#include "cli/console_session.h"
#include "cli/message_text.h"
#include "cli/terminal.h"

namespace velmora {
namespace {

std::string Line(std::string_view message) {
  return "velmora: " + std::string(message) + "\n";
}

// The warnings come before the failure line; the output stays empty.
ConsoleResult Failure(std::string_view message, std::string warnings = {}) {
  return ConsoleResult{kConsoleFailure, {}, std::move(warnings) + Line(message)};
}

// Called after each answer, so a batch line's warnings are written together with that line.
std::string WarningLines(ConsoleSession& session) {
  std::string lines;
  for (const Message& warning : session.TakeWarnings()) lines += Line(warning);
  return lines;
}

// The answers of one question: "number name" (or the number alone) for each target.
std::string Joined(const QueryAnswer& answer, bool terse, std::string_view separator) {
  std::string text;
  for (const QueryTarget& target : answer.targets) {
    if (!text.empty()) text += separator;
    text += terse ? target.number : target.number + " " + target.name;
  }
  return text;
}

bool WriteAll(std::FILE* stream, std::string_view text) {
  // A short write counts as a failure.
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// Holds the buffer getline allocates and may enlarge between calls; the destructor frees it on
// every return of RunBatch.
struct LineReader {
  char* data = nullptr;
  std::size_t capacity = 0;
  ~LineReader() { std::free(data); }
};

}  // namespace

ConsoleResult RunConsoleCommand(const CommandRequest& request, const Terminal& terminal) {
  if (request.kind == CommandRequest::Kind::kQuery) {
    std::string words;
    // The words are joined with single blanks before LooksLikeQuery; the error names only the
    // first word.
    for (const std::string& word : request.units) words += (words.empty() ? "" : " ") + word;
    // A word that is no option and starts no question is a mistyped command line.
    if (!QueryEngine::LooksLikeQuery(words)) {
      return Failure(Quoted(request.units.front()) +
                     std::string(terminal.Say(
                         " is neither an option nor a question such as '5 km to mi' (see "
                         "'velmora --help')",
                         " 既不是选项，也不是“5 km to mi”这样的查询（用法见 'velmora --help'）")));
    }
  }
  auto opened = ConsoleSession::Open(request, terminal);
  if (const auto* message = std::get_if<Message>(&opened)) return Failure(*message);
  ConsoleSession& session = std::get<ConsoleSession>(opened);
  std::variant<Output, Message> answer;
  switch (request.kind) {
    case CommandRequest::Kind::kConvert:
    case CommandRequest::Kind::kQuery: {
      auto converted = request.kind == CommandRequest::Kind::kConvert
                           ? session.Convert(request.value, request.units, request.category)
                           : session.AskWords(request.units, request.category);
      if (auto* message = std::get_if<Message>(&converted)) {
        answer = std::move(*message);
      } else {
        const QueryAnswer& asked = std::get<QueryAnswer>(converted);
        // No targets give empty output instead of a lone newline; otherwise each target is a line
        // and the text ends with a newline.
        answer = Output{asked.targets.empty() ? std::string()
                                              : Joined(asked, request.terse, "\n") + "\n"};
      }
      break;
    }
    case CommandRequest::Kind::kDefine:
      answer = session.Define(request.units.front(), request.category, request.terse);
      break;
    case CommandRequest::Kind::kList:
      answer = session.List(request.category);
      break;
    default:
      return Failure("not a console command");
  }
  // Taken after the answer, so warnings reach standard error also when the answer failed.
  std::string warnings = WarningLines(session);
  if (auto* message = std::get_if<Message>(&answer)) return Failure(*message, std::move(warnings));
  return ConsoleResult{0, std::get<Output>(std::move(answer)).text, std::move(warnings)};
}

int RunBatch(const CommandRequest& request, const Terminal& terminal, std::FILE* in, std::FILE* out,
             std::FILE* err) {
  const auto say = [&](std::string_view text) {
    WriteAll(err, terminal.Encode(text));
    std::fflush(err);
  };
  auto opened = ConsoleSession::Open(request, terminal);
  if (const auto* message = std::get_if<Message>(&opened)) {
    say(Line(*message));
    return kConsoleFailure;
  }
  ConsoleSession& session = std::get<ConsoleSession>(opened);
  bool failed = false;
  LineReader reader;
  // The counter rises for every line, blank ones included, so error messages name the input's own
  // line numbers.
  for (unsigned long number = 1;; ++number) {
    const ssize_t length = ::getline(&reader.data, &reader.capacity, in);
    if (length < 0) break;
    std::string_view bytes(reader.data, static_cast<std::size_t>(length));
    // "\n" is stripped before "\r", so CRLF input works; a last line without a newline is read as
    // well.
    if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
    const std::string line = terminal.Decode(bytes);

    std::string answer;
    std::string problem;
    // A blank line is not asked but still gets an empty output line, keeping output lines aligned
    // with input lines.
    if (line.find_first_not_of(" \t\v\f") != std::string::npos) {
      auto asked = session.Ask(line, request.category);
      if (auto* message = std::get_if<Message>(&asked)) {
        problem = std::move(*message);
      } else {
        answer = Joined(std::get<QueryAnswer>(asked), request.terse, "\t");
      }
    }
    std::string notes = WarningLines(session);
    if (!problem.empty()) {
      failed = true;
      notes += Line(std::string(terminal.Say("line ", "第 ")) + std::to_string(number) +
                    terminal.Say(": ", " 行：").data() + problem);
    }
    if (!notes.empty()) say(notes);
    // Each line is flushed at once so answers appear as input arrives; a failed write ends the
    // run.
    if (!WriteAll(out, terminal.Encode(answer + "\n")) || std::fflush(out) != 0) {
      say(Line(terminal.Say("the output could not be written", "无法写出结果")));
      return kConsoleFailure;
    }
  }
  // getline returns -1 both at the end of input and on a read error; ferror tells the two apart.
  if (std::ferror(in)) {
    say(Line(terminal.Say("standard input could not be read", "无法读取标准输入")));
    return kConsoleFailure;
  }
  return failed ? kConsoleFailure : 0;
}

}  // namespace velmora
