#pragma once

#include <string>

namespace nthost {

/// A plug-in library loaded into this process: `LoadLibrary`, then its module start (`InitDll`, when it
/// exports one), and the reverse on destruction (`ExitDll`, `FreeLibrary`).
class Library {
public:
    /// `path` in UTF-8. Throws `std::runtime_error` when the library cannot be loaded or refuses to start.
    explicit Library(const std::string& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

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
