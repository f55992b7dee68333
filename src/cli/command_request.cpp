/*
 * Turns the program's arguments into one CommandRequest in two steps. ReadCommandRequest walks the
 * arguments once and records them in a Reader: the request being built, the help and version
 * flags, the words that are no option and the first window-only option. Finish then settles the
 * kind and checks which options and words fit it. Any error ends reading at once and comes back as
 * a kError request carrying an English and a Chinese text. HelpText and VersionText give the texts
 * those two kinds print.
 */
#include "cli/command_request.h"

#include <algorithm>
#include <array>
#include <optional>

#include "cli/message_text.h"
#include "cli/terminal.h"
#include "text/utf8.h"
#include "velmora/version.h"

namespace velmora {
namespace {

using Kind = CommandRequest::Kind;

// The toolkit's own options, which a window run hands on to it: those that take a value, then the
// switches. Only the single-dash forms are accepted.
constexpr std::array<std::string_view, 13> kToolkitOptionsWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-geometry", "-qwindowicon",        "-qwindowtitle",  "-title",  "-display",
    "-style",    "-stylesheet",         "-session"};
// IsToolkitOption tests these switches before the options that take a value.
constexpr std::array<std::string_view, 4> kToolkitSwitches = {"-reverse", "-widgetcount", "-nograb",
                                                              "-dograb"};

// Every error of the command line is built here, so `kind` is kError, both texts are set and the
// other fields keep their defaults.
CommandRequest Error(std::string english, std::string chinese) {
  CommandRequest request;
  request.kind = Kind::kError;
  request.error = std::move(english);
  request.error_chinese = std::move(chinese);
  return request;
}

// The value of an option given as "--name VALUE" or "--name=VALUE" at `i`, which moves past it;
// nothing when `arguments[i]` is not that option. `missing` tells that the value is absent.
std::optional<std::string> OptionValue(std::span<const std::string> arguments, std::size_t& i,
                                       std::string_view name, bool& missing) {
  // "--define=km" gives "km" without moving `i`; "--define km" gives "km" and moves `i` onto it;
  // "--define" as the last argument gives an empty text with `missing` set, so callers test
  // `missing` first; "--defined" gives nothing. "--define=" gives an empty text without `missing`.
  const std::string_view argument = arguments[i];
  if (argument == name) {
    if (i + 1 >= arguments.size()) {
      missing = true;
      return std::string();
    }
    return arguments[++i];
  }
  // The size test comes first so that argument[name.size()] is inside the text.
  if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
    return std::string(argument.substr(name.size() + 1));
  }
  return std::nullopt;
}

// Whether `argument` is one of the toolkit's options; `takes_value` tells whether the next
// argument is its value.
bool IsToolkitOption(std::string_view argument, bool& takes_value) {
  // "-style fusion" takes the next argument as its value; "-style=fusion" carries it and sets no
  // takes_value. "-stylesheet=x" does not match "-style", because the byte after that prefix is no
  // "=", and matches "-stylesheet" later in the loop.
  takes_value = false;
  if (std::find(kToolkitSwitches.begin(), kToolkitSwitches.end(), argument) !=
      kToolkitSwitches.end()) {
    return true;
  }
  for (const std::string_view option : kToolkitOptionsWithValue) {
    if (argument == option) {
      takes_value = true;
      return true;
    }
    if (argument.starts_with(option) && argument.size() > option.size() &&
        argument[option.size()] == '=') {
      return true;
    }
  }
  return false;
}

// A whole number from `low` to `high`, or nothing.
std::optional<int> SmallNumber(std::string_view text, int low, int high) {
  // At most four digits, so the value stays at or below 9999 and cannot overflow; a sign, point or
  // blank fails, and "0032" reads as 32.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// The state ReadCommandRequest fills and Finish reads; help and version stay flags apart from
// request.kind, so their order on the command line does not matter.
struct Reader {
  CommandRequest request;
  bool help = false;
  bool version = false;
  bool category_given = false;
  std::vector<std::string> positional;
  std::optional<std::string> window_only;  // the first option that only a window run takes
};

// Sets the console command; a second one is an error.
std::optional<CommandRequest> SetMode(Reader& reader, Kind kind, std::string_view option) {
  // The kind stays kWindow until a console command is read, so any other kind means one was set
  // already; "--list --list" fails too.
  if (reader.request.kind != Kind::kWindow) {
    return Error(std::string(option) + " cannot be used together with another command",
                 std::string(option) + " 不能与其他命令同时使用");
  }
  reader.request.kind = kind;
  return std::nullopt;
}

CommandRequest Finish(Reader& reader) {
  CommandRequest& request = reader.request;
  if (reader.help) request.kind = Kind::kHelp;
  // Help wins over version: "-v -h" gives kHelp, and both skip every later check.
  if (!reader.help && reader.version) request.kind = Kind::kVersion;
  if (reader.help || reader.version) return request;

  // Only --convert, --list, --define or --batch can have changed the kind by now; kQuery is
  // decided just below.
  const bool console = request.kind != Kind::kWindow;
  if (console && reader.window_only) {
    return Error(*reader.window_only + " is an option of the window, not of a console command",
                 *reader.window_only + " 是窗口的选项，不能用于命令行换算");
  }
  // Words without a command are a question, unless the window was asked for.
  if (!console && !reader.positional.empty() && !reader.window_only) {
    request.kind = Kind::kQuery;
    request.units = std::move(reader.positional);
    return request;
  }
  // The window and --list refuse --terse; a question has returned already, so only kConvert,
  // kDefine and kBatch accept it.
  if (!console || request.kind == Kind::kList) {
    if (request.terse) {
      return Error("--terse works only with --convert, --define or --batch",
                   "--terse 只能与 --convert、--define 或 --batch 一起使用");
    }
  }
  switch (request.kind) {
    case Kind::kWindow:
      if (!reader.positional.empty()) {
        const std::string word = Quoted(reader.positional.front());
        return Error("unexpected argument " + word + " for a window run",
                     "窗口运行不接受参数 " + word);
      }
      if (reader.category_given) {
        return Error("--category works only with --convert, --define or --batch",
                     "--category 只能与 --convert、--define 或 --batch 一起使用");
      }
      return request;
    case Kind::kList:
      // A category comes either as a word or through --category; with --category alone, the
      // category stored in the loop stays.
      if (reader.positional.size() > 1) {
        return Error("unexpected argument " + Quoted(reader.positional[1]),
                     "多余的参数 " + Quoted(reader.positional[1]));
      }
      if (!reader.positional.empty()) {
        if (reader.category_given) {
          return Error("--list takes one category", "--list 只接受一个类别");
        }
        request.category = reader.positional.front();
      }
      return request;
    case Kind::kBatch:
      if (!reader.positional.empty()) {
        return Error("--batch reads its queries from standard input, not from " +
                         Quoted(reader.positional.front()),
                     "--batch 从标准输入读取查询，不接受参数 " + Quoted(reader.positional.front()));
      }
      return request;
    case Kind::kDefine:
      // The --define unit was put at the front of the words, so any other word sits at index 1:
      // "km --define m" reports "km".
      if (reader.positional.size() > 1) {
        return Error("--define takes one unit; unexpected argument " + Quoted(reader.positional[1]),
                     "--define 只接受一个单位；多余的参数 " + Quoted(reader.positional[1]));
      }
      request.units = std::move(reader.positional);
      return request;
    case Kind::kConvert:
      // The value was taken in the loop; the words are FROM and then the TO units.
      if (reader.positional.empty()) {
        return Error("--convert needs the unit to convert from", "--convert 需要换算前的单位");
      }
      request.units = std::move(reader.positional);
      return request;
    default:
      return request;
  }
}

}  // namespace

CommandRequest ReadCommandRequest(std::span<const std::string> arguments) {
  Reader reader;
  CommandRequest& request = reader.request;
  bool options_ended = false;
  // The tests run in order and the first that matches takes the argument; the OptionValue tests
  // can move `i` past a value they consume.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // After "--" every argument is a word, also one that starts with "-".
    if (options_ended) {
      reader.positional.push_back(argument);
      continue;
    }
    bool missing = false;
    bool takes_value = false;
    if (argument == "--") {
      options_ended = true;
    } else if (argument == "--convert") {
      // SetMode runs before the value checks, so a second command is reported before its own
      // missing value.
      if (auto error = SetMode(reader, Kind::kConvert, argument)) return *error;
      // The value comes right after --convert, also when it starts with "-" ("-40").
      if (i + 1 >= arguments.size()) {
        return Error("--convert needs a value and a unit", "--convert 需要一个数值和一个单位");
      }
      request.value = arguments[++i];
    } else if (argument == "--list") {
      if (auto error = SetMode(reader, Kind::kList, argument)) return *error;
    } else if (argument == "--batch") {
      if (auto error = SetMode(reader, Kind::kBatch, argument)) return *error;
    } else if (auto unit = OptionValue(arguments, i, "--define", missing)) {
      if (auto error = SetMode(reader, Kind::kDefine, "--define")) return *error;
      if (missing) return Error("--define needs a unit", "--define 需要一个单位");
      // Inserted at the front so the unit is units.front() even when words came before --define.
      reader.positional.insert(reader.positional.begin(), *unit);
    } else if (argument == "-t" || argument == "--terse") {
      request.terse = true;
    } else if (auto file = OptionValue(arguments, i, "--config", missing)) {
      // "--config=" gives an empty value without `missing`, which is why emptiness is tested as
      // well.
      if (missing || file->empty()) {
        return Error("--config needs a file name", "--config 需要一个文件名");
      }
      request.config = std::filesystem::path(*file);
    } else if (auto category = OptionValue(arguments, i, "--category", missing)) {
      if (missing || category->empty()) {
        return Error("--category needs a category", "--category 需要一个类别");
      }
      request.category = *category;
      reader.category_given = true;
    } else if (argument == "-h" || argument == "--help") {
      reader.help = true;
    } else if (argument == "-v" || argument == "--version") {
      reader.version = true;
    } else if (auto page = OptionValue(arguments, i, "--smoke-test", missing)) {
      // Page 0 or 1 to 32; value_or keeps the earliest window-only option, which Finish names in
      // its error.
      if (missing || !SmallNumber(*page, 0, 32)) {
        return Error("--smoke-test takes a page from 1 to 32, or 0",
                     "--smoke-test 需要 1 到 32 的页码，或 0");
      }
      reader.window_only = reader.window_only.value_or("--smoke-test");
    } else if (auto seconds = OptionValue(arguments, i, "--smoke-test-windows", missing)) {
      if (missing || !SmallNumber(*seconds, 0, 600)) {
        return Error("--smoke-test-windows takes a number of seconds from 0 to 600",
                     "--smoke-test-windows 需要 0 到 600 的秒数");
      }
      reader.window_only = reader.window_only.value_or("--smoke-test-windows");
    } else if (auto query = OptionValue(arguments, i, "--find", missing)) {
      if (missing) return Error("--find needs a question", "--find 需要一个查询");
      reader.window_only = reader.window_only.value_or("--find");
    } else if (argument == "--new-window") {
      reader.window_only = reader.window_only.value_or("--new-window");
    } else if (IsToolkitOption(argument, takes_value)) {
      // The next argument is taken as the value whatever it is, also one starting with "-".
      if (takes_value) {
        if (i + 1 >= arguments.size()) {
          return Error(Quoted(argument) + " needs a value", Quoted(argument) + " 需要一个值");
        }
        ++i;
      }
      reader.window_only = reader.window_only.value_or(argument);
    } else if (argument.size() > 1 && argument.front() == '-' &&
               !(argument[1] >= '0' && argument[1] <= '9') && argument[1] != '.') {
      return Error("unknown option " + Quoted(argument), "未知选项 " + Quoted(argument));
    } else {
      reader.positional.push_back(argument);
    }
  }
  return Finish(reader);
}

std::string HelpText(const Terminal& terminal) {
  // terminal.chinese() decides which of two fixed texts is returned.
  if (terminal.chinese()) {
    return "用法：velmora [--config 文件] [--find 查询] [--new-window]\n"
           "      velmora --convert 数值 原单位 [目标单位 ...] [-t] [--category 类别]\n"
           "      velmora --batch [-t] [--category 类别] < 查询\n"
           "      velmora --define 单位 [-t] [--category 类别]\n"
           "      velmora --list [类别]\n"
           "维尔莫拉把任一单位的数值换算成同类别的所有单位。\n"
           "\n"
           "选项：\n"
           "  -h, --help                显示本帮助。\n"
           "  -v, --version             显示版本信息。\n"
           "  --config <文件>           使用此文件中的设置和单位，而不是通常的 config.dat。\n"
           "                            窗口会从随程序发布的设置创建不存在的文件；\n"
           "                            命令行换算只读取，文件不存在即报错。\n"
           "  --convert <数值> <原单位> [<目标单位> ...]\n"
           "                            把以原单位给出的数值（数字，或 1/3、2(3+4) 这样的算式）\n"
           "                            换算成各目标单位，不给目标单位则换算成同类别的其他\n"
           "                            所有单位，每行一个：数值（最多 15 位有效数字）、空格和\n"
           "                            单位名称。单位可用符号（km，大小写须一致）、全名\n"
           "                            （千米(km)）或不带括号的名称（千米）；µ、开头的 u、\n"
           "                            °C、degC、*、m^2、m²、m3 等写法也可找到唯一的单位。\n"
           "                            不打开窗口。\n"
           "  --batch                   从标准输入每行读取一个查询（数值 原单位 [目标单位 ...]，\n"
           "                            以空白分隔，含空格的名称可加引号），每行输出一行答案，\n"
           "                            多个目标以制表符分隔；失败的查询输出空行，错误信息连同\n"
           "                            行号写到标准错误。\n"
           "  --define <单位>           显示一个单位等于其类别基准单位的多少，以及所属类别。\n"
           "  -t, --terse               只输出数值。\n"
           "  --find <查询>             打开窗口，在查找框中显示此查询并选中其答案。\n"
           "  --new-window              总是打开新的窗口，而不是唤起已在运行的窗口。\n"
           "  --category <类别>         只在此类别中查找单位，用于几个类别共有的符号。\n"
           "  --list [<类别>]           列出各单位，每行一个，以制表符分隔：类别、符号、全名、\n"
           "                            保存的换算系数，第一行为标题。类别可用编号（1 到 32）、\n"
           "                            节名（unit5）、按钮名称（质量）或英文名称：length、area、\n"
           "                            "
           "volume、temperature、mass、force、pressure、work、energy、\n"
           "                            density、storage、acceleration、speed、time、\n"
           "                            kinematic-viscosity、dynamic-viscosity、volume-flow、\n"
           "                            mass-flow、luminous-intensity、luminance。\n"
           "\n"
           "命令行换算的错误以一行写到标准错误，退出状态为 2；错误的选项同样以状态 2 结束。\n"
           "窗口需要图形显示（DISPLAY 或 WAYLAND_DISPLAY）。\n";
  }
  return "Usage: velmora [--config FILE] [--find QUERY] [--new-window]\n"
         "       velmora --convert VALUE FROM [TO ...] [-t] [--category CATEGORY]\n"
         "       velmora --batch [-t] [--category CATEGORY] < QUERIES\n"
         "       velmora --define UNIT [-t] [--category CATEGORY]\n"
         "       velmora --list [CATEGORY]\n"
         "Velmora converts a value typed in any unit into all units of its category.\n"
         "\n"
         "Options:\n"
         "  -h, --help                Displays this help.\n"
         "  -v, --version             Displays version information.\n"
         "  --config <FILE>           Keep the settings and unit lists in FILE instead of the\n"
         "                            usual config.dat. The window creates a FILE that does not\n"
         "                            exist from the shipped settings; the console commands only\n"
         "                            read it and report a missing one.\n"
         "  --convert <VALUE> <FROM> [<TO> ...]\n"
         "                            Print VALUE, a number or an arithmetic expression such as\n"
         "                            1/3 or 2(3+4), given in unit FROM, in each unit TO, or in\n"
         "                            every other unit of FROM's category, one line each: the\n"
         "                            number (at most 15 significant digits), a space and the\n"
         "                            unit's name. Units are named by their symbol, exactly as\n"
         "                            stored (km; Mg is not mg), their whole name (千米(km)) or\n"
         "                            their name without the bracket (千米); µ, a leading u,\n"
         "                            °C, degC, *, m^2, m² and m3 find a unit where they name\n"
         "                            exactly one. No window is opened.\n"
         "  --batch                   Read one query per line from standard input (VALUE FROM\n"
         "                            [TO ...], separated by blanks, names with blanks in\n"
         "                            quotes) and write one line per query: the answers as\n"
         "                            --convert prints them, separated by tabs; an empty line for\n"
         "                            a query that failed, whose message goes to standard error\n"
         "                            with its line number.\n"
         "  --define <UNIT>           Print what one unit is in its category's base unit, and\n"
         "                            its category.\n"
         "  -t, --terse               Print the numbers alone.\n"
         "  --find <QUERY>            Open the window with QUERY in its find box and its answer\n"
         "                            chosen.\n"
         "  --new-window              Always start a window of its own instead of raising the one\n"
         "                            that runs.\n"
         "  --category <CATEGORY>     Look for the units in CATEGORY only, for symbols that\n"
         "                            several categories share.\n"
         "  --list [<CATEGORY>]       Print the units, one per line, in tab-separated columns\n"
         "                            after a header line: category, symbol, whole name, factor\n"
         "                            as stored. A category is named by its number (1 to 32),\n"
         "                            its section (unit5), its button's name (质量) or its\n"
         "                            English name: length, area, volume, temperature, mass,\n"
         "                            force, pressure, work, energy, density, storage,\n"
         "                            acceleration, speed, time, kinematic-viscosity,\n"
         "                            dynamic-viscosity, volume-flow, mass-flow,\n"
         "                            luminous-intensity, luminance.\n"
         "\n"
         "Console commands print errors as one line on standard error and end with status 2;\n"
         "so does a faulty command line. The window needs a display (DISPLAY or "
         "WAYLAND_DISPLAY).\n";
}

std::string VersionText() {
  // kVersion comes from velmora/version.h; the text ends in a newline like the help text.
  return "velmora " + std::string(kVersion) + "\n";
}

}  // namespace velmora
