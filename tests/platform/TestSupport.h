#pragma once

#include "platform/NPlatformError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nt::platform::test {

/// A private folder for one test, made under the temporary folder and deleted with all its content
/// (links are removed, never followed).
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::u16string& Path() const { return path_; }

    /// `Path()` joined with `name` by '/'.
    std::u16string operator/(std::u16string_view name) const;

private:
    std::u16string path_;
};

/// Deletes a folder tree without following links.
void RemoveTree(std::u16string_view path);

/// Writes `content` into a new or truncated file; reads a whole file ("" when it cannot be read).
bool WriteWholeFile(std::u16string_view path, std::string_view content);
std::string ReadWholeFile(std::u16string_view path);

/// Names of a folder's entries, sorted.
std::vector<std::u16string> ListNames(std::u16string_view folder);

// What differs between the systems (posix/ and win32/ beside this file).

/// Sets an environment variable of this process; an empty value removes it.
void SetEnvironment(const char* name, std::u16string_view value);

/// The value of an environment variable; empty when not set.
std::u16string GetEnvironment(const char* name);

/// Makes `link` a symbolic link (or junction) to the folder `target`; false where the system refuses.
bool MakeFolderLink(std::u16string_view target, std::u16string_view link);

/// A library of the system that is always there, and one function it exports.
struct SystemLibrary {
    std::u16string path;
    const char* symbol;
};
SystemLibrary AnySystemLibrary();

/// A system program and the arguments that make it end at once with `exitCode`.
struct ExitingProgram {
    std::u16string program;
    std::vector<std::u16string> arguments;
};
ExitingProgram ProgramExitingWith(int exitCode);

/// The size in bytes of the stack the calling thread runs on, as the system reserved it.
size_t CurrentThreadStackBytes();

} // namespace nt::platform::test
