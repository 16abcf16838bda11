# The Debian package: `cpack -G DEB` in a build tree configured with
# -DCMAKE_INSTALL_PREFIX=/usr gives vellomark_<version>_<arch>.deb.

set(CPACK_PACKAGE_NAME vellomark)
set(CPACK_PACKAGE_VENDOR "Vellomark")
set(CPACK_PACKAGE_CONTACT "Vellomark developers <support@vellomark.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick one of 39 built-in background pictures, look at it in a preview that scrolls \
and drags, and press a button: Vellomark makes a new two-slide presentation whose slide \
master carries the picture, in LibreOffice Impress where it is installed, or with its \
built-in engine as a .potx template in ~/Documents/Vellomark that opens in the desktop's \
default application.")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# dpkg-shlibdeps derives the libraries the binaries link, with their least versions:
# Qt 6 Core, Gui and Widgets, libdeflate, the C and C++ run-time. Named here is what the
# program uses without linking it: libzip, which the built-in engine loads at run time,
# libheif, which reads HEIC photos when one is opened, Qt's plugins for WebP and TIFF,
# Arial's metric twin for the window's fonts, Calibri's and Cambria's (Carlito, Caladea)
# for the templates' type in the whole-slide view, and xdg-open for handing templates to
# the desktop. On Debian 12 the xcb and offscreen platform plugins and the JPEG and ICO
# readers come with libqt6gui6 (qt6-qpa-plugins holds only others).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libzip${VELLOMARK_ZIP_LIBRARY_VERSION}, libheif1, qt6-image-formats-plugins, fonts-liberation2, fonts-crosextra-carlito, fonts-crosextra-caladea, xdg-utils")
# The program runs without LibreOffice; with it, it can drive Impress.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-impress")
# The LibreOffice module links the office's own UNO libraries. It is loaded only when
# LibreOffice is there, so those libraries must not become dependencies of the package.
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/linux/OptionalOfficeLibraries.cmake")

include(CPack)
