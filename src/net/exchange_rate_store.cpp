/*
 * Keeps fetched exchange rates in one section of the settings file and reads them back, leaving
 * out damaged items. StoreRates writes the date, the fetch time, a comma-separated code list and
 * one item per code. LoadFrom reads the same keys and rebuilds the rates by walking the code list,
 * so an item whose code is not listed is never read. RatesNeedFetching uses the stored fetch time
 * and a current time such as SecondsNow gives to decide whether a new fetch is due.
 */
#include "net/exchange_rate_store.h"

#include <chrono>
#include <cmath>

#include "text/number_text.h"

namespace velmora {
namespace {

// Reads from anything with the settings' Read(section, key): the file, or a snapshot of it.
template <typename Settings>
std::optional<StoredRates> LoadFrom(const Settings& file) {
  StoredRates stored;
  stored.rates.date = file.Read(kRatesSection, kRatesDateKey);
  // Without a valid date the whole section counts as absent, whatever else it holds.
  if (!IsRatesDate(stored.rates.date)) return std::nullopt;
  const double fetched = TextToNumber(file.Read(kRatesSection, kRatesFetchedKey));
  // A damaged time reads as long ago, so that the rates are fetched again.
  stored.fetched_at =
      std::isfinite(fetched) && std::abs(fetched) < 1e15 ? static_cast<std::int64_t>(fetched) : 0;
  const std::string list = file.Read(kRatesSection, kRatesCodesKey);
  std::string_view codes = list;
  // At most kMaxCurrencies rates are kept, the same limit the parser applies; any codes listed
  // after that are ignored.
  while (!codes.empty() && stored.rates.rates.size() < kMaxCurrencies) {
    const auto comma = codes.find(',');
    const std::string_view code = codes.substr(0, comma);
    // After the last code there is no comma, so the remaining view becomes empty and the loop
    // ends. A list such as "USD,,JPY" yields an empty code, which IsCurrencyCode rejects.
    codes = comma == std::string_view::npos ? std::string_view{} : codes.substr(comma + 1);
    // The euro is the base and CurrencyRows adds it back, so a stored EUR item is skipped.
    if (!IsCurrencyCode(code) || code == "EUR") continue;
    bool repeated = false;
    // Only the first occurrence of a code is kept.
    for (const CurrencyRate& rate : stored.rates.rates) repeated = repeated || rate.code == code;
    if (repeated) continue;
    // A missing or damaged rate drops only that code, not the whole section.
    const std::optional<double> rate = ParseRate(file.Read(kRatesSection, code));
    if (rate) stored.rates.rates.push_back({std::string(code), *rate});
  }
  if (stored.rates.rates.empty()) return std::nullopt;
  return stored;
}

}  // namespace

std::optional<StoredRates> LoadStoredRates(const SettingsFile& file) {
  return LoadFrom(file);
}

std::optional<StoredRates> LoadStoredRates(const SettingsSnapshot& settings) {
  return LoadFrom(settings);
}

std::optional<StoredRates> LoadStoredRates() {
  return LoadStoredRates(SettingsFile(SettingsPath()));
}

SettingsWriteResult StoreRates(const SettingsFile& file, const ExchangeRates& rates,
                               std::int64_t fetched_at) {
  std::vector<SettingsItem> items;
  std::string codes;
  for (const CurrencyRate& rate : rates.rates) {
    // Codes are written in the order of `rates`, and the loader rebuilds the rates in that same
    // order.
    if (!codes.empty()) codes += ',';
    codes += rate.code;
  }
  items.push_back({std::string(kRatesDateKey), rates.date});
  items.push_back({std::string(kRatesFetchedKey), NumberToText(static_cast<double>(fetched_at))});
  items.push_back({std::string(kRatesCodesKey), codes});
  for (const CurrencyRate& rate : rates.rates) {
    items.push_back({rate.code, NumberToText(rate.rate)});
  }
  return file.ReplaceSection(kRatesSection, items);
}

SettingsWriteResult StoreRates(const ExchangeRates& rates, std::int64_t fetched_at) {
  return StoreRates(SettingsFile(SettingsPath()), rates, fetched_at);
}

bool RatesNeedFetching(const std::optional<StoredRates>& stored, std::int64_t now) {
  if (!stored) return true;
  const std::int64_t age = now - stored->fetched_at;
  // A negative age means the clock was set back. With the one-day limit, an age of exactly 86400
  // seconds still counts as fresh, and 86401 needs a fetch.
  return age < 0 || age > kRatesMaxAgeSeconds;
}

std::int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace velmora
