# The Windows package, made by `cpack -G ZIP` in a Windows build directory: a zip holding
# zelkping-train.exe, the README, the licence (LICENSE.txt) and the licence notice of everything
# compiled into the program (copyright.txt): ours and CLI11's from packaging/copyright, and, as the
# program is linked statically, MinGW-w64's runtime and threads library, from the notice Debian
# ships with them.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME LICENSE.txt)

set(ZELK_MINGW_NOTICE /usr/share/doc/mingw-w64-x86-64-dev/copyright CACHE FILEPATH
    "The licence notice of the MinGW-w64 runtime the programs are linked with")
file(READ ${PROJECT_SOURCE_DIR}/packaging/copyright notice)
if(EXISTS ${ZELK_MINGW_NOTICE})
  file(READ ${ZELK_MINGW_NOTICE} mingw)
  string(APPEND notice "\n\nThe MinGW-w64 runtime and its threads library (winpthreads), linked statically into the\n"
         "programs; GCC's runtime libraries are under the GCC Runtime Library Exception, which asks\n"
         "for no notice. From Debian's mingw-w64-x86-64-dev:\n\n" "${mingw}")
else()
  message(WARNING "${ZELK_MINGW_NOTICE} is missing: the zip's copyright.txt lacks the MinGW-w64 runtime's notice")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/copyright.txt "${notice}")
install(FILES ${PROJECT_BINARY_DIR}/copyright.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zelkping)
set(CPACK_PACKAGE_VENDOR "ZelkPing developers")
set(CPACK_PACKAGE_FILE_NAME zelkping-${PROJECT_VERSION}-windows-x64)
set(CPACK_STRIP_FILES ON)
include(CPack)
