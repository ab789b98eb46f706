# Checks that the units built for a processor index define nothing outside that index: every external
# symbol of NAME_avx.cpp must name vk::avx (its traits row), and so on. A symbol that does not, such as an
# inline function or a template instantiated for a type of no index, is merged by the linker with the
# copies of the other units, and an AVX copy could then run on a processor without AVX.
#
#   cmake -DNM=nm -DOBJECTS="a.o|b.o|..." -P CheckIndexUnits.cmake
string(REPLACE "|" ";" objects "${OBJECTS}")
set(failures "")
set(checked 0)
foreach(object IN LISTS objects)
  if(NOT object MATCHES "_(sse2|sse3|ssse3|sse41|avx)\\.cpp\\.(o|obj)$")
    continue()
  endif()
  set(space "vk::${CMAKE_MATCH_1}::")
  math(EXPR checked "${checked} + 1")
  execute_process(COMMAND ${NM} -C --defined-only ${object} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(APPEND failures "${object}: ${NM} failed\n")
    continue()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # External definitions: upper-case types, GNU unique (u) and weak objects (v). Names beginning with a
    # dot are sections and MinGW's pointer stubs for referenced externals; DW.ref names are the pointer to
    # the exception personality routine that GCC adds beside noexcept code using non-temporal moves or
    # fences, the same data in every unit.
    if(NOT line MATCHES "^[0-9a-fA-F]* +([A-TV-Zuv]) +(.*)$")
      continue()
    endif()
    set(name "${CMAKE_MATCH_2}")
    if(name MATCHES "^\\." OR name MATCHES "^__imp_" OR name MATCHES "^DW\\.ref\\.")
      continue()
    endif()
    string(FIND "${name}" "${space}" at)
    if(at EQUAL -1)
      get_filename_component(file ${object} NAME)
      string(APPEND failures "${file}: ${name}\n")
    endif()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "No index units among the objects")
endif()
if(failures)
  message(FATAL_ERROR "Index units define symbols outside their index:\n${failures}")
endif()
message(STATUS "${checked} index units define only symbols of their own index")
