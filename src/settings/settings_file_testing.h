#pragma once

#include <chrono>

namespace velmora {

// Makes every flush of the settings file and its folder to disk take `delay` longer, as on a
// hard disk or a USB stick. For tests; zero (the default) adds nothing.
void SetSettingsSyncDelayForTesting(std::chrono::milliseconds delay);

// How often this process has read a settings file from disk and replaced one, since it started:
// what one action costs, counted rather than timed.
struct SettingsFileCounts {
  long long reads = 0;
  long long replaces = 0;
};
SettingsFileCounts CurrentSettingsFileCounts();

}  // namespace velmora
