# cmake -DZOR_SOURCE_DIR=<source folder> -DWORK_DIR=<scratch folder> -P PlantedIncludeLayers.cmake
# Plants each way an include can reach upward in a small tree of its own and expects the layer
# check to refuse it, naming the file; a tree whose includes all reach down must pass.

set(check ${ZOR_SOURCE_DIR}/cmake/CheckIncludeLayers.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

# Writes a tree holding the headers every case may reach and `file` with `includeLine`.
function(plant tree file includeLine)
  file(WRITE ${tree}/game/ui/GameStates.h "#pragma once\n")
  file(WRITE ${tree}/game/simulation/Simulator.h "#pragma once\n")
  file(WRITE ${tree}/Framework/system/Engine.h "#pragma once\n")
  file(WRITE ${tree}/Framework/core/Log.h "#pragma once\n")
  file(WRITE ${tree}/${file} "#include <vector>\n${includeLine}\nint planted;\n")
endfunction()

function(run_check tree out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DZOR_SOURCE_DIR=${tree} -P ${check}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

# name | planted file | its include
set(refused
    "angle|game/simulation/Rules.cpp|#include <game/ui/GameStates.h>"
    "relative|game/simulation/Rules.cpp|#include \"../ui/GameStates.h\""
    "dotted|game/simulation/Rules.cpp|#include \"game/simulation/../ui/GameStates.h\""
    "current|game/simulation/Rules.cpp|#include \"./../ui/GameStates.h\""
    "engine area above|Framework/core/Files.cpp|#include \"Framework/system/Engine.h\""
    "engine area above, relative|Framework/core/Files.cpp|#include \"../system/Engine.h\""
    "engine under game|Framework/menu/Menu.cpp|#include <game/simulation/Simulator.h>")
set(failures "")
foreach(case IN LISTS refused)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(GET fields 2 line)
  set(tree ${WORK_DIR}/${name})
  string(REPLACE " " "_" tree "${tree}")
  string(REPLACE "," "" tree "${tree}")
  plant(${tree} ${file} "${line}")
  run_check(${tree} result output)
  if(result EQUAL 0 OR NOT output MATCHES "${file}")
    list(APPEND failures "${name}: ${line} in ${file} was not refused:\n${output}")
  endif()
endforeach()

set(tree ${WORK_DIR}/downward)
plant(${tree} game/ui/Screen.cpp "#include <game/simulation/Simulator.h>")
file(WRITE ${tree}/game/simulation/Rules.cpp
     "#include \"Simulator.h\"\n#include \"../../Framework/system/Engine.h\"\n#include <Framework/core/Log.h>\n")
file(WRITE ${tree}/Framework/system/Engine.cpp "#include \"../core/Log.h\"\n#include <SDL.h>\n")
run_check(${tree} result output)
if(NOT result EQUAL 0)
  list(APPEND failures "a tree whose includes all reach down was refused:\n${output}")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
