# Finds libFLAC and defines FLAC::FLAC. Debian's libflac-dev has no CMake package, and the one that
# libFLAC's own build installs asks for Ogg even when built without it, so this looks for the files.
find_path(FLAC_INCLUDE_DIR FLAC/stream_decoder.h)
if(WIN32)
  # The product links its dependencies statically.
  find_library(FLAC_LIBRARY NAMES libFLAC.a FLAC)
else()
  find_library(FLAC_LIBRARY NAMES FLAC)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(FLAC REQUIRED_VARS FLAC_LIBRARY FLAC_INCLUDE_DIR)
mark_as_advanced(FLAC_INCLUDE_DIR FLAC_LIBRARY)

if(FLAC_FOUND AND NOT TARGET FLAC::FLAC)
  add_library(FLAC::FLAC UNKNOWN IMPORTED)
  set_target_properties(FLAC::FLAC PROPERTIES
    IMPORTED_LOCATION "${FLAC_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${FLAC_INCLUDE_DIR}")
  if(WIN32 AND NOT FLAC_LIBRARY MATCHES "[.]dll[.]a$")
    # A static libFLAC: its headers must not declare the functions as imported.
    set_target_properties(FLAC::FLAC PROPERTIES INTERFACE_COMPILE_DEFINITIONS FLAC__NO_DLL)
  endif()
endif()
