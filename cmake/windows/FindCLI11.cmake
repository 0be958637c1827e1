# CLI11 for the Windows build: the host's header-only CLI11 (Debian's libcli11-dev in
# /usr/include/CLI), seen through an include directory in the build tree that holds only a link
# to it, so that the cross compiler never reads the host's other (Linux) headers.
find_path(CLI11_HOST_DIRECTORY CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(CLI11_HOST_DIRECTORY)
  set(CLI11_INCLUDE_DIR ${CMAKE_BINARY_DIR}/cli11-include)
  file(MAKE_DIRECTORY ${CLI11_INCLUDE_DIR})
  file(CREATE_LINK ${CLI11_HOST_DIRECTORY}/CLI ${CLI11_INCLUDE_DIR}/CLI SYMBOLIC)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(CLI11 REQUIRED_VARS CLI11_INCLUDE_DIR)
if(CLI11_FOUND AND NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CLI11_INCLUDE_DIR})
endif()
