# k7_library(NAME DIR DEPS...): a shared library from the .cpp files of a folder (main.cpp excluded).
# It is linked with --no-undefined, so a library that calls code of a folder it does not link (one above
# it, or a sibling it may not use) fails to build: the link checks the rooms as the layering test checks
# the includes. A folder without sources yet gets an empty unit, so it can be filled without CMake edits.
function(k7_library name dir)
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
    set(_cpp ${_src})
    list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
    if(NOT _cpp)
        set(_empty ${CMAKE_BINARY_DIR}/empty/${name}.cpp)
        file(WRITE ${_empty} "")
        list(APPEND _src ${_empty})
    endif()
    add_library(${name} SHARED ${_src})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
endfunction()
