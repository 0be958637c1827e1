# Run by cpack once the files are staged, before the package is made: adds what only the Debian
# package carries, its changelog (changelog.Debian.gz, compressed with gzip -9n as the policy asks)
# and its lintian overrides, and refuses to package when the changelog's newest entry is not this
# package's version.
set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
file(STRINGS "${CPACK_ZELK_CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^${CPACK_PACKAGE_NAME} \\(([^)]+)\\)")
  message(FATAL_ERROR "${CPACK_ZELK_CHANGELOG}: the first line is not \"${CPACK_PACKAGE_NAME} (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL version)
  message(FATAL_ERROR "${CPACK_ZELK_CHANGELOG}: the newest entry is ${CMAKE_MATCH_1}, the package ${version}; "
                      "add an entry for ${version}")
endif()

set(share "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share")
file(MAKE_DIRECTORY "${share}/doc/${CPACK_PACKAGE_NAME}" "${share}/lintian/overrides")
execute_process(COMMAND gzip -9n COMMAND_ERROR_IS_FATAL ANY INPUT_FILE "${CPACK_ZELK_CHANGELOG}"
                OUTPUT_FILE "${share}/doc/${CPACK_PACKAGE_NAME}/changelog.Debian.gz")
file(COPY_FILE "${CPACK_ZELK_LINTIAN_OVERRIDES}" "${share}/lintian/overrides/${CPACK_PACKAGE_NAME}")
