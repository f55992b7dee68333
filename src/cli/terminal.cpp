#include "cli/terminal.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "text/gb18030.h"

namespace velmora {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The locale that decides the language of messages, as the C library looks it up.
std::string MessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

struct IconvCloser {
  void operator()(iconv_t handle) const { iconv_close(handle); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

Converter Open(const std::string& to, const std::string& from) {
  iconv_t handle = iconv_open(to.c_str(), from.c_str());
  if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return Converter(handle);
}

// Converts what it can; a byte or character it cannot is replaced by `replacement` and skipped.
std::string Convert(const std::string& to, const std::string& from, std::string_view text,
                    std::string_view replacement, bool skip_character) {
  const Converter converter = Open(to, from);
  if (!converter) return std::string(text);
  std::string out;
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[4096];
  while (in_left > 0) {
    char* next = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t done = iconv(converter.get(), &in, &in_left, &next, &out_left);
    out.append(buffer, static_cast<std::size_t>(next - buffer));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL: skip the offending byte, or the whole UTF-8 character.
    out += replacement;
    std::size_t skip = 1;
    if (skip_character) {
      while (skip < in_left && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
    }
    in += skip;
    in_left -= skip;
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace

Terminal Terminal::OfProcess() {
  // Only the character type follows the environment; numbers are written and read in the C
  // locale's way whatever LC_NUMERIC says.
  std::string codeset = "UTF-8";
  if (std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
  const std::string messages = MessagesLocale();
  return Terminal(codeset, messages.rfind("zh", 0) == 0);
}

Terminal::Terminal(std::string codeset, bool chinese)
    : codeset_(std::move(codeset)), chinese_(chinese) {
  const std::string name = Upper(codeset_);
  if (name == "UTF-8" || name == "UTF8" || name == "ANSI_X3.4-1968" || name == "ASCII" ||
      name == "US-ASCII" || name.empty()) {
    charset_ = Charset::kUtf8;
  } else if (name == "GB18030" || name == "GBK" || name == "GB2312" || name == "CP936" ||
             name == "EUC-CN") {
    // GB18030 is a superset of the others: what it writes, they read for every character they
    // have.
    charset_ = Charset::kGb18030;
  } else {
    charset_ = Charset::kOther;
  }
}

std::string Terminal::Encode(std::string_view utf8) const {
  switch (charset_) {
    case Charset::kUtf8:
      return std::string(utf8);
    case Charset::kGb18030:
      return Utf8ToGb18030(utf8);
    case Charset::kOther:
      return Convert(codeset_, "UTF-8", utf8, "?", true);
  }
  return std::string(utf8);
}

std::string Terminal::Decode(std::string_view bytes) const {
  switch (charset_) {
    case Charset::kUtf8:
      return std::string(bytes);
    case Charset::kGb18030:
      return Gb18030ToUtf8(bytes);
    case Charset::kOther:
      return Convert("UTF-8", codeset_, bytes, "\xEF\xBF\xBD", false);
  }
  return std::string(bytes);
}

}  // namespace velmora
