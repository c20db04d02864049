# cmake -DZOR_SOURCE_DIR=<source folder> -P CheckIncludeLayers.cmake
# Fails, naming each file and header, when a source file of one layer includes a header of a
# layer above it (see Layers.cmake).

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT ZOR_SOURCE_DIR)
  message(FATAL_ERROR "ZOR_SOURCE_DIR is not set")
endif()

set(faults "")
foreach(layer IN LISTS ZOR_LAYERS)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${ZOR_SOURCE_DIR}
       ${ZOR_SOURCE_DIR}/${layer}/*.h ${ZOR_SOURCE_DIR}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    zor_layer_of("${file}" own)
    list(GET ZOR_LAYERS ${own} ownName)
    if(NOT ownName STREQUAL layer)
      # A file of a deeper layer is checked with that layer.
      continue()
    endif()
    file(STRINGS ${ZOR_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      zor_layer_of("${header}" other)
      if(other GREATER own)
        list(GET ZOR_LAYERS ${other} otherName)
        list(APPEND faults "${file} (${ownName}) includes ${header} (${otherName}), a layer above it")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes reach upward:\n  ${text}")
endif()
message(STATUS "Every include stays in its layer or below it")
