#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/profile_text.h"

namespace velmora {

// A settings file's contents as read: the body after any byte-order mark, and its encoding.
struct CachedBody {
  std::string body;
  ProfileEncoding encoding = ProfileEncoding::kGb18030;
};

// Calls `use` with the contents of the plain file at `path`, held in memory while the file on
// disk is the same file, unchanged (identity, size and times); `read` reads it again otherwise.
// Returns false, without calling `use`, when there is no plain file there or it cannot be read.
bool WithCachedBody(
    const std::filesystem::path& path,
    const std::function<std::optional<CachedBody>(const std::filesystem::path&)>& read,
    const std::function<void(std::string_view, ProfileEncoding)>& use);

// Drops what is held for `path`: after this process changed the file, the next read takes in
// what is on disk, also what another program wrote meanwhile.
void ForgetCachedBody(const std::filesystem::path& path);

}  // namespace velmora
