#include "settings/settings_cache.h"

#include <sys/stat.h>

#include <ctime>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace velmora {
namespace {

// The contents of settings files as last read, by path, with what identified the file then: a
// read goes to the disk again only when the file there is another one or has changed.
struct CachedFile {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  timespec read_at{};  // when the contents were read
  CachedBody contents;
};

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

long long Nanoseconds(const timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// File times advance in steps of a few milliseconds: a file changed within such a step of being
// read may change again, at the same size, without its times showing it. Such contents are read
// again until they were read well after their last change.
constexpr long long kTimeStepNs = 20'000'000;

bool Settled(const CachedFile& entry) {
  return Nanoseconds(entry.read_at) - Nanoseconds(entry.modified) > kTimeStepNs &&
         Nanoseconds(entry.read_at) - Nanoseconds(entry.changed) > kTimeStepNs;
}

bool Describes(const CachedFile& entry, const struct stat& info) {
  return Settled(entry) && entry.device == info.st_dev && entry.inode == info.st_ino &&
         entry.size == info.st_size && SameTime(entry.modified, info.st_mtim) &&
         SameTime(entry.changed, info.st_ctim);
}

std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<std::string, CachedFile>& Cache() {
  static std::unordered_map<std::string, CachedFile> cache;
  return cache;
}

// A program uses one or two settings files; tests and tools many in turn.
constexpr std::size_t kCachedFiles = 8;

}  // namespace

bool WithCachedBody(
    const std::filesystem::path& path,
    const std::function<std::optional<CachedBody>(const std::filesystem::path&)>& read,
    const std::function<void(std::string_view, ProfileEncoding)>& use) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const std::lock_guard lock(CacheMutex());
  auto& cache = Cache();
  auto found = cache.find(path.string());
  if (found == cache.end() || !Describes(found->second, info)) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::optional<CachedBody> contents = read(path);
    if (!contents) return false;
    if (cache.size() >= kCachedFiles) cache.clear();
    // Identified as the stat before the read saw it: a file replaced in between differs from it
    // at the next read, which then reads again.
    CachedFile entry{info.st_dev,  info.st_ino, info.st_size,        info.st_mtim,
                     info.st_ctim, now,         std::move(*contents)};
    found = cache.insert_or_assign(path.string(), std::move(entry)).first;
  }
  use(found->second.contents.body, found->second.contents.encoding);
  return true;
}

void ForgetCachedBody(const std::filesystem::path& path) {
  const std::lock_guard lock(CacheMutex());
  Cache().erase(path.string());
}

}  // namespace velmora
