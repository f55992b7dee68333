/*
 * Opens one settings file for a console run and answers the run's questions from it in the
 * terminal's language. Open picks the file, checks that it can be opened for reading, builds a
 * QueryEngine from a snapshot of it, and refuses it when no category holds a unit. Convert, Ask
 * and AskWords go through the engine and then Said, which turns a failure into a message, queues a
 * warning for each skipped unit and escapes the names in the answer. Define and List read the
 * engine's catalogue directly. Warnings wait in warnings_ until TakeWarnings hands them over and
 * empties the list, while warned_ keeps any unit from being warned about twice.
 */
#include "cli/console_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "cli/command_request.h"
#include "cli/console_messages.h"
#include "cli/message_text.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "text/utf8.h"
#include "units/category.h"

namespace velmora {
namespace {

// Close matches named in an error about an unknown unit.
constexpr std::size_t kCloseMatchLimit = 5;

std::string Shown(std::string_view text) {
  return EscapeControls(text);
}

// The settings file a console run reads: the one asked for, else the one every reader uses.
std::filesystem::path ConsoleSettingsPath(const CommandRequest& request) {
  // An empty config means no file was asked for.
  if (!request.config.empty()) {
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(request.config, error);
    // If the path cannot be made absolute it is used as given, so the message still names the file
    // the user typed.
    return error ? request.config : file;
  }
  return ReadOnlySettingsPath();
}

// Why `file` cannot be read, or nothing when it can.
std::optional<std::string> Unreadable(const std::filesystem::path& file, const Terminal& t) {
  struct stat status {};
  int error = 0;
  // stat follows symbolic links, so a link to a regular file passes, and a link to a folder is
  // reported as a folder.
  if (::stat(file.c_str(), &status) != 0) {
    error = errno;
  } else if (S_ISDIR(status.st_mode)) {
    return std::string(t.Say("it is a folder", "这是一个文件夹"));
  } else if (!S_ISREG(status.st_mode)) {
    return std::string(t.Say("it is not a regular file", "这不是普通文件"));
  } else {
    // The file is opened and closed at once, only to test that reading it is allowed. O_NONBLOCK
    // keeps that open from waiting should the path no longer be a regular file.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0) {
      ::close(descriptor);
      return std::nullopt;
    }
    error = errno;
  }
  // errno from either stat or open chooses the reason; anything not listed falls through to the C
  // library's text.
  switch (error) {
    case ENOENT:
      return std::string(t.Say("no such file", "文件不存在"));
    case EACCES:
    case EPERM:
      return std::string(t.Say("permission denied", "没有读取权限"));
    case ENOTDIR:
      return std::string(t.Say("a part of its path is not a folder", "路径中有一部分不是文件夹"));
    default:
      // Only LC_CTYPE is taken from the environment, so strerror's text is the C library's
      // untranslated wording. Chinese therefore prefixes it with its own words, while English
      // shows it alone.
      return std::string(t.Say("", "读取失败：")) + std::strerror(error);
  }
}

}  // namespace

std::variant<ConsoleSession, Message> ConsoleSession::Open(const CommandRequest& request,
                                                           const Terminal& terminal) {
  const std::filesystem::path file = ConsoleSettingsPath(request);
  const std::string shown = Shown(file.string());
  // Readability is checked before the engine is built. A missing or forbidden file then names its
  // real reason instead of showing up as a file that holds no units.
  if (const auto why = Unreadable(file, terminal)) {
    return std::string(terminal.Say("cannot read the settings file ", "无法读取设置文件 ")) +
           shown + terminal.Say(": ", "：").data() + *why;
  }
  QueryEngine engine = QueryEngine::FromSettings(SettingsSnapshot(file));
  const auto& catalogue = engine.catalogue();
  // A file that reads but yields no unit in any category is refused, whether it is empty, damaged
  // or of another kind.
  const bool any = std::any_of(catalogue.begin(), catalogue.end(),
                               [](const CatalogueCategory& c) { return !c.units.empty(); });
  if (!any) {
    return std::string(terminal.Say("the settings file ", "设置文件 ")) + shown +
           terminal
               .Say(" holds no units: it is empty, damaged or not a settings file of Velmora",
                    " 中没有任何单位：文件为空、已损坏或不是维尔莫拉的设置文件")
               .data();
  }
  return ConsoleSession(terminal, std::move(engine));
}

ConsoleSession::ConsoleSession(const Terminal& terminal, QueryEngine engine)
    : terminal_(terminal), engine_(std::move(engine)) {}

std::vector<Message> ConsoleSession::TakeWarnings() {
  return std::exchange(warnings_, {});
}

void ConsoleSession::WarnSkipped(const std::string& category, const std::string& name,
                                 const std::string& factor) {
  // The key joins category and name with a line break, so each pair is warned about once per
  // session. insert reports false for a pair already seen, and that call returns early.
  if (!warned_.insert(category + "\n" + name).second) return;
  const auto say = [&](std::string_view english, std::string_view chinese) {
    return std::string(terminal_.Say(english, chinese));
  };
  // The factor is quoted as stored, so the user can find the offending text in the settings file.
  warnings_.push_back(say("warning: skipped ", "警告：已跳过 ") + Quoted(name) + say(" in ", "（") +
                      Shown(category) + say(": its factor ", "）：换算系数 ") + Quoted(factor) +
                      say(" is not a positive number", " 不是正数"));
}

std::variant<QueryAnswer, Message> ConsoleSession::Said(QueryResult result) {
  // A failure becomes a message at once and adds no warnings.
  if (auto* failure = std::get_if<QueryFailure>(&result)) {
    return DescribeFailure(*failure, terminal_);
  }
  QueryAnswer answer = std::get<QueryAnswer>(std::move(result));
  if (!answer.skipped.empty()) {
    // page is one-based, so page 1 indexes catalogue entry 0.
    const std::size_t category = static_cast<std::size_t>(answer.page - 1);
    // The category's units are walked in catalogue order, so warnings follow that order rather
    // than the order of skipped. warned_ keeps a name stored twice from being warned about twice.
    for (const CatalogueUnit& unit : engine_.catalogue()[category].units) {
      if (std::find(answer.skipped.begin(), answer.skipped.end(), unit.name) !=
          answer.skipped.end()) {
        WarnSkipped(answer.category, unit.name, unit.factor_text);
      }
    }
  }
  // Names are escaped only here, after the warnings took the raw catalogue names, so the caller
  // can print the answer as it stands.
  for (QueryTarget& target : answer.targets) target.name = Shown(target.name);
  answer.source = Shown(answer.source);
  return answer;
}

std::variant<QueryAnswer, Message> ConsoleSession::Convert(std::string_view value,
                                                           const std::vector<std::string>& names,
                                                           std::string_view category) {
  return Said(engine_.Convert(value, names, category));
}

std::variant<QueryAnswer, Message> ConsoleSession::Ask(std::string_view line,
                                                       std::string_view category) {
  return Said(engine_.Ask(line, category));
}

std::variant<QueryAnswer, Message> ConsoleSession::AskWords(std::vector<std::string> words,
                                                            std::string_view category) {
  return Said(engine_.AskWords(std::move(words), category));
}

std::variant<Output, Message> ConsoleSession::Define(std::string_view name,
                                                     std::string_view category, bool terse) {
  auto resolved = engine_.ResolveUnit(name, category);
  if (auto* failure = std::get_if<QueryFailure>(&resolved)) {
    return DescribeFailure(*failure, terminal_);
  }
  // The key holds a category index and a unit position within it, both of which index the
  // catalogue directly.
  const UnitKey key = std::get<UnitKey>(resolved);
  const CatalogueCategory& owner = engine_.catalogue()[key.category];
  const CatalogueUnit& unit = owner.units[key.unit];
  // The base unit: the first whose factor is 1, else the first that converts.
  std::optional<std::size_t> base;
  // For example, with km (1000), m (1) and cm (0.01) all convertible, the base is m. If no unit
  // has factor 1, the first convertible unit is taken.
  for (std::size_t u = 0; u < owner.units.size() && !base; ++u) {
    if (engine_.Convertible(UnitKey{key.category, u}) && owner.units[u].factor == 1.0) base = u;
  }
  for (std::size_t u = 0; u < owner.units.size() && !base; ++u) {
    if (engine_.Convertible(UnitKey{key.category, u})) base = u;
  }
  // If no unit converts, the unit itself stands as base, and the conversion below reports why it
  // fails.
  if (!base) base = key.unit;
  // The category is passed as its page number in text, which keeps the lookup inside the owner
  // even when the name also exists in other categories.
  auto converted =
      engine_.Convert("1", {unit.name, owner.units[*base].name}, std::to_string(owner.page));
  // A name stored twice in one category converts by its first; say what was asked instead.
  if (auto* failure = std::get_if<QueryFailure>(&converted)) {
    return DescribeFailure(*failure, terminal_);
  }
  const QueryAnswer& answer = std::get<QueryAnswer>(converted);
  // The single target is the base unit, so Define on the base itself prints "1 m = 1 m".
  const std::string& number = answer.targets.front().number;
  // Terse prints the number alone, as "1000" for km against m.
  if (terse) return Output{number + "\n"};
  return Output{"1 " + Shown(unit.name) + " = " + number + " " + Shown(owner.units[*base].name) +
                "\n" + terminal_.Say("category: ", "类别：").data() +
                Shown(engine_.CategoryLabel(key.category)) + "\n"};
}

std::variant<Output, Message> ConsoleSession::List(std::string_view category) {
  // An unknown category gives no filter at all; an empty list lets every category through.
  const auto filter = engine_.Categories(category);
  if (!filter) {
    return std::string(terminal_.Say("unknown category ", "未知类别 ")) + Quoted(category);
  }
  // The header stays in English whatever the terminal's language, so other programs can read the
  // columns.
  std::string out = "category\tsymbol\tname\tfactor\n";
  const auto& catalogue = engine_.catalogue();
  for (std::size_t c = 0; c < catalogue.size(); ++c) {
    if (!filter->empty() && std::find(filter->begin(), filter->end(), c) == filter->end()) continue;
    const std::string label = Shown(engine_.CategoryLabel(c));
    for (std::size_t u = 0; u < catalogue[c].units.size(); ++u) {
      const CatalogueUnit& unit = catalogue[c].units[u];
      // Temperature units are listed even when they have no usable factor, because they convert by
      // formula. Any other unit that cannot convert is skipped with a warning.
      if (catalogue[c].page != kTemperaturePage && !engine_.Convertible(UnitKey{c, u})) {
        WarnSkipped(engine_.CategoryLabel(c), unit.name, unit.factor_text);
        continue;
      }
      out += label + "\t" + Shown(UnitNameSymbol(unit.name)) + "\t" + Shown(unit.name) + "\t" +
             Shown(unit.factor_text) + "\n";
    }
  }
  // Warnings from skipped units are not part of the output; the caller fetches them with
  // TakeWarnings.
  return Output{out};
}

}  // namespace velmora
