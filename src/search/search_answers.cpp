/*
 * Answers desktop-search text from the query engine, keeping one QueryEngine built from the
 * settings file and rebuilding it only when stat shows that the file changed. Every question
 * passes through Answer, which rejects non-queries cheaply, refreshes the engine and caches the
 * last answered query, so a Find followed by Hits for the same query asks the engine once. MakeHit
 * encodes the target index and query in each id, and SplitId decodes them, so Hit can rebuild a
 * line later. Hit also tries a narrower query naming only the chosen target for the window.
 */
#include "search/search_answers.h"

#include <sys/stat.h>

#include <charconv>
#include <utility>
#include <variant>

#include "settings/settings_file.h"

namespace velmora {
namespace {

// A unit's name as one word of a query, or nothing when no quote can hold it.
std::optional<std::string> QuotedName(std::string_view name) {
  // A double quote is tried first, then a single one: a name containing " becomes 'name', and a
  // name containing both quotes gets nothing.
  for (const char quote : {'"', '\''}) {
    if (name.find(quote) == std::string_view::npos) {
      return std::string(1, quote) + std::string(name) + quote;
    }
  }
  return std::nullopt;
}

}  // namespace

// The nanoseconds are compared too, so a rewrite within the same second still counts as a change.
// A new path from locate_ also forces a reload.
bool SearchAnswers::FileState::operator==(const FileState& other) const {
  return path == other.path && device == other.device && inode == other.inode &&
         size == other.size && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec;
}

SearchAnswers::SearchAnswers(std::function<std::filesystem::path()> locate)
    : locate_(std::move(locate)) {}

void SearchAnswers::Refresh() {
  FileState now;
  now.path = locate_();
  struct stat info {};
  // When stat fails the fields keep their defaults (size -1), so a still-missing file compares
  // equal and is not reloaded on every question.
  if (::stat(now.path.c_str(), &info) == 0) {
    now.device = info.st_dev;
    now.inode = info.st_ino;
    now.size = info.st_size;
    now.modified = info.st_mtim;
  }
  // engine_ and loaded_ are set together, so the first call always loads.
  if (engine_ && loaded_ && *loaded_ == now) return;
  engine_.emplace(QueryEngine::FromSettings(SettingsSnapshot(now.path)));
  loaded_ = std::move(now);
  ++loads_;
  // A cached answer came from the old settings and must not outlive them.
  last_query_.clear();
  last_answer_.reset();
}

std::optional<QueryAnswer> SearchAnswers::Answer(std::string_view query) {
  // The cheap test first: most of what a desktop search sees is no query at all.
  if (query.size() > kQueryLimit || !QueryEngine::LooksLikeQuery(query)) return std::nullopt;
  Refresh();
  // Only answered queries hit the cache, because a query with no answer leaves last_answer_ empty
  // and is asked again.
  if (last_answer_ && last_query_ == query) return last_answer_;
  QueryResult result = engine_->Ask(query);
  last_query_ = std::string(query);
  if (auto* answer = std::get_if<QueryAnswer>(&result)) {
    last_answer_ = std::move(*answer);
  } else {
    last_answer_.reset();
  }
  return last_answer_;
}

SearchHit SearchAnswers::MakeHit(const QueryAnswer& answer, std::size_t index,
                                 std::string_view query) const {
  SearchHit hit;
  // For example, index 2 and query "5 km to mi" give "2\t5 km to mi".
  hit.id = std::to_string(index) + "\t" + std::string(query);
  hit.query = std::string(query);
  hit.line = answer.Line(index);
  hit.number = answer.targets[index].number;
  hit.description = answer.category;
  if (answer.currency && !answer.rates_date.empty()) hit.description += " " + answer.rates_date;
  return hit;
}

std::vector<SearchHit> SearchAnswers::Find(std::string_view query) {
  std::vector<SearchHit> hits;
  const std::optional<QueryAnswer> answer = Answer(query);
  if (!answer) return hits;
  for (std::size_t i = 0; i < answer->targets.size() && i < kHitLimit; ++i) {
    hits.push_back(MakeHit(*answer, i, query));
  }
  return hits;
}

std::optional<SearchAnswers::IdParts> SearchAnswers::SplitId(std::string_view id) {
  const std::size_t tab = id.find('\t');
  // A tab at position 0 means there is no index, and one past position 3 means the index has more
  // than three digits.
  if (tab == std::string_view::npos || tab == 0 || tab > 3) return std::nullopt;
  IdParts parts;
  const auto [end, error] = std::from_chars(id.data(), id.data() + tab, parts.index);
  // The digits must fill the whole index, so "1x\tq" is refused, and "12\tq" fails against
  // kHitLimit.
  if (error != std::errc() || end != id.data() + tab || parts.index >= kHitLimit) {
    return std::nullopt;
  }
  // This view points into id, so it is valid only while the caller's id lives.
  parts.query = id.substr(tab + 1);
  return parts;
}

std::optional<SearchHit> SearchAnswers::Hit(std::string_view id) {
  const std::optional<IdParts> parts = SplitId(id);
  if (!parts) return std::nullopt;
  const std::optional<QueryAnswer> answer = Answer(parts->query);
  // When the settings changed and fewer targets remain, an old index names nothing.
  if (!answer || parts->index >= answer->targets.size()) return std::nullopt;
  SearchHit hit = MakeHit(*answer, parts->index, parts->query);

  // The window is asked for this one target, so that it chooses the line that was picked; the
  // query as typed serves when no query naming the target alone gives the same line.
  hit.window_query = hit.query;
  if (answer->targets.size() > 1) {
    const auto source = QuotedName(answer->source);
    const auto target = QuotedName(answer->targets[parts->index].name);
    if (source && target) {
      // For example, `5 "km" to "mi"`. It is kept only when it yields a single target with the
      // same line.
      const std::string narrow = answer->number + " " + *source + " to " + *target;
      // This call bypasses the cache, so last_answer_ still holds the answer to the typed query.
      const QueryResult again = engine_->Ask(narrow);
      const auto* one = std::get_if<QueryAnswer>(&again);
      if (one != nullptr && one->targets.size() == 1 && one->Line(0) == hit.line) {
        hit.window_query = narrow;
      }
    }
  }
  return hit;
}

}  // namespace velmora
