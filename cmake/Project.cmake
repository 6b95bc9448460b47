# Shared build settings and helpers for every target of the project.

set(M3_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-unused-parameter)
# Clang has no -Wshadow=local; the golden replays are built with it too (scripts/test).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND M3_WARNINGS -Wshadow=local)
endif()
if(M3_WERROR)
    list(APPEND M3_WARNINGS -Werror)
endif()

# "undefined" leaves out float-to-integer overflow; a number read from a file must not get
# past it either.
if(M3_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)

# m3_sources(OUT DIR [EXCLUDE sub1 sub2 ...]): every .cpp below DIR, minus the excluded
# sub-folders. New files are picked up without editing CMake.
function(m3_sources out dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    foreach(sub ${ARG_EXCLUDE})
        list(FILTER found EXCLUDE REGEX "^${dir}/${sub}/")
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# m3_target_settings(TARGET): warnings and the project's include root.
function(m3_target_settings target)
    target_compile_options(${target} PRIVATE ${M3_WARNINGS})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
endfunction()

# m3_library(NAME DIR [EXCLUDE ...] [DEPS ...]): a static library of every source below DIR.
function(m3_library name dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
    m3_sources(srcs "${dir}" EXCLUDE ${ARG_EXCLUDE})
    if(NOT srcs)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${srcs})
    m3_target_settings(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()
