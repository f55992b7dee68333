#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "query/query.h"

namespace velmora {

// One line a desktop search shows for a query: one target of its answer.
struct SearchHit {
  std::string id;            // "<target index>\t<query>": enough to act on it later, no state kept
  std::string query;         // the query as asked
  std::string line;          // "5 千米(km) = 3.10685596118667 英里(mi)"
  std::string number;        // the target's number alone, for the clipboard
  std::string description;   // the category, and for money the date of the rates
  std::string window_query;  // a query naming this target alone, for the window's find box
};

// The desktop search's answers from the user's own units. The settings file is read when first
// needed and again whenever it changed on disk (another file, size or modification time), looked
// at once per question. Terms longer than any query are no query; nothing is ever fetched.
class SearchAnswers {
 public:
  // Longest query text considered, in bytes.
  static constexpr std::size_t kQueryLimit = 512;
  // Most lines one query gives.
  static constexpr std::size_t kHitLimit = 10;

  // `locate` names the settings file to read, asked before each question.
  explicit SearchAnswers(std::function<std::filesystem::path()> locate);

  // The lines answering `query`; none when it is no query or has no answer.
  std::vector<SearchHit> Find(std::string_view query);
  // The line an id given out by Find stands for, answered afresh; nothing for an id that names
  // none.
  std::optional<SearchHit> Hit(std::string_view id);

  // Splits an id into its target index and query; nothing for a malformed id.
  struct IdParts {
    std::size_t index = 0;
    std::string_view query;
  };
  static std::optional<IdParts> SplitId(std::string_view id);

  // How often the settings were read, for tests of the reloading.
  int loads() const { return loads_; }

 private:
  struct FileState {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    bool operator==(const FileState& other) const;
  };
  void Refresh();
  std::optional<QueryAnswer> Answer(std::string_view query);
  SearchHit MakeHit(const QueryAnswer& answer, std::size_t index, std::string_view query) const;

  std::function<std::filesystem::path()> locate_;
  std::optional<FileState> loaded_;
  std::optional<QueryEngine> engine_;
  int loads_ = 0;
  // The last question and its answer: the desktop asks for the lines' details right after the
  // search itself.
  std::string last_query_;
  std::optional<QueryAnswer> last_answer_;
};

}  // namespace velmora
