# Project-wide helpers: library targets per engine area, test executables per
# test folder, and the assembly of the game data folder "BundlePC".

set(ZOR_BUNDLE_DIR ${CMAKE_BINARY_DIR}/BundlePC CACHE INTERNAL "Game data folder in the build tree")
# Made now: the generators run inside it, and build tools such as make change into a
# command's working folder before its first command runs.
file(MAKE_DIRECTORY ${ZOR_BUNDLE_DIR})

# Generated levels must come out bit for bit alike on every compiler and build type: no
# fused multiply-adds (and never fast-math), so float results round where the code says.
add_compile_options(-ffp-contract=off)

# Every test program links the engine with its debug information; compressed, a build
# folder takes less than half the disk.
add_link_options(LINKER:--compress-debug-sections=zlib)

function(zor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# zor_add_library(<name> [PUBLIC deps...] [PRIVATE deps...])
# Every .cpp below the calling folder belongs to the library.
function(zor_add_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # An area whose code is all headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  zor_warnings(${name})
endfunction()

# Gives the tests gtest_discover_tests finds in <target> the property's value (every one
# of a list's). Its own PROPERTIES option splits a list value into separate arguments, so a
# second label would be read as a property name and lost; a script included after the
# discovered tests sets it from the list of names discovery leaves in <target>_TESTS.
function(zor_set_discovered_tests_property target property value)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_${property}.cmake)
  file(CONFIGURE OUTPUT ${script} CONTENT
"if(${target}_TESTS)
  set_tests_properties(\${${target}_TESTS} PROPERTIES ${property} \"${value}\")
endif()
" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# ctest runs every test on its own, in a process of its own, which hides a test that
# depends on what another left behind; scripts/run-shuffled-tests.sh runs each program
# whole, in a shuffled order, from the list written here once every folder has added its
# tests.
function(zor_write_test_programs)
  get_property(programs GLOBAL PROPERTY ZOR_TEST_PROGRAMS)
  list(JOIN programs "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-programs.txt CONTENT "${content}\n")
endfunction()
cmake_language(DEFER CALL zor_write_test_programs)

# zor_add_tests(<name> LIBS deps...)
# Builds up to four GoogleTest programs from the test files of the calling folder
# (not its subfolders, which have their own CMakeLists.txt):
#   *_test.cpp        -> <name>            (label "unit")
#   *_gl_test.cpp     -> <name>_gl         (label "gl": needs an X display with GLX)
#   *_audio_test.cpp  -> <name>_audio      (label "audio": needs OpenAL)
#   *_soak_test.cpp   -> <name>_soak       (labels "gl" and "soak": long runs, needs an X display with GLX)
# Tests run with the build folder as working directory, so "BundlePC" is found.
function(zor_add_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(plain "")
  set(gl "")
  set(audio "")
  set(soak "")
  foreach(f IN LISTS all)
    if(f MATCHES "_gl_test\\.cpp$")
      list(APPEND gl ${f})
    elseif(f MATCHES "_audio_test\\.cpp$")
      list(APPEND audio ${f})
    elseif(f MATCHES "_soak_test\\.cpp$")
      list(APPEND soak ${f})
    else()
      list(APPEND plain ${f})
    endif()
  endforeach()
  foreach(kind IN ITEMS plain gl audio soak)
    if(NOT ${kind})
      continue()
    endif()
    set(target ${name})
    set(labels "unit")
    if(kind STREQUAL "soak")
      set(target ${name}_${kind})
      set(labels gl soak)
    elseif(NOT kind STREQUAL "plain")
      set(target ${name}_${kind})
      set(labels ${kind})
    endif()
    add_executable(${target} ${${kind}})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} zor_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
    if(kind STREQUAL "gl" OR kind STREQUAL "soak")
      target_link_libraries(${target} PRIVATE zor_testsupport_gl)
    endif()
    zor_warnings(${target})
    add_dependencies(${target} bundle)
    # A soak program is one long test: shuffled, it would run the same again.
    if(NOT kind STREQUAL "soak")
      set_property(GLOBAL APPEND PROPERTY ZOR_TEST_PROGRAMS "$<TARGET_FILE:${target}>")
    endif()
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      DISCOVERY_TIMEOUT 60
      DISCOVERY_MODE PRE_TEST)
    zor_set_discovered_tests_property(${target} LABELS "${labels}")
  endforeach()
endfunction()

# zor_add_tool(<name> LIBS deps...): a data-writing program from the calling folder.
function(zor_add_tool name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  zor_warnings(${name})
endfunction()

# zor_bundle_generate(OUTPUTS <paths relative to BundlePC>... COMMAND <cmd...> DEPENDS <deps...>)
# Registers generated game data; the command runs with BundlePC as working directory.
# A custom command's rule belongs to a target of the folder that defines it, so each
# call makes its own small target there, and the bundle target depends on those.
function(zor_bundle_generate)
  cmake_parse_arguments(ARG "" "" "OUTPUTS;COMMAND;DEPENDS" ${ARGN})
  set(outputs "")
  foreach(o IN LISTS ARG_OUTPUTS)
    list(APPEND outputs ${ZOR_BUNDLE_DIR}/${o})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${ARG_COMMAND}
    DEPENDS ${ARG_DEPENDS}
    WORKING_DIRECTORY ${ZOR_BUNDLE_DIR}
    VERBATIM)
  get_property(count GLOBAL PROPERTY ZOR_BUNDLE_PART_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY ZOR_BUNDLE_PART_COUNT ${count})
  add_custom_target(bundle_part_${count} DEPENDS ${outputs})
  set_property(GLOBAL APPEND PROPERTY ZOR_BUNDLE_PARTS bundle_part_${count})
endfunction()

# Copies data/bundle verbatim into BundlePC and adds every registered generator.
function(zor_finish_bundle)
  set(source_root ${PROJECT_SOURCE_DIR}/data/bundle)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${source_root}/*)
  set(copies "")
  foreach(f IN LISTS files)
    file(RELATIVE_PATH rel ${source_root} ${f})
    set(out ${ZOR_BUNDLE_DIR}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out}
      DEPENDS ${f} VERBATIM)
    list(APPEND copies ${out})
  endforeach()
  add_custom_target(bundle ALL DEPENDS ${copies})
  get_property(parts GLOBAL PROPERTY ZOR_BUNDLE_PARTS)
  if(parts)
    add_dependencies(bundle ${parts})
  endif()
endfunction()
