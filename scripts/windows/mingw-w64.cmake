# CMake toolchain for 64-bit Windows with Debian's MinGW-w64 (GCC, POSIX threads), against
# the libraries that scripts/windows/build-dependencies.sh builds into its cache:
#
#     cmake -DCMAKE_TOOLCHAIN_FILE=scripts/windows/mingw-w64.cmake ...
#
# Where the libraries are: VELLOMARK_WINDOWS_PREFIXES (a CMake list, as a cache variable or
# in the environment), else the list the last dependency build wrote into the cache
# (VELLOMARK_WINDOWS_CACHE, default /var/cache/vellomark-windows). Qt's host tools (moc,
# rcc, uic) come from the build machine: pass -DQT_HOST_PATH=/usr when using Qt.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_AR ${_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT DEFINED VELLOMARK_WINDOWS_PREFIXES AND DEFINED ENV{VELLOMARK_WINDOWS_PREFIXES})
    set(VELLOMARK_WINDOWS_PREFIXES "$ENV{VELLOMARK_WINDOWS_PREFIXES}")
endif()
if(NOT DEFINED VELLOMARK_WINDOWS_PREFIXES)
    if(DEFINED ENV{VELLOMARK_WINDOWS_CACHE})
        set(_cache "$ENV{VELLOMARK_WINDOWS_CACHE}")
    else()
        set(_cache /var/cache/vellomark-windows)
    endif()
    if(EXISTS "${_cache}/prefixes.cmake")
        include("${_cache}/prefixes.cmake")
    endif()
endif()
# try_compile projects read this file again; they get the list through the environment.
set(ENV{VELLOMARK_WINDOWS_PREFIXES} "${VELLOMARK_WINDOWS_PREFIXES}")

set(CMAKE_FIND_ROOT_PATH ${VELLOMARK_WINDOWS_PREFIXES} /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the Windows libraries and never the build machine's.
set(_pkgconfig_dirs "")
foreach(_prefix IN LISTS VELLOMARK_WINDOWS_PREFIXES)
    list(APPEND _pkgconfig_dirs "${_prefix}/lib/pkgconfig" "${_prefix}/share/pkgconfig")
endforeach()
string(REPLACE ";" ":" _pkgconfig_dirs "${_pkgconfig_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${_pkgconfig_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
