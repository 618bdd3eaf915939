# Helpers that keep every folder's CMakeLists short and alike.

# velmora_library(NAME SOURCES a.cpp b.cpp DEPS other_lib ...)
# A static library whose include root is the repository root, so code includes
# "engine/scene/game_object.hpp" and the like.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# velmora_test(NAME SOURCES a_test.cpp ... DEPS lib ...)
# One GoogleTest program, registered with CTest test by test. NAME ends in _tests.
# The engine's tests and the games' *_model_tests are the unit tests: their CTest
# label is "unit" and the target velmora_unit_tests builds them all (scripts/check.sh
# runs them under the sanitizers).
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(labels "")
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/tests/engine/" engine_test)
  if(engine_test EQUAL 0 OR name MATCHES "_model_tests$")
    set(labels unit)
    set_property(GLOBAL APPEND PROPERTY VELMORA_UNIT_TESTS ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VELMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS "${labels}")
endfunction()

# The target that builds every unit test program (after all velmora_test calls).
function(velmora_unit_tests_target)
  get_property(tests GLOBAL PROPERTY VELMORA_UNIT_TESTS)
  add_custom_target(velmora_unit_tests)
  add_dependencies(velmora_unit_tests ${tests})
endfunction()

# velmora_benchmark(NAME SOURCES a_bench.cpp ... DEPS lib ...)
function(velmora_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, in name order.
macro(velmora_add_subfolders)
  file(GLOB _velmora_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _velmora_children)
  foreach(_child ${_velmora_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()
