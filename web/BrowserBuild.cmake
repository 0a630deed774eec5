# The browser build's settings for the whole tree (the root CMakeLists.txt includes this when it
# is configured with web/toolchain.cmake, as scripts/web does): the same sources as the native
# build, compiled by emscripten, with these differences.

# C++ exceptions are caught (the runtime catches faults around callbacks; emscripten ignores catch
# blocks by default), the rasterizer's SSE2 paths become WebAssembly SIMD, and a float converted
# to an integer is one instruction (without saturating conversions each one tests its range
# first: the rasterizer converts several per pixel row).
add_compile_options(-fexceptions -msimd128 -msse2 -mnontrapping-fptoint)
add_link_options(-fexceptions)

# The desktop's side of the seams whose browser side is in a browser/ folder: the SDL window, the
# services made on the desktop (libcurl's probe among them) and the data directory's file lock.
set(TW_DESKTOP_SOURCES
    "/(app/WindowRunner|app/DesktopServices|app/FlockDataDirLock|platform/reachability/CurlReachability)\\.cpp$")

# Content and font are packed into the program's file system at these paths (web/CMakeLists.txt).
set(TW_ASSETS_DIR "/assets")
