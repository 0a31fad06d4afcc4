// The entry of strav-window.so: the window front-end for the program that loads it.

#include <cstring>
#include <exception>
#include <string>

#include "frontends/module/frontend_module.h"
#include "frontends/sdl/window_frontend.h"

namespace {

strav::Frontend* create(std::string& error) {
  try {
    return strav::makeWindowFrontend().release();
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

constexpr strav::FrontendModule kModule{&strav::windowDisplayReachable, &create};

}  // namespace

extern "C" __attribute__((visibility("default"))) const strav::FrontendModule*
stravWindowFrontendModule(const char* programAbi) {
  return std::strcmp(programAbi, STRAV_FRONTEND_ABI) == 0 ? &kModule : nullptr;
}
