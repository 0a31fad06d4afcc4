// A front-end module of another build: both entries refuse every program's stamp.

namespace strav {
struct FrontendModule;
}

extern "C" __attribute__((visibility("default"))) const strav::FrontendModule*
stravWindowFrontendModule(const char*) {
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) const strav::FrontendModule*
stravTerminalFrontendModule(const char*) {
  return nullptr;
}
