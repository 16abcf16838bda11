# Run by CPack after it has installed the files into its staging folder, before it
# builds the package.
#
# The LibreOffice module links UNO libraries that live in the office's program folder
# (its RUNPATH). The program loads the module only where LibreOffice is installed, so
# these libraries are no dependency of the package: dpkg-shlibdeps reads
# debian/shlibs.local in the staging folder first, and a line there with a library's
# name and version but no package names makes it add nothing for that library. CPack
# removes the debian/ folder again once dpkg-shlibdeps has run; it does not go into
# the package.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

find_program(READELF readelf REQUIRED)
file(GLOB_RECURSE modules "${CPACK_TEMPORARY_DIRECTORY}/*.so")
list(FILTER modules INCLUDE REGEX "/vellomark/plugins/[^/]+\\.so$")

set(entries "")
foreach(module IN LISTS modules)
    execute_process(COMMAND "${READELF}" --dynamic "${module}"
        OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]+\\]" needed "${dynamic}")
    string(REGEX MATCH "\\((RUN|R)PATH\\)[^\n]*\\[([^]]+)\\]" runpath "${dynamic}")
    if(NOT runpath)
        continue()
    endif()
    string(REPLACE ":" ";" folders "${CMAKE_MATCH_2}")
    foreach(entry IN LISTS needed)
        string(REGEX MATCH "\\[(.+)\\.so\\.(.+)\\]" library "${entry}")
        if(NOT library)
            continue()
        endif()
        set(name "${CMAKE_MATCH_1}")
        set(version "${CMAKE_MATCH_2}")
        foreach(folder IN LISTS folders)
            if(EXISTS "${folder}/${name}.so.${version}")
                string(APPEND entries "${name} ${version}\n")
                break()
            endif()
        endforeach()
    endforeach()
endforeach()

if(entries)
    message(STATUS "Not dependencies of the package (LibreOffice's own):\n${entries}")
    file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/debian/shlibs.local" "${entries}")
endif()
