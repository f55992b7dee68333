#pragma once

// The name of the library that holds the window run, of its entry point
// int velmora_window_main(int argc, char** argv), which returns the program's exit status, and of
// const char* velmora_window_version(), the version the library was built as.
inline constexpr const char* kWindowLibraryName = "velmora-window.so";
inline constexpr const char* kWindowEntryName = "velmora_window_main";
inline constexpr const char* kWindowVersionName = "velmora_window_version";
