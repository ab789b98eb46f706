# Project-wide compile settings and the helpers that define the targets:
#   nt_add_layer    one static library per folder under src/
#   nt_add_tests    one GoogleTest program per test folder, with labels and a quick subset for emulated 32-bit
#   nt_add_check    a check run by a host program (a generator's --check), once, in native builds
#   nt_add_product  the Windows DLL, linked from every layer
#   nt_add_fuzzer   a libFuzzer target under fuzz/
#   nt_add_bench    a benchmark program under bench/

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

# nt_add_layer(NAME [DEPENDS layer...] [LIBRARIES lib...])
# Builds src/NAME into the static library nt_NAME (an interface target while the folder has no sources).
# Sources in folders named after the other operating system are left out, so each layer keeps its win32/
# and posix/ halves side by side. The layer is recorded in the global property NT_LAYERS, lowest first.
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
  set_property(GLOBAL APPEND PROPERTY NT_LAYERS ${name})
endfunction()

# nt_add_tests(NAME DEPENDS layer... [LABELS label...] [QUICK gtest-filter] [COST seconds])
# One GoogleTest program, NAME_tests, from every .cpp under the calling folder (win32/ and posix/ folders
# only for their own system), registered with CTest as one test.
#
# LABELS  CTest labels. `make test` runs the programs labelled `threads` a second time under TSan.
# QUICK   marks the program for the emulated 32-bit Windows run and names the cases that run there, as a
#         GoogleTest filter: "*" for all, "NString*:Formatter.*" for two suites, "*-*Large*" for all but some.
#         Where the kernel runs 32-bit code, Wine's own 32-bit half runs every program in full; elsewhere
#         32-bit programs run under user-mode emulation, slow and unable to run two waiting threads, so
#         pick the cases where 32-bit code can differ (sizes, alignment, calling conventions) and keep them
#         short: that run is to stay within a few minutes (tools/test says when it takes longer than
#         NT_WIN32_BUDGET, 300 s). The program gets the label `quick` everywhere. One 32-bit build serves
#         both runs, so the filter is no argument fixed at configure time: the 32-bit build hands it to
#         tools/win32-run in NTESSELLA_QUICK_FILTER, which applies it only when it runs the program under
#         emulation; tools/test then runs only the programs labelled `quick`.
# COST    about how many seconds the program runs where it is slowest (under Wine, say): CTest starts the
#         long programs first, so that none of them is left to run alone at the end of a run (a new build
#         has no timings of its own yet).
#
# Tests run with a private data root in NTESSELLA_DATA_ROOT and, natively, a private HOME, XDG folders and
# TMPDIR (tools/test-env), made anew for each program; on Windows in the project's own Wine prefix
# (tools/wine-run, tools/win32-run).
# Targets nt_tests, nt_tests_threads, nt_tests_quick (one per label) build the programs of a label.
function(nt_add_tests name)
  cmake_parse_arguments(ARG "" "QUICK;COST" "DEPENDS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/${NT_OTHER_OS_FOLDER}/")
  if(NOT sources)
    return()
  endif()
  # The toolkit's cases with real windows (in a win32/ folder below tests/gui) need a desktop to
  # themselves: its pointer, activation and clipboard.
  set(real_window_sources ${sources})
  list(FILTER real_window_sources INCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/gui/.*/win32/")
  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/win32/QuietDebugOutput.cpp)
  endif()
  if(NOT WIN32)
    # A program started by hand gets a private data root of its own, as tools/test-env gives one.
    set(private_data_root ${PROJECT_SOURCE_DIR}/tests/support/posix/PrivateDataRoot.cpp)
    list(APPEND sources ${private_data_root})
  endif()
  set(target ${name}_tests)
  add_executable(${target} ${sources})
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(${target} PRIVATE nt_${dep})
  endforeach()
  target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock)
  if(NOT WIN32)
    # The data root's name comes from the platform layer's header, also for programs that link no layer.
    set_property(SOURCE ${private_data_root} TARGET_DIRECTORY ${target} APPEND PROPERTY INCLUDE_DIRECTORIES
      ${PROJECT_SOURCE_DIR}/src)
  endif()

  set(labels ${ARG_LABELS})
  if(DEFINED ARG_QUICK)
    list(APPEND labels quick)
  endif()
  if(CMAKE_CROSSCOMPILING)
    # CTest puts CMAKE_CROSSCOMPILING_EMULATOR in front.
    add_test(NAME ${target} COMMAND ${target})
  else()
    add_test(NAME ${target} COMMAND ${PROJECT_SOURCE_DIR}/tools/test-env $<TARGET_FILE:${target}>)
  endif()
  # tools/test-env and the emulators exit with 77 when a program cannot run here (no 32-bit Windows).
  set_tests_properties(${target} PROPERTIES SKIP_RETURN_CODE 77)
  if(DEFINED ARG_QUICK AND WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "NTESSELLA_QUICK_FILTER=${ARG_QUICK}")
  endif()
  if(real_window_sources)
    nt_test_uses_desktop(${target})
  endif()
  if(DEFINED ARG_COST)
    set_tests_properties(${target} PROPERTIES COST ${ARG_COST})
  endif()
  if(labels)
    set_tests_properties(${target} PROPERTIES LABELS "${labels}")
  endif()
  foreach(group IN ITEMS "" LISTS labels)
    if(group)
      set(group _${group})
    endif()
    if(NOT TARGET nt_tests${group})
      add_custom_target(nt_tests${group})
    endif()
    add_dependencies(nt_tests${group} ${target})
  endforeach()
endfunction()

# nt_test_uses_desktop(TEST...)
# Marks tests whose programs need a desktop to themselves: they move the pointer, send input, take the
# activation or use the clipboard. Each gets one of the run's desktops (CTest's resource `desktops`, which
# tools/test describes: an X display with a Wine prefix and server of its own), so that such programs run
# side by side, one per desktop. Run by a CTest without that description, the launchers let them take the
# one desktop in turn (NTESSELLA_DESKTOP, tools/wine-env).
function(nt_test_uses_desktop)
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} PROPERTY RESOURCE_GROUPS desktops:1)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT NTESSELLA_DESKTOP=1)
  endforeach()
endfunction()

# nt_add_check(NAME COMMAND program argument...)
# A test that runs a program of the build machine (a table generator's --check, say), not a test program
# of the target: its result is the same for every build, so only native builds that run all tests
# (not the fuzz, bench or Windows builds) register it, with the same private folders as the tests.
function(nt_add_check name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tools/test-env ${ARG_COMMAND})
endfunction()

# nt_add_product(NAME DEF file)
# The Windows DLL: every layer's static library linked in whole (so that DllMain and exports defined in
# any layer are kept), exported through the .def file under their undecorated names.
function(nt_add_product name)
  cmake_parse_arguments(ARG "" "DEF" "" ${ARGN})
  add_library(${name} SHARED ${ARG_DEF})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name} LINKER_LANGUAGE CXX)
  get_property(layers GLOBAL PROPERTY NT_LAYERS)
  set(archives)
  foreach(layer IN LISTS layers)
    get_target_property(type nt_${layer} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND archives $<TARGET_FILE:nt_${layer}>)
      add_dependencies(${name} nt_${layer})
    endif()
  endforeach()
  if(archives)
    target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive)
  endif()
  # The layers once more for their usage requirements (system and dependency libraries).
  foreach(layer IN LISTS layers)
    target_link_libraries(${name} PRIVATE nt_${layer})
  endforeach()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # A __stdcall export listed as NAME is found as _NAME@N and exported as NAME.
    target_link_options(${name} PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
  endif()
endfunction()

# nt_add_fuzzer(NAME SOURCES file... DEPENDS layer...)
# A libFuzzer program (preset fuzz, clang) that `make fuzz` runs for FUZZ_SECONDS, starting from the small
# committed inputs in fuzz/NAME/seeds/ and those the build makes in seeds/NAME/ of its build folder. SOURCES are relative to the calling folder and define
# LLVMFuzzerTestOneInput. A dictionary fuzz/NAME/NAME.dict is passed when it exists.
function(nt_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(fuzz_${name} PRIVATE nt_${dep})
  endforeach()
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES
    OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
endfunction()

# nt_add_bench(NAME SOURCES file... DEPENDS layer...)
# A benchmark program (preset bench: optimised, no sanitizers) built on bench/NBench.h; `make bench` runs
# every one and collects their lines in build/bench.txt.
function(nt_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(bench_${name} PRIVATE nt_${dep})
  endforeach()
  set_target_properties(bench_${name} PROPERTIES
    OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()
