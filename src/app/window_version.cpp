#include <string>

#include "app/window_main.h"
#include "velmora/version.h"

// The version of this window library, which the program compares with its own before it lets
// the library run its window.
extern "C" __attribute__((visibility("default"))) const char* velmora_window_version() {
  static const std::string version(velmora::kVersion);
  return version.c_str();
}
