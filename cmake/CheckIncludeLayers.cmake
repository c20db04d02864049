# cmake -DZOR_SOURCE_DIR=<source folder> -P CheckIncludeLayers.cmake
# Fails, naming each file and header, when a source file of one layer includes a header of a
# layer above it (see Layers.cmake). Every include is judged by the file it reaches, as the
# compiler finds it: quoted ones beside the including file first, then, like angle ones, from
# the source folder that every library exports; `./` and `../` are resolved. Headers found in
# neither place are the system's or a library's and belong to no layer.

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT ZOR_SOURCE_DIR)
  message(FATAL_ERROR "ZOR_SOURCE_DIR is not set")
endif()
get_filename_component(root "${ZOR_SOURCE_DIR}" ABSOLUTE)

# The file `written` (as the include names it) reaches from `fromDir`, relative to the source
# folder, or "" when it reaches none inside it.
function(zor_resolve_include fromDir written quoted out)
  set(candidates "")
  if(quoted)
    list(APPEND candidates "${root}/${fromDir}/${written}")
  endif()
  list(APPEND candidates "${root}/${written}")
  foreach(candidate IN LISTS candidates)
    get_filename_component(candidate "${candidate}" ABSOLUTE)
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      file(RELATIVE_PATH relative "${root}" "${candidate}")
      if(NOT relative MATCHES "^\\.\\./")
        set(${out} "${relative}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(layer IN LISTS ZOR_LAYERS)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root}
       ${root}/${layer}/*.h ${root}/${layer}/*.hpp ${root}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    zor_layer_of("${file}" own)
    list(GET ZOR_LAYERS ${own} ownName)
    if(NOT ownName STREQUAL layer)
      # A file of a deeper layer is checked with that layer.
      continue()
    endif()
    get_filename_component(fromDir "${file}" DIRECTORY)
    file(STRINGS ${root}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(quoted TRUE)
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
        set(quoted FALSE)
      else()
        continue()
      endif()
      set(written "${CMAKE_MATCH_1}")
      zor_resolve_include("${fromDir}" "${written}" ${quoted} reached)
      if(NOT reached)
        continue()
      endif()
      zor_layer_of("${reached}" other)
      if(other GREATER own)
        list(GET ZOR_LAYERS ${other} otherName)
        list(APPEND faults
             "${file} (${ownName}) includes ${written}, which is ${reached} (${otherName}), a layer above it")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes reach upward:\n  ${text}")
endif()
message(STATUS "Every include stays in its layer or below it")
