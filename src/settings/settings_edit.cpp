#include "settings/settings_edit.h"

#include <algorithm>

#include "settings/profile_text.h"

namespace velmora {
namespace {

bool SameKey(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return fold(x) == fold(y);
  });
}

}  // namespace

// Whether an edit can be written without breaking the file's structure.
bool WritableEdit(const SettingsEdit& edit) {
  const std::string_view section = TrimBlanks(edit.section);
  switch (edit.kind) {
    case SettingsEdit::Kind::kSet:
      return IsWritableSectionName(section) && IsWritableKey(TrimBlanks(edit.key));
    case SettingsEdit::Kind::kDeleteSection:
      return true;
    case SettingsEdit::Kind::kReplaceSection:
      if (!IsWritableSectionName(section)) return false;
      for (std::size_t i = 0; i < edit.items.size(); ++i) {
        const std::string_view key = TrimBlanks(edit.items[i].key);
        if (!IsWritableKey(key)) return false;
        for (std::size_t j = 0; j < i; ++j) {
          if (SameKey(key, TrimBlanks(edit.items[j].key))) return false;
        }
      }
      return true;
  }
  return false;
}

// Whether an edit adds to a file, so that a missing file is made for it.
bool EditAdds(const SettingsEdit& edit) {
  return edit.kind == SettingsEdit::Kind::kSet ||
         (edit.kind == SettingsEdit::Kind::kReplaceSection && !edit.items.empty());
}

}  // namespace velmora
