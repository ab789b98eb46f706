#pragma once

#include "data/files/NSystemPath.h"
#include "foundation/text/NString.h"
#include "platform/NPlatformLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

/// The test program's own file, in the library's path form.
inline NString ProgramPath() {
    auto path = nt::platform::ModulePath(nt::platform::MainModule());
    EXPECT_TRUE(path.Ok());
    std::u16string text = path.Value();
    for (char16_t& c : text)
        if (c == u'\\')
            c = u'/';
    return NFromSystemPath(text);
}

/// A file beside the test program.
inline std::u16string BesideProgram(const std::u16string& name) {
    const NString program = ProgramPath();
    const NSharedBytes wide = program.ToWide(false);
    std::u16string path(reinterpret_cast<const char16_t*>(wide.Data()), static_cast<size_t>(wide.Size()) / 2);
    return path.substr(0, path.rfind(u'/') + 1) + name;
}

/// The data root that the test run redirects the user's folders to, with '/' separators.
inline std::string DataRoot() {
    const char* root = std::getenv("NTESSELLA_DATA_ROOT");
    std::string text = root != nullptr ? root : "";
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

} // namespace testsupport
