#pragma once

// Where the tests that drive the real library find what the build put beside them.

#include <string>
#include <windows.h>

namespace hosttest {

/// `relative` from the test program's own folder, so that a path means the same under any launcher.
inline std::string FromTestFolder(const char* relative) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder + relative;
}

/// The library of this build.
inline std::string LibraryPath() {
    return FromTestFolder(NT_LIBRARY_FROM_TESTS);
}

} // namespace hosttest
