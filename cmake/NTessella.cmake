# Project-wide compile settings and the helpers that define one target per layer.

find_program(NT_CCACHE ccache)
if(NT_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${NT_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${NT_CCACHE})
endif()

if(WIN32)
  set(NT_OS_FOLDER win32)
  set(NT_OTHER_OS_FOLDER posix)
else()
  set(NT_OS_FOLDER posix)
  set(NT_OTHER_OS_FOLDER win32)
endif()

# Same samples and pixels in every build: no contraction into FMA, never fast-math.
add_compile_options(-Wall -Wextra -ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "i[3-6]86|x86$" OR (WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4))
  # Hosts align the stack to 4 bytes.
  add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
endif()
if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  # GCC misaligns 32-byte spills on Windows.
  add_compile_options(-Wa,-muse-unaligned-vector-move)
endif()

# nt_add_layer(NAME DEPENDS dep...)
# Builds src/NAME into a static library. Sources in folders named after the other operating
# system are left out, so each layer keeps its win32/ and posix/ halves side by side.
function(nt_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBRARIES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "/${NT_OTHER_OS_FOLDER}/")
  if(sources)
    add_library(nt_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(nt_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(nt_${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(nt_${name} ${scope} nt_${dep})
  endforeach()
  if(ARG_LIBRARIES)
    target_link_libraries(nt_${name} ${scope} ${ARG_LIBRARIES})
  endif()
endfunction()

# nt_add_tests(NAME DEPENDS layer... [LABELS label...])
# One GoogleTest program per test folder, registered with CTest as one test.
function(nt_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/${NT_OTHER_OS_FOLDER}/")
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(${name}_tests PRIVATE nt_${dep})
  endforeach()
  target_link_libraries(${name}_tests PRIVATE GTest::gtest_main)
  nt_register_test(${name}_tests "${ARG_LABELS}")
endfunction()

# nt_register_test(TARGET LABELS)
# Windows builds run through CMAKE_CROSSCOMPILING_EMULATOR, which the toolchain files set.
function(nt_register_test target labels)
  add_test(NAME ${target} COMMAND ${target})
  if(labels)
    set_tests_properties(${target} PROPERTIES LABELS "${labels}")
  endif()
endfunction()
