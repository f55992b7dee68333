#include <cstdio>

// A window library as another build of the program would leave it: one of another version, or
// one from before the libraries named their version. The program must run neither.
#ifdef VELMORA_OTHER_VERSION
extern "C" __attribute__((visibility("default"))) const char* velmora_window_version() {
  return VELMORA_OTHER_VERSION;
}
#endif

extern "C" __attribute__((visibility("default"))) int velmora_window_main(int, char**) {
  std::fputs("the window of another build ran\n", stdout);
  return 0;
}
