#include "cli/console_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "cli/command_request.h"
#include "cli/message_text.h"
#include "cli/value_text.h"
#include "convert/format_number.h"
#include "convert/temperature.h"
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

// The settings file a console run reads: the one asked for, else the window's own, else — when
// the user has none yet — the installed copy that the window's first run would copy.
std::filesystem::path ConsoleSettingsPath(const CommandRequest& request) {
  if (!request.config.empty()) {
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(request.config, error);
    return error ? request.config : file;
  }
  const SettingsEnvironment environment = CurrentSettingsEnvironment();
  const std::filesystem::path file = ResolveSettingsPath(environment);
  std::error_code error;
  if (std::filesystem::exists(file, error) || file == PortableSettingsPath(environment)) {
    return file;
  }
  const std::filesystem::path shipped = ShippedSettingsPath(environment);
  return std::filesystem::exists(shipped, error) ? shipped : file;
}

// Why `file` cannot be read, or nothing when it can.
std::optional<std::string> Unreadable(const std::filesystem::path& file, const Terminal& t) {
  struct stat status {};
  int error = 0;
  if (::stat(file.c_str(), &status) != 0) {
    error = errno;
  } else if (S_ISDIR(status.st_mode)) {
    return std::string(t.Say("it is a folder", "这是一个文件夹"));
  } else if (!S_ISREG(status.st_mode)) {
    return std::string(t.Say("it is not a regular file", "这不是普通文件"));
  } else {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0) {
      ::close(descriptor);
      return std::nullopt;
    }
    error = errno;
  }
  switch (error) {
    case ENOENT:
      return std::string(t.Say("no such file", "文件不存在"));
    case EACCES:
    case EPERM:
      return std::string(t.Say("permission denied", "没有读取权限"));
    case ENOTDIR:
      return std::string(t.Say("a part of its path is not a folder", "路径中有一部分不是文件夹"));
    default:
      return std::string(t.Say("", "读取失败：")) + std::strerror(error);
  }
}

bool IsTemperature(const CatalogueCategory& category) {
  return category.page == kTemperaturePage;
}

// The temperature scale of a unit of the temperature category: its place among the first five.
std::optional<TemperatureScale> ScaleOf(const CatalogueUnit& unit) {
  const int index = TemperatureRowIndex(unit.row);
  if (index < 0) return std::nullopt;
  return ScaleOfRow(index);
}

bool GoodFactor(double factor) {
  return std::isfinite(factor) && factor > 0.0;
}

}  // namespace

std::variant<ConsoleSession, Message> ConsoleSession::Open(const CommandRequest& request,
                                                           const Terminal& terminal) {
  const std::filesystem::path file = ConsoleSettingsPath(request);
  const std::string shown = Shown(file.string());
  if (const auto why = Unreadable(file, terminal)) {
    return std::string(terminal.Say("cannot read the settings file ", "无法读取设置文件 ")) +
           shown + terminal.Say(": ", "：").data() + *why;
  }
  std::vector<CatalogueCategory> catalogue = ReadUnitCatalogue(SettingsSnapshot(file));
  const bool any = std::any_of(catalogue.begin(), catalogue.end(),
                               [](const CatalogueCategory& c) { return !c.units.empty(); });
  if (!any) {
    return std::string(terminal.Say("the settings file ", "设置文件 ")) + shown +
           terminal
               .Say(" holds no units: it is empty, damaged or not a settings file of Velmora",
                    " 中没有任何单位：文件为空、已损坏或不是维尔莫拉的设置文件")
               .data();
  }
  return ConsoleSession(terminal, std::move(catalogue));
}

ConsoleSession::ConsoleSession(const Terminal& terminal, std::vector<CatalogueCategory> catalogue)
    : terminal_(terminal), catalogue_(std::move(catalogue)), index_(catalogue_) {}

std::vector<Message> ConsoleSession::TakeWarnings() {
  return std::exchange(warnings_, {});
}

// How a category is named in messages: its button's caption, with its number when another
// category has the same caption ("自定义 (21)"), or its section when it has none.
std::string ConsoleSession::Label(std::size_t index) const {
  const CatalogueCategory& category = catalogue_[index];
  if (category.caption.empty()) return UnitSection(category.page);
  const auto same = std::count_if(catalogue_.begin(), catalogue_.end(), [&](const auto& other) {
    return other.caption == category.caption;
  });
  if (same > 1) return Shown(category.caption) + " (" + std::to_string(category.page) + ")";
  return Shown(category.caption);
}

std::string ConsoleSession::Describe(const UnitKey& key) const {
  if (terminal_.chinese()) return Shown(UnitOf(key).name) + "（" + Label(key.category) + "）";
  return Shown(UnitOf(key).name) + " in " + Label(key.category);
}

std::string ConsoleSession::DescribeAll(const std::vector<UnitKey>& keys) const {
  std::string text;
  for (const UnitKey& key : keys) {
    if (!text.empty()) text += Say(", ", "、");
    text += Describe(key);
  }
  return text;
}

std::variant<ConsoleSession::Filter, Message> ConsoleSession::Categories(
    std::string_view category) const {
  if (category.empty()) return Filter{};
  Filter filter = NamedCategories(catalogue_, category);
  if (filter.empty()) return std::string(Say("unknown category ", "未知类别 ")) + Quoted(category);
  return filter;
}

std::variant<std::vector<UnitKey>, Message> ConsoleSession::Candidates(
    const Filter& filter, std::string_view name) const {
  const auto allowed = [&](const UnitKey& key) {
    return filter.empty() || std::find(filter.begin(), filter.end(), key.category) != filter.end();
  };
  const auto within = [&](std::vector<UnitKey> keys) {
    std::erase_if(keys, [&](const UnitKey& key) { return !allowed(key); });
    return keys;
  };
  if (std::vector<UnitKey> exact = within(index_.Exact(name)); !exact.empty()) return exact;
  const std::vector<UnitKey> variant = within(index_.Variant(name));
  // A typed variant answers only where it names one unit; otherwise the user must choose.
  if (variant.size() == 1) return variant;

  std::string message = std::string(Say("unknown unit ", "未知单位 ")) + Quoted(name);
  if (!filter.empty()) message += Say(" in the category given", "（在所给类别中）");
  std::vector<NearName> near;
  for (const UnitKey& key : variant) near.push_back(NearName{key, std::string(name)});
  if (near.empty()) {
    for (NearName& candidate : index_.CaseBlind(name)) {
      if (allowed(candidate.key)) near.push_back(std::move(candidate));
    }
  }
  if (!near.empty()) {
    message += Say("; did you mean ", "；是否指 ");
    for (std::size_t i = 0; i < near.size(); ++i) {
      if (i > 0)
        message += Say(i + 1 == near.size() ? " or " : ", ", i + 1 == near.size() ? " 或 " : "、");
      const CatalogueUnit& unit = UnitOf(near[i].key);
      const std::string bare = BareUnitName(unit.name);
      std::string form = variant.empty() ? near[i].form : unit.name;
      message += Quoted(form) + Say(" (", "（");
      if (bare != form) message += Shown(bare) + Say(", ", "，");
      message += Label(near[i].key.category) + Say(")", "）");
    }
    message += Say("?", "？");
    return message;
  }
  std::vector<UnitKey> close;
  for (const UnitKey& key : index_.Close(name, kCloseMatchLimit * 4)) {
    if (allowed(key) && close.size() < kCloseMatchLimit) close.push_back(key);
  }
  if (!close.empty()) message += Say("; close matches: ", "；相近的单位：") + DescribeAll(close);
  return message;
}

// One unit per name, all in one category: the category that holds every named unit.
std::variant<std::vector<UnitKey>, Message> ConsoleSession::Resolve(
    const Filter& filter, const std::vector<std::string>& names) const {
  std::vector<std::vector<UnitKey>> candidates;
  for (const std::string& name : names) {
    auto found = Candidates(filter, name);
    if (auto* message = std::get_if<Message>(&found)) return std::move(*message);
    candidates.push_back(std::get<std::vector<UnitKey>>(std::move(found)));
  }
  const auto in_category = [](const std::vector<UnitKey>& keys, std::size_t category) {
    std::vector<UnitKey> found;
    for (const UnitKey& key : keys) {
      if (key.category == category) found.push_back(key);
    }
    return found;
  };
  std::vector<std::size_t> common;
  for (std::size_t c = 0; c < catalogue_.size(); ++c) {
    const bool all = std::all_of(candidates.begin(), candidates.end(),
                                 [&](const auto& keys) { return !in_category(keys, c).empty(); });
    if (all) common.push_back(c);
  }
  if (common.empty()) {
    std::string message(
        Say("the units belong to different categories:", "这些单位属于不同的类别："));
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) message += Say(";", "；");
      message += Say(" ", "") + Quoted(names[i]) + Say(" is ", " 是 ") + DescribeAll(candidates[i]);
    }
    return message;
  }
  if (common.size() > 1) {
    std::vector<UnitKey> shown;
    for (const UnitKey& key : candidates.front()) {
      if (std::find(common.begin(), common.end(), key.category) != common.end()) {
        shown.push_back(key);
      }
    }
    return Quoted(names.front()) + Say(" is ambiguous: ", " 有歧义：").data() + DescribeAll(shown) +
           Say("; name the category with --category", "；请用 --category 指定类别").data();
  }
  std::vector<UnitKey> resolved;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::vector<UnitKey> keys = in_category(candidates[i], common.front());
    if (keys.size() > 1) {
      return Quoted(names[i]) + Say(" is ambiguous: ", " 有歧义：").data() + DescribeAll(keys) +
             Say("; give the unit's whole name", "；请给出单位的全名").data();
    }
    resolved.push_back(keys.front());
  }
  return resolved;
}

// Why a unit cannot take part in a conversion, or nothing when it can.
std::optional<Message> ConsoleSession::Unconvertible(const UnitKey& key) const {
  const CatalogueUnit& unit = UnitOf(key);
  if (IsTemperature(CategoryOf(key))) {
    if (ScaleOf(unit)) return std::nullopt;
    return Quoted(unit.name) +
           Say(" has no temperature formula: only the first five units of the temperature "
               "category convert",
               " 没有温度公式：温度类别中只有前五个单位可以换算")
               .data();
  }
  if (GoodFactor(unit.factor)) return std::nullopt;
  return Quoted(unit.name) +
         Say(" has no usable factor in the settings file (", " 在设置文件中没有可用的换算系数（")
             .data() +
         Quoted(unit.factor_text) + Say(")", "）").data();
}

// Whether a unit is left out of a whole category's answer for its factor; warns once a run.
bool ConsoleSession::Skipped(const UnitKey& key) {
  const CatalogueUnit& unit = UnitOf(key);
  if (IsTemperature(CategoryOf(key)) || GoodFactor(unit.factor)) return false;
  if (warned_.emplace(key.category, key.unit).second) {
    warnings_.push_back(std::string(Say("warning: skipped ", "警告：已跳过 ")) + Quoted(unit.name) +
                        Say(" in ", "（").data() + Label(key.category) +
                        Say(": its factor ", "）：换算系数 ").data() + Quoted(unit.factor_text) +
                        Say(" is not a positive number", " 不是正数").data());
  }
  return true;
}

std::variant<std::vector<Answer>, Message> ConsoleSession::Convert(
    std::string_view value_text, const std::vector<std::string>& names, std::string_view category) {
  const ValueReading reading = ReadValueText(value_text);
  if (!reading.value) {
    const std::string value = Quoted(value_text);
    switch (reading.fault) {
      case ValueFault::kSideBySide:
        return value +
               Say(" is not a number: two numbers stand side by side", " 不是一个数：两个数并列")
                   .data();
      case ValueFault::kOutOfRange:
        return value +
               Say(" is out of range: its value is beyond what a number can hold", " 超出数值范围")
                   .data();
      case ValueFault::kDivisionByZero:
        return value + Say(" divides by zero", " 除数为零").data();
      case ValueFault::kUndefined:
        return value + Say(" has no value (as the tangent of 90 degrees or the logarithm of 0)",
                           " 没有值（如 90 度的正切或 0 的对数）")
                           .data();
      default:
        return value +
               Say(" is not a number or an arithmetic expression", " 不是数字或算式").data();
    }
  }
  const auto filter = Categories(category);
  if (const auto* message = std::get_if<Message>(&filter)) return *message;
  auto resolved = Resolve(std::get<Filter>(filter), names);
  if (auto* message = std::get_if<Message>(&resolved)) return std::move(*message);
  const std::vector<UnitKey>& keys = std::get<std::vector<UnitKey>>(resolved);
  for (const UnitKey& key : keys) {
    if (auto why = Unconvertible(key)) return std::move(*why);
  }

  const UnitKey from = keys.front();
  const CatalogueUnit& source = UnitOf(from);
  std::vector<UnitKey> targets(keys.begin() + 1, keys.end());
  if (targets.empty()) {
    // Every other unit of the category that can be converted, in page order.
    const std::size_t count = CategoryOf(from).units.size();
    for (std::size_t u = 0; u < count; ++u) {
      const UnitKey key{from.category, u};
      if (u == from.unit || Skipped(key)) continue;
      if (!Unconvertible(key)) targets.push_back(key);
    }
  }
  const double value = *reading.value;
  const bool temperature = IsTemperature(CategoryOf(from));
  if (temperature && BelowAbsoluteZero(*ScaleOf(source), value)) {
    const TemperatureScale scale = *ScaleOf(source);
    return Quoted(value_text) + " " + Shown(source.name) +
           Say(" is below absolute zero (", " 低于绝对零度（").data() +
           FormatShortNumber(AbsoluteZero(scale)) + " " + Shown(source.name) +
           Say(")", "）").data();
  }
  const double base = temperature ? ToCelsius(*ScaleOf(source), value) : value / source.factor;
  std::vector<Answer> answers;
  for (const UnitKey& target : targets) {
    const CatalogueUnit& unit = UnitOf(target);
    const double converted = temperature ? FromCelsius(*ScaleOf(unit), base) : base * unit.factor;
    if (!std::isfinite(converted)) {
      return std::string(Say("the value in ", "换算成 ")) + Quoted(unit.name) +
             Say(" is beyond the range of numbers", " 的值超出数值范围").data();
    }
    answers.push_back(Answer{FormatShortNumber(converted), Shown(unit.name)});
  }
  return answers;
}

std::variant<Output, Message> ConsoleSession::Define(std::string_view name,
                                                     std::string_view category, bool terse) {
  const auto filter = Categories(category);
  if (const auto* message = std::get_if<Message>(&filter)) return *message;
  auto resolved = Resolve(std::get<Filter>(filter), {std::string(name)});
  if (auto* message = std::get_if<Message>(&resolved)) return std::move(*message);
  const UnitKey key = std::get<std::vector<UnitKey>>(resolved).front();
  if (auto why = Unconvertible(key)) return std::move(*why);
  const CatalogueCategory& owner = CategoryOf(key);
  const CatalogueUnit& unit = UnitOf(key);
  // The base unit: the first whose factor is 1, else the first that converts.
  std::optional<std::size_t> base;
  for (std::size_t u = 0; u < owner.units.size() && !base; ++u) {
    if (!Unconvertible(UnitKey{key.category, u}) && owner.units[u].factor == 1.0) base = u;
  }
  for (std::size_t u = 0; u < owner.units.size() && !base; ++u) {
    if (!Unconvertible(UnitKey{key.category, u})) base = u;
  }
  const CatalogueUnit& reference = owner.units[*base];
  const double value = IsTemperature(owner)
                           ? FromCelsius(*ScaleOf(reference), ToCelsius(*ScaleOf(unit), 1.0))
                           : reference.factor / unit.factor;
  const std::string number = FormatShortNumber(value);
  if (terse) return Output{number + "\n"};
  return Output{"1 " + Shown(unit.name) + " = " + number + " " + Shown(reference.name) + "\n" +
                Say("category: ", "类别：").data() + Label(key.category) + "\n"};
}

std::variant<Output, Message> ConsoleSession::List(std::string_view category) {
  const auto filter = Categories(category);
  if (const auto* message = std::get_if<Message>(&filter)) return *message;
  const Filter& wanted = std::get<Filter>(filter);
  std::string out = "category\tsymbol\tname\tfactor\n";
  for (std::size_t c = 0; c < catalogue_.size(); ++c) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), c) == wanted.end()) continue;
    const std::string label = Label(c);
    for (std::size_t u = 0; u < catalogue_[c].units.size(); ++u) {
      if (Skipped(UnitKey{c, u})) continue;
      const CatalogueUnit& unit = catalogue_[c].units[u];
      out += label + "\t" + Shown(UnitNameSymbol(unit.name)) + "\t" + Shown(unit.name) + "\t" +
             Shown(unit.factor_text) + "\n";
    }
  }
  return Output{out};
}

}  // namespace velmora
