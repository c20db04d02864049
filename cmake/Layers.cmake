# The code's layers, lowest first. A layer's code includes and links only its own layer and
# the layers below it: each area of the engine only the areas it is built on, the engine
# nothing of the game, and each folder of the game only the folders under it. Code outside
# these folders (the program's main, tests, tools, benchmarks) may use any of them.
set(ZOR_LAYERS
    Framework/platform
    Framework/core
    Framework/store
    Framework/audio
    Framework/graphics
    Framework/input
    Framework/system
    Framework/menu
    game/definitions
    game/world
    game/simulation
    game/presentation
    game/script
    game/ui)

# The index in ZOR_LAYERS of the layer holding `path` (relative to the source folder), or
# -1 when it lies in none.
function(zor_layer_of path out)
  set(found -1)
  set(index 0)
  foreach(layer IN LISTS ZOR_LAYERS)
    if(path STREQUAL layer OR path MATCHES "^${layer}/")
      set(found ${index})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
