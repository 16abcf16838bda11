# Finds what building against LibreOffice's UNO API needs: cppumaker and the type
# libraries it generates the API headers from, the base headers (sal, cppu, ...) and the
# UNO runtime libraries. Sets LibreOfficeSdk_FOUND; where it is false the program is
# built without its LibreOffice presenter. Debian: libreoffice-dev.

set(LIBREOFFICE_PROGRAM_DIR "/usr/lib/libreoffice/program" CACHE PATH
    "LibreOffice's program folder: type libraries and, at run time, the UNO libraries")
set(LIBREOFFICE_SDK_DIR "/usr/lib/libreoffice/sdk" CACHE PATH "LibreOffice's SDK folder")

find_program(LIBREOFFICE_CPPUMAKER cppumaker
    HINTS "${LIBREOFFICE_SDK_DIR}/bin" NO_DEFAULT_PATH)
find_path(LIBREOFFICE_INCLUDE_DIR sal/config.h
    HINTS "${LIBREOFFICE_SDK_DIR}/include" /usr/include/libreoffice)
find_file(LIBREOFFICE_TYPES_RDB types.rdb
    HINTS "${LIBREOFFICE_PROGRAM_DIR}" NO_DEFAULT_PATH)
find_file(LIBREOFFICE_OFFAPI_RDB offapi.rdb
    HINTS "${LIBREOFFICE_PROGRAM_DIR}/types" NO_DEFAULT_PATH)
foreach(_uno_library IN ITEMS uno_cppu uno_cppuhelpergcc3 uno_sal)
    string(TOUPPER "LIBREOFFICE_${_uno_library}_LIBRARY" _uno_variable)
    find_library(${_uno_variable} ${_uno_library}
        HINTS "${LIBREOFFICE_SDK_DIR}/lib" NO_DEFAULT_PATH)
    list(APPEND _uno_library_variables ${_uno_variable})
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibreOfficeSdk
    REQUIRED_VARS LIBREOFFICE_CPPUMAKER LIBREOFFICE_INCLUDE_DIR LIBREOFFICE_TYPES_RDB
                  LIBREOFFICE_OFFAPI_RDB ${_uno_library_variables})

set(LIBREOFFICE_UNO_LIBRARIES "")
foreach(_uno_variable IN LISTS _uno_library_variables)
    list(APPEND LIBREOFFICE_UNO_LIBRARIES "${${_uno_variable}}")
endforeach()
