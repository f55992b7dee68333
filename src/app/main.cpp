#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_main.h"
#include "cli/command_request.h"
#include "cli/console.h"
#include "cli/terminal.h"

// Where the program's private libraries lie as seen from bin/ in an installation; the build
// passes it.
#ifndef VELMORA_BIN_TO_LIB
#define VELMORA_BIN_TO_LIB "../lib/velmora"
#endif

namespace {

// The console commands, --help and --version need nothing of Qt, so this program links none of
// it: a start that only answers takes no time for loading the toolkit. The window's code and Qt
// come in with the window library only when a window is wanted.

bool Write(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : exe.parent_path();
}

int RunWindow(int argc, char** argv) {
  const std::filesystem::path folder = ProgramFolder();
  // An installation keeps the library among its private libraries; a build folder beside the
  // program.
  const std::filesystem::path candidates[] = {
      (folder / VELMORA_BIN_TO_LIB / kWindowLibraryName).lexically_normal(),
      folder / kWindowLibraryName};
  std::string failure;
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code error;
    if (!std::filesystem::exists(candidate, error)) continue;
    // Global and lazy, as the toolkit's libraries were when the program linked them.
    void* library = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (library == nullptr) {
      failure = dlerror();
      continue;
    }
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(dlsym(library, kWindowEntryName));
    if (entry == nullptr) {
      failure = dlerror();
      continue;
    }
    return entry(argc, argv);
  }
  if (failure.empty()) failure = candidates[0].string() + " is missing";
  Write(stderr, "velmora: cannot load the window: " + failure + "\n");
  return 1;
}

// Whether a window could be shown: a display of X11 or Wayland is named, or the toolkit is asked
// for a platform that needs none (offscreen, vnc, ...). Without one the toolkit would abort.
bool HasDisplay(const std::vector<std::string>& arguments) {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  const bool asked_for_platform = std::any_of(
      arguments.begin(), arguments.end(),
      [](const std::string& a) { return a == "-platform" || a.starts_with("-platform="); });
  if (asked_for_platform) return true;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string_view named = platform != nullptr ? platform : "";
  if (!named.empty() && !named.starts_with("xcb") && !named.starts_with("wayland")) return true;
  if (named.starts_with("xcb")) return set("DISPLAY");
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  const velmora::Terminal terminal = velmora::Terminal::OfProcess();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(terminal.Decode(argv[i]));
  const velmora::CommandRequest request = velmora::ReadCommandRequest(arguments);
  const auto write = [&](std::FILE* stream, std::string_view text) {
    return Write(stream, terminal.Encode(text));
  };
  using Kind = velmora::CommandRequest::Kind;
  switch (request.kind) {
    case Kind::kWindow:
      if (!HasDisplay(arguments)) {
        write(stderr,
              terminal.Say("velmora: the window needs a display, and none is set (DISPLAY or "
                           "WAYLAND_DISPLAY); to convert without one: velmora --convert 5 km mi\n",
                           "velmora: 窗口需要图形显示，但没有设置（DISPLAY 或 WAYLAND_DISPLAY）；"
                           "不开窗口换算请用：velmora --convert 5 km mi\n"));
        return velmora::kConsoleFailure;
      }
      return RunWindow(argc, argv);
    case Kind::kHelp:
      return write(stdout, velmora::HelpText(terminal)) ? 0 : velmora::kConsoleFailure;
    case Kind::kVersion:
      return write(stdout, velmora::VersionText()) ? 0 : velmora::kConsoleFailure;
    case Kind::kError:
      write(stderr,
            "velmora: " + std::string(terminal.chinese() ? request.error_chinese : request.error) +
                terminal.Say(" (see 'velmora --help')\n", "（用法见 'velmora --help'）\n").data());
      return velmora::kConsoleFailure;
    case Kind::kBatch:
      return velmora::RunBatch(request, terminal, stdin, stdout, stderr);
    case Kind::kConvert:
    case Kind::kQuery:
    case Kind::kList:
    case Kind::kDefine:
      break;
  }
  const velmora::ConsoleResult result = velmora::RunConsoleCommand(request, terminal);
  if (!result.err.empty()) write(stderr, result.err);
  if (result.status == 0 && !write(stdout, result.out)) {
    write(stderr,
          terminal.Say("velmora: the output could not be written\n", "velmora: 无法写出结果\n"));
    return velmora::kConsoleFailure;
  }
  return result.status;
}
