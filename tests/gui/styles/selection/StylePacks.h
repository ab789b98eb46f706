#pragma once

// Style packs written by the tests: complete minimal definitions (every required element and attribute, the
// one embedded font family, 1 x 1 images and cursors), each marked with a text of its own on the root so
// that a test can tell which pack a style took.

#include "foundation/text/NString.h"

#include <string>
#include <utility>
#include <vector>

class NBaseStyle;

namespace stylepacks {

std::string Utf8(const NString& text);

enum class Definition { Reads, Fails };

/// A pack whose root carries "marker" = `marker`. `Definition::Fails` leaves out the required "iconcolor":
/// the pack reads, its definition does not.
std::string PackBytes(const std::string& marker, Definition definition = Definition::Reads);

/// A pack file that is no pack: its header names more index than it holds.
std::string DamagedPackBytes();

/// Writes a file, making its folders.
void WriteFile(const NString& path, const std::string& bytes);

/// "NTexturedStyles" in the maker's per-user and all-users application data folders (not created).
NString UserStyleFolder();
NString CommonStyleFolder();

/// Removes both folders and everything in them.
void RemoveStyleFolders();

/// The "marker" of the style's pack; empty without one.
std::string MarkerOf(const NBaseStyle& style);

/// The library's own resource pack replaced, for its lifetime, by one holding `resources` (name, bytes);
/// `compressed` stores them as zlib streams.
class BuiltInResources {
public:
    /// None.
    BuiltInResources() : BuiltInResources(std::vector<std::pair<std::string, std::string>>{}) {}
    BuiltInResources(const std::vector<std::pair<std::string, std::string>>& resources,
                     bool compressed = false);
    ~BuiltInResources();
    BuiltInResources(const BuiltInResources&) = delete;
    BuiltInResources& operator=(const BuiltInResources&) = delete;

private:
    std::string block_;
};

} // namespace stylepacks
