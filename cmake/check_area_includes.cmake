# Fails when a file of an area includes a header of an area it may not use.
#
# Run by the build for every area (see vertunya_area in src/CMakeLists.txt):
#   cmake -DAREA=world -DALLOWED="text;host;algorithm;world" -DUI=OFF
#         -DAREAS="text;host;..." -DFILES="a.cpp;a.h" [-DDIR=<the area's folder>]
#         -DSTAMP=out.stamp -P check_area_includes.cmake
# AREAS names every area, so that an include of any other folder (a test's support/...) is
# let through. A core file (UI OFF) includes no window header: nothing under <area>/ui/.
# Includes in angle brackets are checked as those in quotes. With DIR, every file in the
# folder is checked too, listed or not (the core's without its ui/), since a header that the
# sources list forgets is still compiled wherever it is included; the files checked are
# written to STAMP.d, so that the build checks again when any of them changes.
# Run over the whole tree with -DROOT=<src folder> -DAREAS="<the order>": every file of an
# area may include that area and the areas before it (app is all windows).

cmake_minimum_required(VERSION 3.25)

set(failures "")

function(check_file file allowed ui)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([a-z_]+)/([^\">]*)[\">]")
            continue()
        endif()
        set(area "${CMAKE_MATCH_1}")
        set(rest "${CMAKE_MATCH_2}")
        if(NOT area IN_LIST AREAS)
            continue()
        endif()
        if(NOT area IN_LIST allowed)
            list(APPEND failures "${file}: ${line} (not an area below this one)")
        elseif(NOT ui AND rest MATCHES "^ui/")
            list(APPEND failures "${file}: ${line} (a window header in the core)")
        endif()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

if(DEFINED ROOT)
    set(below "")
    foreach(area IN LISTS AREAS)
        list(APPEND below "${area}")
        file(GLOB_RECURSE core_files LIST_DIRECTORIES false "${ROOT}/${area}/*.h" "${ROOT}/${area}/*.cpp")
        foreach(file IN LISTS core_files)
            if(area STREQUAL "app" OR file MATCHES "/${area}/ui/")
                check_file("${file}" "${below}" ON)
            else()
                check_file("${file}" "${below}" OFF)
            endif()
        endforeach()
    endforeach()
else()
    set(checked ${FILES})
    if(DEFINED DIR)
        file(GLOB_RECURSE in_folder LIST_DIRECTORIES false "${DIR}/*.h" "${DIR}/*.cpp")
        foreach(file IN LISTS in_folder)
            string(FIND "${file}" "${DIR}/ui/" at)
            if(UI OR NOT at EQUAL 0)
                list(APPEND checked "${file}")
            endif()
        endforeach()
        list(REMOVE_DUPLICATES checked)
    endif()
    foreach(file IN LISTS checked)
        check_file("${file}" "${ALLOWED}" ${UI})
    endforeach()
endif()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Includes against the order of the areas:\n  ${text}")
endif()
if(DEFINED STAMP)
    file(WRITE "${STAMP}" "")
    set(depends "${STAMP}:")
    foreach(file IN LISTS checked)
        string(REPLACE " " "\\ " file "${file}")
        string(APPEND depends " \\\n  ${file}")
    endforeach()
    file(WRITE "${STAMP}.d" "${depends}\n")
endif()
