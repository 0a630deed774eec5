# The browser build's toolchain: Debian's emscripten, finding libraries and pkg-config files only
# in the prefix scripts/web-deps builds (TW_WEB_PREFIX, from the cache or the environment), never
# on the host.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT TW_WEB_PREFIX)
  set(TW_WEB_PREFIX "$ENV{TW_WEB_PREFIX}")
endif()
if(NOT TW_WEB_PREFIX)
  message(FATAL_ERROR "TW_WEB_PREFIX is not set: run scripts/web-deps, which prints it")
endif()
set(TW_WEB_PREFIX "${TW_WEB_PREFIX}" CACHE PATH "the libraries built for the browser")
# try_compile runs this file again without the cache; the environment carries the prefix there.
set(ENV{TW_WEB_PREFIX} "${TW_WEB_PREFIX}")

list(PREPEND CMAKE_FIND_ROOT_PATH "${TW_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${TW_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
