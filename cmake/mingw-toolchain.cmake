# Shared part of the MinGW-w64 toolchain files; they set CMAKE_SYSTEM_PROCESSOR and NT_TRIPLET first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${NT_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NT_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${NT_TRIPLET}-windres)

# FreeType, libpng and libFLAC come from tools/build-deps, in one prefix per target; zlib from Debian.
# Set NTESSELLA_DEPS_PREFIX to use another prefix (MSYS2's, say).
if(DEFINED ENV{NTESSELLA_DEPS_DIR})
  set(_nt_deps $ENV{NTESSELLA_DEPS_DIR})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_nt_deps $ENV{XDG_CACHE_HOME}/ntessella/deps)
else()
  set(_nt_deps $ENV{HOME}/.cache/ntessella/deps)
endif()
set(NTESSELLA_DEPS_PREFIX ${_nt_deps}/${NT_TRIPLET} CACHE PATH "Prefix of the static Windows dependencies")
set(CMAKE_FIND_ROOT_PATH /usr/${NT_TRIPLET} ${NTESSELLA_DEPS_PREFIX})
set(CMAKE_PREFIX_PATH ${NTESSELLA_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian's MinGW zlib has an import library too; the product imports no zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# Runtimes are linked in: the product imports only Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
