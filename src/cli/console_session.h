#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/terminal.h"
#include "units/unit_catalogue.h"
#include "units/unit_names.h"

namespace velmora {

struct CommandRequest;

// One converted value: the number as the console writes it and the unit's name.
struct Answer {
  std::string number;
  std::string name;
};

// A message for the user (UTF-8, everything from outside escaped), without "velmora: ".
using Message = std::string;

// Lines of output, each ending with a line break.
struct Output {
  std::string text;
};

// The units of one settings file, read once, and the questions a console run asks of them.
// Messages are in the terminal's language.
class ConsoleSession {
 public:
  // Reads the settings file of the request; a file that cannot be read or holds no units is an
  // error naming the file and the reason.
  static std::variant<ConsoleSession, Message> Open(const CommandRequest& request,
                                                    const Terminal& terminal);

  // VALUE in the first unit of `names`, in each further unit or in every other unit of its
  // category; `category`, when not empty, names the only category to look in.
  std::variant<std::vector<Answer>, Message> Convert(std::string_view value,
                                                     const std::vector<std::string>& names,
                                                     std::string_view category);
  // What one unit is: lines "1 UNIT = N BASE" and its category (or the number alone).
  std::variant<Output, Message> Define(std::string_view name, std::string_view category,
                                       bool terse);
  // The units, one per line in tab-separated columns after a header line.
  std::variant<Output, Message> List(std::string_view category);

  // Warnings gathered since the last call, one line each, each unit warned about once a run.
  std::vector<Message> TakeWarnings();

 private:
  ConsoleSession(const Terminal& terminal, std::vector<CatalogueCategory> catalogue);

  using Filter = std::vector<std::size_t>;  // category indexes; empty: all
  std::variant<Filter, Message> Categories(std::string_view category) const;
  std::variant<std::vector<UnitKey>, Message> Resolve(const Filter& filter,
                                                      const std::vector<std::string>& names) const;
  std::variant<std::vector<UnitKey>, Message> Candidates(const Filter& filter,
                                                         std::string_view name) const;
  std::optional<Message> Unconvertible(const UnitKey& key) const;
  bool Skipped(const UnitKey& key);

  const CatalogueCategory& CategoryOf(const UnitKey& key) const { return catalogue_[key.category]; }
  const CatalogueUnit& UnitOf(const UnitKey& key) const {
    return catalogue_[key.category].units[key.unit];
  }
  std::string Label(std::size_t category) const;
  std::string Describe(const UnitKey& key) const;
  std::string DescribeAll(const std::vector<UnitKey>& keys) const;
  std::string Say(std::string_view english, std::string_view chinese) const {
    return std::string(terminal_.Say(english, chinese));
  }

  Terminal terminal_;
  std::vector<CatalogueCategory> catalogue_;
  UnitNameIndex index_;
  std::set<std::pair<std::size_t, std::size_t>> warned_;
  std::vector<Message> warnings_;
};

}  // namespace velmora
