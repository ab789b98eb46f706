#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <memory>
#include <span>

struct FT_FaceRec_;

/// One open FreeType face, face index 0, and what it reads from.
///
/// All faces share one FreeType instance of the library, made when the first face opens and closed when
/// the last one closes, so that a library with no font open holds none. Opening and closing are
/// serialised; a face itself is used by one thread at a time.
///
/// Files are read through the library's own file streams, so any path opens, whatever its characters.
class NFreeTypeFace {
public:
    /// No face.
    NFreeTypeFace() noexcept;
    NFreeTypeFace(NFreeTypeFace&& other) noexcept;
    NFreeTypeFace& operator=(NFreeTypeFace&& other) noexcept;
    ~NFreeTypeFace();

    /// Opens the face of a font file. Throws the file stream's error when the file cannot be opened, and
    /// `NException` (code 256) "Invalid file contents. Unknown font file format." for data FreeType does not
    /// recognise, "Invalid file contents. Invalid font file format." for any other FreeType error.
    static NFreeTypeFace OpenFile(const NString& path);
    /// Opens the face of font data in memory, which must stay valid and unchanged while the face is open.
    /// Throws as `OpenFile`.
    static NFreeTypeFace OpenMemory(std::span<const uint8_t> data);

    explicit operator bool() const noexcept { return face_ != nullptr; }
    FT_FaceRec_* Get() const noexcept { return face_; }

    /// Closes the face; nothing when there is none.
    void Close() noexcept;

private:
    class FileSource;

    FT_FaceRec_* face_ = nullptr;
    /// The file a face opened from a file reads; it lives as long as the face.
    std::unique_ptr<FileSource> file_;
};
