# A library that a source file loads at run time (core/RuntimeLibrary.h) instead of the
# target linking it, so that start-up does not load it and the libraries it brings. The
# source needs the library's header, and the name and major version of the library that
# header belongs to, which the package's library file gives in its SONAME.
#
#   vellomark_runtime_library(TARGET vellomark_picture SOURCE HeifLibrary.cpp
#                             MODULE LIBHEIF NAME heif)
#
# MODULE is the pkg_check_modules() prefix (an IMPORTED_TARGET GLOBAL module). The source
# gets VELLOMARK_RUNTIME_LIBRARY_NAME and VELLOMARK_RUNTIME_LIBRARY_VERSION (-1 where the
# platform names its libraries without a version, as Windows does); the target gets the
# module's include directories (as the system's: their warnings are not ours); the version
# is also kept in the cache as VELLOMARK_<NAME>_LIBRARY_VERSION for tests that need to name
# the file.
function(vellomark_runtime_library)
    cmake_parse_arguments(ARG "" "TARGET;SOURCE;MODULE;NAME" "" ${ARGN})
    set(version -1)
    set(name ${ARG_NAME})
    if(WIN32)
        # MinGW's builds keep the "lib" of their Unix names: libheif.dll, libzip.dll.
        if(MINGW)
            set(name lib${ARG_NAME})
        endif()
    else()
        # The library pkg-config found (the modules' --libs name no other library).
        list(GET ${ARG_MODULE}_LINK_LIBRARIES 0 file)
        file(REAL_PATH "${file}" file)
        execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${file}"
                        OUTPUT_VARIABLE headers ERROR_QUIET)
        if(headers MATCHES "SONAME +lib${ARG_NAME}\\.so\\.([0-9]+)")
            set(version "${CMAKE_MATCH_1}")
        else()
            message(FATAL_ERROR "The major version of ${file} cannot be read (objdump -p)")
        endif()
    endif()
    string(TOUPPER "${ARG_NAME}" upper)
    set(VELLOMARK_${upper}_LIBRARY_VERSION ${version} CACHE INTERNAL
        "The major version of lib${ARG_NAME} that the program loads")
    target_include_directories(${ARG_TARGET} SYSTEM PRIVATE ${${ARG_MODULE}_INCLUDE_DIRS})
    set_property(SOURCE ${ARG_SOURCE} TARGET_DIRECTORY ${ARG_TARGET} APPEND PROPERTY
        COMPILE_DEFINITIONS VELLOMARK_RUNTIME_LIBRARY_NAME="${name}"
        VELLOMARK_RUNTIME_LIBRARY_VERSION=${version})
endfunction()
