# The Debian package, made by `cpack -G DEB` in a build directory: named and versioned from the
# project, its dependencies found from the programs' libraries (dpkg-shlibdeps) plus what they
# load at run time without linking to it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelkping)
set(CPACK_PACKAGE_VENDOR "ZelkPing developers")
set(CPACK_PACKAGE_CONTACT "ZelkPing developers <zelkping@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "neural network test bench that learns to play pong")
set(CPACK_PACKAGE_DESCRIPTION
    "ZelkPing shows a small feed-forward neural network learning to play pong.
The left bat is steered by the network, the right bat by the player or by an
automatic opponent, and the network learns by imitating the right bat, by
backpropagation with momentum. Networks are built from a shape such as
5-3-10-1, saved to and loaded from INI files.

The package holds the Qt window zelkping and zelkping-train, which plays the
same game without the window as fast as the machine allows, draws learning
curves and compares networks over many runs.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # zelkping_VERSION-RELEASE_ARCHITECTURE.deb
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, not linked: Qt's platform plugins (the window's connection to the display,
# only recommended by libqt6gui6) and the DejaVu fonts the window draws its captions with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-dejavu-extra")
# Qt's own texts (file dialogs, context menus) in the user's language; without them they are English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

set(CPACK_ZELK_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set(CPACK_ZELK_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian_changelog.cmake)

include(CPack)
