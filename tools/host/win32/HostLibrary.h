#pragma once

#include <string>

namespace nthost {

/// A plug-in library loaded into this process: `LoadLibrary`, then its module start (`InitDll`, when it
/// exports one), and the reverse on destruction (`ExitDll`, `FreeLibrary`).
///
/// The path may also name a VST 3 bundle folder, `NAME.vst3`: then the library is the one for this host's
/// architecture inside it, `NAME.vst3/Contents/x86_64-win/NAME.vst3` in a 64-bit host and
/// `NAME.vst3/Contents/x86-win/NAME.vst3` in a 32-bit one, as VST 3 hosts choose.
class Library {
public:
    /// `path` in UTF-8. Throws `std::runtime_error` when the library cannot be loaded or refuses to start,
    /// or when a bundle holds no library for this architecture.
    explicit Library(const std::string& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    /// The library file loaded: for a bundle, the one chosen inside it.
    const std::string& Path() const noexcept { return path_; }
    /// The export of that name, or null.
    void* Find(const char* name) const noexcept;
    /// The export as a function of type `Function`; throws a message naming the export and what it is for
    /// when the library lacks it.
    template <typename Function> Function Require(const char* name, const char* purpose) const {
        return reinterpret_cast<Function>(RequireAddress(name, purpose));
    }

private:
    void* RequireAddress(const char* name, const char* purpose) const;

    std::string path_;
    void* module_ = nullptr;
};

} // namespace nthost
