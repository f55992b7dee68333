#include "cli/console.h"

#include <cstdlib>
#include <memory>
#include <variant>

#include "cli/console_session.h"
#include "cli/terminal.h"

namespace velmora {
namespace {

std::string Line(std::string_view message) {
  return "velmora: " + std::string(message) + "\n";
}

ConsoleResult Failure(std::string_view message, std::string warnings = {}) {
  return ConsoleResult{kConsoleFailure, {}, std::move(warnings) + Line(message)};
}

std::string WarningLines(ConsoleSession& session) {
  std::string lines;
  for (const Message& warning : session.TakeWarnings()) lines += Line(warning);
  return lines;
}

// The answers of one query on one line: "number name" (or the number alone), tab-separated.
std::string Joined(const std::vector<Answer>& answers, bool terse, std::string_view separator) {
  std::string text;
  for (const Answer& answer : answers) {
    if (!text.empty()) text += separator;
    text += terse ? answer.number : answer.number + " " + answer.name;
  }
  return text;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The words of a batch line: separated by blanks, a word in single or double quotes may hold
// blanks ("短吨力(2000 lbf)"). Nothing, with `unclosed` set, when a quote is never closed.
std::vector<std::string> Words(std::string_view line, bool& unclosed) {
  std::vector<std::string> words;
  unclosed = false;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string word;
    while (i < line.size() && !IsBlank(line[i])) {
      const char c = line[i];
      if (c == '"' || c == '\'') {
        const std::size_t close = line.find(c, i + 1);
        if (close == std::string_view::npos) {
          unclosed = true;
          return {};
        }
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

bool WriteAll(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

struct LineReader {
  char* data = nullptr;
  std::size_t capacity = 0;
  ~LineReader() { std::free(data); }
};

}  // namespace

ConsoleResult RunConsoleCommand(const CommandRequest& request, const Terminal& terminal) {
  auto opened = ConsoleSession::Open(request, terminal);
  if (const auto* message = std::get_if<Message>(&opened)) return Failure(*message);
  ConsoleSession& session = std::get<ConsoleSession>(opened);
  std::variant<Output, Message> answer;
  switch (request.kind) {
    case CommandRequest::Kind::kConvert: {
      auto converted = session.Convert(request.value, request.units, request.category);
      if (auto* message = std::get_if<Message>(&converted)) {
        answer = std::move(*message);
      } else {
        const auto& answers = std::get<std::vector<Answer>>(converted);
        answer =
            Output{answers.empty() ? std::string() : Joined(answers, request.terse, "\n") + "\n"};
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
  for (unsigned long number = 1;; ++number) {
    const ssize_t length = ::getline(&reader.data, &reader.capacity, in);
    if (length < 0) break;
    std::string_view bytes(reader.data, static_cast<std::size_t>(length));
    if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
    const std::string line = terminal.Decode(bytes);

    std::string answer;
    std::string problem;
    bool unclosed = false;
    std::vector<std::string> words = Words(line, unclosed);
    if (unclosed) {
      problem = terminal.Say("a quote is not closed", "引号没有闭合");
    } else if (words.size() == 1) {
      problem = terminal.Say("a query needs a value and a unit", "查询需要一个数值和一个单位");
    } else if (words.size() > 1) {
      const std::string value = std::move(words.front());
      words.erase(words.begin());
      auto converted = session.Convert(value, words, request.category);
      if (auto* message = std::get_if<Message>(&converted)) {
        problem = std::move(*message);
      } else {
        answer = Joined(std::get<std::vector<Answer>>(converted), request.terse, "\t");
      }
    }
    std::string notes = WarningLines(session);
    if (!problem.empty()) {
      failed = true;
      notes += Line(std::string(terminal.Say("line ", "第 ")) + std::to_string(number) +
                    terminal.Say(": ", " 行：").data() + problem);
    }
    if (!notes.empty()) say(notes);
    if (!WriteAll(out, terminal.Encode(answer + "\n")) || std::fflush(out) != 0) {
      say(Line(terminal.Say("the output could not be written", "无法写出结果")));
      return kConsoleFailure;
    }
  }
  if (std::ferror(in)) {
    say(Line(terminal.Say("standard input could not be read", "无法读取标准输入")));
    return kConsoleFailure;
  }
  return failed ? kConsoleFailure : 0;
}

}  // namespace velmora
