# Shared compile settings for the game's own code. Build-time tools link only
# acehigh_tool_options, so asset generation is not slowed by the sanitizers.
add_library(acehigh_tool_options INTERFACE)
# The stricter warnings catch a local hiding a member, an implicit narrowing or
# sign change, and a polymorphic base without a virtual destructor.
target_compile_options(acehigh_tool_options INTERFACE -Wall -Wextra -Wpedantic
  -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor -Woverloaded-virtual)
if(ACEHIGH_WERROR)
  target_compile_options(acehigh_tool_options INTERFACE -Werror)
endif()
if(EMSCRIPTEN)
  # LLVM 14's libc++ has coroutines under their experimental names (see
  # sequence.h); a sequence hands over to the next one with a tail call,
  # which WebAssembly makes only with its tail-call feature (every current
  # browser has it).
  target_compile_options(acehigh_tool_options INTERFACE
    -Wno-deprecated-experimental-coroutine -mtail-call)
  target_link_options(acehigh_tool_options INTERFACE -mtail-call)
endif()

add_library(acehigh_options INTERFACE)
target_link_libraries(acehigh_options INTERFACE acehigh_tool_options)
if(ACEHIGH_SANITIZE)
  target_compile_options(acehigh_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(acehigh_options INTERFACE -fsanitize=address,undefined)
endif()

# acehigh_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [LABELS l...])
# One GoogleTest binary; every test in it is registered with CTest by name.
# A binary that links the engine gets a main that resets the process-wide
# state before each test (tests/support), so its tests pass in any order.
function(acehigh_add_test name)
  # SERIAL: its tests run alone (they load every core and would starve the window tests).
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set(main GTest::gtest_main)
  foreach(lib ${T_LIBS})
    if(lib MATCHES "^(scenes|match_driver|os_sdl)$")
      set(main test_main_game)
      break()
    elseif(lib MATCHES "^(engine|os|os_headless|eval)$")
      set(main test_main_engine)
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${T_LIBS} acehigh_options GTest::gmock ${main})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set(props "")
  if(T_LABELS OR T_SERIAL)
    set(props PROPERTIES)
  endif()
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} ${props})
endfunction()
