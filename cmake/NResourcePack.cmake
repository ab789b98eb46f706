# Resource packs made at build time with tools/pack-builder:
#   nt_resource_pack          makes a pack file ("nrf") from a folder
#   nt_embed_resource_pack    compiles a pack into a target, behind a function that returns its bytes

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NT_PACK_BUILDER ${PROJECT_SOURCE_DIR}/tools/pack-builder)

# nt_resource_pack(OUTPUT file FOLDER folder [INDEX file] [ROOT name] [PLAIN_INDEX] [COMPRESS pattern...]
#                  [ADD id=file...] [DEPENDS file...])
# Every file below FOLDER becomes one resource (see tools/pack-builder), and each ADD file one more under its
# id; the pack is made again when a file is added, changed or removed. A FOLDER that the build itself writes
# is not globbed: name in DEPENDS the outputs of the command that writes it.
function(nt_resource_pack)
  cmake_parse_arguments(ARG "PLAIN_INDEX" "OUTPUT;FOLDER;INDEX;ROOT" "COMPRESS;ADD;DEPENDS" ${ARGN})
  if(ARG_DEPENDS)
    set(files ${ARG_DEPENDS})
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARG_FOLDER}/*)
  endif()
  set(options)
  set(depends ${NT_PACK_BUILDER} ${files})
  foreach(resource IN LISTS ARG_ADD)
    string(REGEX REPLACE "^[^=]*=" "" file ${resource})
    list(APPEND options --add ${resource})
    list(APPEND depends ${file})
  endforeach()
  if(ARG_INDEX)
    list(APPEND options --index ${ARG_INDEX})
    list(APPEND depends ${ARG_INDEX})
  endif()
  if(ARG_ROOT)
    list(APPEND options --root ${ARG_ROOT})
  endif()
  if(ARG_PLAIN_INDEX)
    list(APPEND options --plain-index)
  endif()
  foreach(pattern IN LISTS ARG_COMPRESS)
    list(APPEND options --compress ${pattern})
  endforeach()
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND Python3::Interpreter ${NT_PACK_BUILDER} pack ${options} ${ARG_FOLDER} ${ARG_OUTPUT}
    DEPENDS ${depends}
    COMMENT "Making the resource pack ${ARG_OUTPUT}"
    VERBATIM)
endfunction()

# nt_embed_resource_pack(TARGET target PACK file FUNCTION name INCLUDE header)
# Adds a generated source to TARGET that defines `NResourceBlock FUNCTION() noexcept`, declared in HEADER.
function(nt_embed_resource_pack)
  cmake_parse_arguments(ARG "" "TARGET;PACK;FUNCTION;INCLUDE" "" ${ARGN})
  get_filename_component(name ${ARG_PACK} NAME_WE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND Python3::Interpreter ${NT_PACK_BUILDER} embed ${ARG_PACK} ${source}
      --function ${ARG_FUNCTION} --include ${ARG_INCLUDE}
    DEPENDS ${NT_PACK_BUILDER} ${ARG_PACK}
    COMMENT "Embedding ${ARG_PACK}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${source})
endfunction()
