# The Windows build (64-bit, MinGW-w64): included by the top CMakeLists.txt when building for
# Windows, natively or across with cmake/mingw-w64-x86_64.cmake. Everything below the window builds
# here; the window needs Qt's own Windows packages (see docs/building.md).

# Linked statically, so that the programs run on a user's machine, and under Wine, without
# MinGW's libraries (libstdc++, libgcc, winpthread) beside them.
add_link_options(-static)

# Windows x64 keeps the stack aligned to 16 bytes only, and GCC may spill 32-byte AVX registers
# with aligned moves all the same (its bug 54412), which would crash the AVX2 vector path
# (network/vector_paths.cpp) whenever a spill slot lands off a 32-byte boundary. GCC 12 emits no
# aligned move in that file today (its spills are unaligned), but any change to the code or the
# compiler may bring one. The assembler encodes every aligned vector move as an unaligned one: the
# same operation, without the fault, and no slower on processors with AVX2. So the 4-lane path
# stays, and no result changes (the network tests hold every path to the plain rule under Wine).
# The option needs GNU binutils 2.38 or later.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -Wa,-muse-unaligned-vector-move)
check_cxx_source_compiles("int main() { return 0; }" ZELK_HAVE_UNALIGNED_VECTOR_MOVES)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT ZELK_HAVE_UNALIGNED_VECTOR_MOVES)
  message(FATAL_ERROR "The assembler does not take -muse-unaligned-vector-move (GNU binutils 2.38 or later), "
                      "without which the AVX2 vector path may crash on Windows: use a newer MinGW-w64")
endif()
add_compile_options(-Wa,-muse-unaligned-vector-move)

# Debian ships no Windows build of CLI11 and GoogleTest: cmake/windows/ finds the header-only CLI11
# of the host and builds GoogleTest from its sources, without the host's include directory.
if(CMAKE_CROSSCOMPILING)
  list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)
endif()

# From Linux the programs and the tests run under Wine (ctest, and the tests' discovery at build
# time), in a Wine prefix of the build tree's own, so that a second run starts quickly: its first
# start makes the prefix, which takes a while. Wine runs console programs without a display.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(ZELK_WINE NAMES wine wine64 REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all ${ZELK_WINE})
endif()

# The package is a zip with the programs at its top, beside the README and the licence notices.
set(CMAKE_INSTALL_BINDIR . CACHE PATH "Where the programs go")
set(CMAKE_INSTALL_DOCDIR . CACHE PATH "Where the README and the licence notices go")
