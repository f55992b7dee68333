/*
 * Feeds arbitrary bytes to the console-text routines and checks what each one returns. The escaped
 * form must hold no character that acts on a terminal, and must not change when it is escaped
 * again. A value read from the text must be finite and carry no fault, and a missing value must
 * carry one. A unit-name index is built once from a small fixed catalogue with mixed scripts,
 * full-width brackets and separators. Exact matches must be names of their unit, case-blind
 * suggestions must differ from the text only in case, and close matches must not exceed the count
 * asked for.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "query/value_text.h"
#include "fuzz_support.h"
#include "text/utf8.h"
#include "units/unit_catalogue.h"
#include "units/unit_names.h"

namespace {

using velmora::fuzz::Check;

// Whether `text` is well-formed UTF-8 without a character that acts on a terminal.
bool SafeForTerminal(std::string_view text) {
  // Walks one encoded character per step; `i` moves on by the length read from the lead byte.
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Rejects C0 controls and DEL; lead bytes of longer characters are all 0x80 or above.
    if (lead < 0x20 || lead == 0x7F) return false;
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // 0x80–0xBF are continuation bytes and 0xC0/0xC1 could only start overlong two-byte forms.
    if (lead >= 0x80 && lead < 0xC2) return false;
    // A lead above 0xF4 would encode past U+10FFFF; a character cut off by the end of the text is
    // rejected too.
    if (lead > 0xF4 || i + length > text.size()) return false;
    // Keeps the lead's payload bits: for length 3 the mask is 0x7F >> 3 = 0x0F, so lead 0xE4
    // starts the code point at 0x4.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      // Each continuation byte must be 10xxxxxx and adds six bits to the code point.
      if ((byte & 0xC0) != 0x80) return false;
      point = (point << 6) | (byte & 0x3F);
    }
    const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // The per-length minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (point < minimum[length] || point > 0x10FFFF) return false;
    if (point >= 0xD800 && point <= 0xDFFF) return false;
    // Also rejects C1 controls, bidirectional embeddings, overrides and isolates, and the line and
    // paragraph separators.
    if ((point >= 0x80 && point <= 0x9F) || (point >= 0x202A && point <= 0x202E) ||
        (point >= 0x2066 && point <= 0x2069) || point == 0x2028 || point == 0x2029) {
      return false;
    }
    i += length;
  }
  return true;
}

// Strips only spaces and tabs at both ends; this is the text the name checks compare against.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Built on first call as a function-local static, so the index below and the lookups read the same
// vector.
const std::vector<velmora::CatalogueCategory>& Catalogue() {
  static const std::vector<velmora::CatalogueCategory> catalogue = {
      {1,
       "长度",
       {{2, "米(m)", 1, "1"},
        {3, "千米(km)", 0.001, "0.001"},
        {4, "微米(μm)", 1e6, "1e6"},
        {5, "埃", 1e10, "1e10"}}},
      {2,
       "质量",
       {{52, "千克(kg)", 1, "1"}, {53, "毫克(mg)", 1e6, "1e6"}, {54, "原子(u)", 6e26, ""}}},
      {3,
       "功",
       {{102, "牛米(N·m)", 1, "1"},
        {103, "工程(at，kgf/cm2)", 1, "1"},
        {104, "磅每英尺秒(lb/(ft·s))", 1, "1"},
        {105, "短吨力(2000 lbf)", 1, "1"}}},
      {4, "Mixed", {{152, "Megagram(Mg)", 1, "1"}, {153, "x（ＸＹ）", 2, "2"}}},
  };
  return catalogue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string shown = velmora::EscapeControls(text);
  Check(SafeForTerminal(shown), "escaped text can still act on a terminal", {text, shown});
  Check(velmora::EscapeControls(shown) == shown, "escaping twice changed the text", {text});

  const velmora::ValueReading value = velmora::ReadValueText(text);
  if (value.value) {
    Check(std::isfinite(*value.value), "a value that is not finite", {text});
    Check(value.fault == velmora::ValueFault::kNone, "a value with a fault", {text});
  } else {
    Check(value.fault != velmora::ValueFault::kNone, "no value and no reason", {text});
  }

  // Built once and shared by every input of the run.
  static const velmora::UnitNameIndex index(Catalogue());
  const auto& catalogue = Catalogue();
  for (const velmora::UnitKey& key : index.Exact(text)) {
    // `key.category` and `key.unit` are positions in the vector, not the ids (1, 2, 52, ...)
    // stored in the entries.
    const auto forms = velmora::UnitNameForms(catalogue[key.category].units[key.unit].name);
    const std::string_view trimmed = Trimmed(text);
    bool found = false;
    for (const std::string& form : forms) found = found || form == trimmed;
    Check(found, "an exact match that is not one of the unit's names", {text});
  }
  // Every suggestion names a form of its unit that equals the text apart from case.
  for (const velmora::NearName& near : index.CaseBlind(text)) {
    Check(velmora::fuzz::Lower(velmora::NormaliseUnitName(near.form)) ==
              velmora::fuzz::Lower(velmora::NormaliseUnitName(Trimmed(text))),
          "a suggestion that is not the text in another case", {text, near.form});
  }
  // Asks for 5 matches, so any longer answer is a fault.
  Check(index.Close(text, 5).size() <= 5, "more close matches than asked for", {text});
  return 0;
}
