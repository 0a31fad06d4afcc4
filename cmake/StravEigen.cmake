# Eigen (header-only, Debian's libeigen3-dev) for the numerics of the match and the fit. A cross
# build (the web build's Emscripten) searches only its own sysroot, so Debian's config is named.
if(NOT TARGET Eigen3::Eigen)
  find_package(Eigen3 3.3 NO_MODULE QUIET)
  if(NOT TARGET Eigen3::Eigen)
    find_package(Eigen3 3.3 REQUIRED NO_MODULE PATHS /usr/share/eigen3/cmake NO_CMAKE_FIND_ROOT_PATH)
  endif()
endif()
