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
#include "velmora/version.h"

// Where the program's private libraries lie as seen from bin/ in an installation; the build
// passes it.
#ifndef VELMORA_BIN_TO_LIB
#define VELMORA_BIN_TO_LIB "../lib/velmora"
#endif
// The same folder as an absolute path, where the installation was meant to go; the build passes it.
#ifndef VELMORA_INSTALLED_LIB_DIR
#define VELMORA_INSTALLED_LIB_DIR "/usr/local/lib/velmora"
#endif

namespace {

// The console commands, --help and --version need nothing of Qt, so this program links none of
// it: a start that only answers takes no time for loading the toolkit. The window's code and Qt
// come in with the window library only when a window is wanted.

bool Write(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

std::string LastLoadError() {
  const char* error = dlerror();
  return error != nullptr ? error : "unknown error";
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : exe.parent_path();
}

// The window library found at one place, or why it cannot run this program's window.
struct WindowLibrary {
  void* handle = nullptr;
  std::string problem;
};

// Opens `path` and keeps it only when it is the window of this very version: a library of
// another build (an older installation beside a copied program, a build folder's library) would
// read the settings and the designs differently, or not start at all.
WindowLibrary OpenWindowLibrary(const std::filesystem::path& path,
                                const velmora::Terminal& terminal) {
  // Opened privately first, so that a library of another version never adds its symbols to the
  // program's; global and lazy, as the toolkit's libraries were when the program linked them,
  // once it is known to fit.
  void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return {nullptr, LastLoadError()};
  using VersionOf = const char* (*)();
  const auto version_of = reinterpret_cast<VersionOf>(dlsym(library, kWindowVersionName));
  const std::string version = version_of != nullptr ? version_of() : "";
  if (version != velmora::kVersion) {
    dlclose(library);
    const std::string found = version.empty()
                                  ? std::string(terminal.Say("names no version", "未标明版本"))
                                  : std::string(terminal.Say("is version ", "的版本是 ")) + version;
    return {nullptr, path.string() + " " + found};
  }
  if (dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL | RTLD_NOLOAD) == nullptr) {
    std::string failure = LastLoadError();
    dlclose(library);
    return {nullptr, failure};
  }
  return {library, ""};
}

int RunWindow(int argc, char** argv, const velmora::Terminal& terminal) {
  const std::filesystem::path folder = ProgramFolder();
  // An installation keeps the library among its private libraries, a build folder beside the
  // program; a program copied elsewhere on its own (with a config.dat beside it, say) still finds
  // the one of the installation it came from.
  std::vector<std::filesystem::path> folders;
  for (const std::filesystem::path& place :
       {(folder / VELMORA_BIN_TO_LIB).lexically_normal(), folder,
        std::filesystem::path(VELMORA_INSTALLED_LIB_DIR).lexically_normal()}) {
    if (std::find(folders.begin(), folders.end(), place) == folders.end()) {
      folders.push_back(place);
    }
  }
  std::vector<std::string> problems;
  std::string missing;
  for (const std::filesystem::path& place : folders) {
    const std::filesystem::path candidate = place / kWindowLibraryName;
    std::error_code error;
    if (!std::filesystem::exists(candidate, error)) {
      missing += (missing.empty() ? "" : std::string(terminal.Say(", ", "、"))) + place.string();
      continue;
    }
    const WindowLibrary library = OpenWindowLibrary(candidate, terminal);
    if (library.handle == nullptr) {
      problems.push_back(library.problem);
      continue;
    }
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(dlsym(library.handle, kWindowEntryName));
    if (entry == nullptr) {
      problems.push_back(LastLoadError());
      continue;
    }
    return entry(argc, argv);
  }
  if (!missing.empty()) {
    problems.push_back(std::string(terminal.Say("no ", "")) + kWindowLibraryName +
                       std::string(terminal.Say(" in ", " 不在 ")) + missing +
                       std::string(terminal.Say("", " 中")));
  }
  std::string message = std::string(terminal.Say("velmora: cannot load the window of version ",
                                                 "velmora: 无法载入版本 ")) +
                        std::string(velmora::kVersion) +
                        std::string(terminal.Say(": ", " 的窗口："));
  for (std::size_t i = 0; i < problems.size(); ++i) {
    message += (i == 0 ? "" : std::string(terminal.Say("; ", "；"))) + problems[i];
  }
  Write(stderr, terminal.Encode(message + "\n"));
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
      return RunWindow(argc, argv, terminal);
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
