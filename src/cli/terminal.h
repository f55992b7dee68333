#pragma once

#include <string>
#include <string_view>

namespace velmora {

// What the terminal that runs a console command speaks: the character set of its locale
// (nl_langinfo(CODESET) of LC_CTYPE) and the language of its messages (Chinese under a zh_*
// locale, English otherwise). Numbers never follow the locale: only LC_CTYPE is taken from the
// environment.
class Terminal {
 public:
  // The terminal of this process, from LC_ALL, LC_CTYPE, LC_MESSAGES and LANG.
  static Terminal OfProcess();
  // A terminal with the given character set name (as nl_langinfo writes it) and language.
  Terminal(std::string codeset, bool chinese);

  bool chinese() const { return chinese_; }
  const std::string& codeset() const { return codeset_; }

  // UTF-8 text as the terminal's character set writes it; characters it cannot write become "?".
  // The C and POSIX locales (ASCII) are taken as UTF-8, which every terminal of today reads.
  std::string Encode(std::string_view utf8) const;
  // Bytes the terminal sent (arguments, lines of standard input) as UTF-8; bytes that are not of
  // its character set become U+FFFD.
  std::string Decode(std::string_view bytes) const;

  // The English text or the Chinese one, by the terminal's language.
  std::string_view Say(std::string_view english, std::string_view chinese) const {
    return chinese_ ? chinese : english;
  }

 private:
  enum class Charset { kUtf8, kGb18030, kOther };
  std::string codeset_;
  Charset charset_ = Charset::kUtf8;
  bool chinese_ = false;
};

}  // namespace velmora
