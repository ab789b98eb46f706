/*
 * Shared helpers for the data tests: conversions to std::string for comparisons, a way to capture
 * an NException, and a temporary folder that cleans up after itself. Thrown hands the exception
 * back as a value so that a test can check its message and code after the failing call. TempFolder
 * maps relative names to native paths for the file system and to NString paths for the library,
 * both below the same root.
 */
#pragma once

#include "data/streams/NMemoryStream.h"
#include "data/streams/NStream.h"
#include "foundation/NException.h"
#include "foundation/text/NString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

/// The text as UTF-8, for comparisons and messages.
inline std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

/// The valid bytes of a memory stream.
inline std::string Contents(NMemoryStream& stream) {
    const NSharedBytes data = stream.GetData();
    // The block can be larger than its valid part, for example 10 bytes holding 6, so the length
    // comes from the stream and not from the block.
    return std::string(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(stream.GetSize()));
}

inline void Fill(NMemoryStream& stream, const std::string& bytes) {
    stream.Clear();
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end; without this step the first read would find nothing.
    stream.Seek(0, NSeekOrigin::Start);
}

inline bool StartsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares as unequal and raises no error, since compare limits
    // the count to the length of the text.
    return text.compare(0, prefix.size(), prefix) == 0;
}

/// Runs `body` and returns the `NException` it throws; fails the test when it throws none.
template <class Body> NException Thrown(Body&& body) {
    // Only NException is caught; other exception types pass through to the test framework, which
    // reports them as failures.
    try {
        body();
    } catch (const NException& exception) {
        return exception;
    }
    ADD_FAILURE() << "no NException thrown";
    // ADD_FAILURE does not leave the function, so a value has to be returned. The code -1 matches
    // none of the codes the stream tests expect.
    return NException("none", -1);
}

/// A private folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        // The seed, the object's address and a running counter together keep folders of objects
        // and runs apart.
        root_ = std::filesystem::temp_directory_path() /
                ("nt-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" + std::to_string(counter++));
        // A run that was cut short may have left a folder of the same name, and its files would
        // disturb List and ReadFile.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken away permissions on the folder, which would stop the removal. The
        // error codes are ignored because a destructor must not throw.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would share the root, and the first of the two to be destroyed would delete it under
    // the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Root() const noexcept { return root_; }
    std::filesystem::path Native(const std::string& relative) const { return root_ / relative; }
    /// A path below the folder in the library's form, with '/' separators.
    NString Path(const std::string& relative = std::string()) const {
        // Appending an empty name would add a trailing separator, so the root is used as it is.
        std::u16string text = (relative.empty() ? root_ : root_ / relative).generic_u16string();
        return NString(text.c_str());
    }

    void WriteFile(const std::string& relative, const std::string& bytes) const {
        // Missing parent folders are created, so a name such as "a/b.txt" works at once.
        std::filesystem::create_directories(Native(relative).parent_path());
        std::ofstream out(Native(relative), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(Native(relative), std::ios::binary);
        // A file that cannot be opened reads as an empty string, so an empty result alone does not
        // prove that the file exists.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    /// The names in the folder (not recursive), sorted.
    std::vector<std::string> List(const std::string& relative = std::string()) const {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(relative.empty() ? root_ : Native(relative)))
            names.push_back(entry.path().filename().string());
        // The directory iterator promises no order; sorting makes the result comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path root_;
};

} // namespace testsupport
