// A test program started by hand, without tools/test-env, still keeps away from the user's own folders:
// before main it points the data root, which redirects every shell folder of the platform layer, at a
// fresh temporary folder, and removes that folder when the program ends. A root that is already set, as
// tools/test-env sets one, is left alone.
#include "platform/NPlatformShell.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateDataRoot {
public:
    PrivateDataRoot() {
        const char* set = std::getenv(nt::platform::kDataRootVariable);
        if (set != nullptr && *set != '\0')
            return;
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "ntessella-test.XXXXXX").string();
        if (error || mkdtemp(pattern.data()) == nullptr)
            return;
        root_ = pattern;
        setenv(nt::platform::kDataRootVariable, root_.c_str(), 1);
    }
    ~PrivateDataRoot() {
        if (root_.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PrivateDataRoot(const PrivateDataRoot&) = delete;
    PrivateDataRoot& operator=(const PrivateDataRoot&) = delete;

private:
    std::string root_;
};

const PrivateDataRoot gPrivateDataRoot;

} // namespace
