# The layers: cmake/Warstwy.txt names, per folder, the folders it uses; scripts/layering checks the
# includes against the same table. A folder's library is k7_<last part of the folder>.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/Warstwy.txt _k7_warstwy)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/cmake/Warstwy.txt)
foreach(_wiersz IN LISTS _k7_warstwy)
    string(REGEX REPLACE "#.*" "" _wiersz "${_wiersz}")
    string(STRIP "${_wiersz}" _wiersz)
    if(_wiersz STREQUAL "")
        continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" _slowa "${_wiersz}")
    list(POP_FRONT _slowa _folder)
    foreach(_uzywa IN LISTS _slowa)
        get_filename_component(_lib ${_uzywa} NAME)
        set_property(GLOBAL APPEND PROPERTY K7_UZYWA_${_folder} k7_${_lib})
    endforeach()
endforeach()

# k7_library(NAME DIR DEPS...): a shared library from the .cpp files of a folder (main.cpp excluded),
# linked to the libraries of the folders the table lists for DIR and to DEPS (libraries from outside).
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
    get_property(_uzywa GLOBAL PROPERTY K7_UZYWA_${dir})
    target_link_libraries(${name} PUBLIC ${_uzywa} ${ARGN})
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
endfunction()
