#include "graphics/NFreeTypeFace.h"

#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

namespace {

/// The library's FreeType instance, shared by every open face. FreeType asks that faces of one instance
/// are opened and closed one at a time.
struct SharedLibrary {
    std::mutex lock;
    FT_Library library = nullptr;
    int32_t users = 0;
};

/// Never destroyed, so that a font that outlives the other static objects still closes safely.
SharedLibrary& Shared() noexcept {
    static auto* shared = new SharedLibrary;
    return *shared;
}

/// Whether FreeType's error says that no driver knows the data. Data too short for any header shows as a
/// stream error: after the drivers FreeType also probes for resource forks, and those reads fail.
bool IsUnknownFormat(FT_Error error) noexcept {
    int base = FT_ERROR_BASE(error);
    return base == FT_Err_Unknown_File_Format ||
           (base >= FT_Err_Cannot_Open_Stream && base <= FT_Err_Invalid_Frame_Read);
}

/// The message of a face that does not open: code 256, as for other invalid file data.
[[noreturn]] void ThrowFontError(FT_Error error) {
    NString reason = IsUnknownFormat(error) ? NTranslate("Unknown font file format.")
                                            : NTranslate("Invalid font file format.");
    throw NException(NTranslate("Invalid file contents. ") + reason, 256);
}

/// Opens a face under the shared lock, making the instance for the first user. `open(library, &face)`
/// gives FreeType's error.
template <class Open> FT_Face OpenShared(Open open) {
    SharedLibrary& shared = Shared();
    std::lock_guard guard(shared.lock);
    if (shared.users == 0) {
        if (FT_Init_FreeType(&shared.library) != 0) {
            shared.library = nullptr;
            NThrowOutOfMemory();
        }
    }
    FT_Face face = nullptr;
    FT_Error error = open(shared.library, &face);
    if (error != 0 || face == nullptr) {
        if (shared.users == 0) {
            FT_Done_FreeType(shared.library);
            shared.library = nullptr;
        }
        ThrowFontError(error);
    }
    ++shared.users;
    return face;
}

void CloseShared(FT_Face face) noexcept {
    SharedLibrary& shared = Shared();
    std::lock_guard guard(shared.lock);
    FT_Done_Face(face);
    if (--shared.users == 0) {
        FT_Done_FreeType(shared.library);
        shared.library = nullptr;
    }
}

} // namespace

/// A font file read through a file stream, with the FreeType stream record over it.
class NFreeTypeFace::FileSource {
public:
    explicit FileSource(const NString& path) : file_(path, NStdFileStream::kRead) {
        int64_t size = file_.GetSize();
        if (size <= 0 || static_cast<uint64_t>(size) > std::numeric_limits<unsigned long>::max())
            ThrowFontError(FT_Err_Unknown_File_Format);
        record_.size = static_cast<unsigned long>(size);
        record_.descriptor.pointer = this;
        record_.read = &FileSource::Read;
        record_.close = nullptr;
    }

    FT_Stream Stream() noexcept { return &record_; }

private:
    /// FreeType's read callback: `count` 0 asks for a seek (0 on success). Catches everything, as it is
    /// called from C.
    static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                              unsigned long count) {
        auto* source = static_cast<FileSource*>(stream->descriptor.pointer);
        try {
            if (offset > stream->size)
                return count == 0 ? 1 : 0;
            if (static_cast<int64_t>(offset) != source->position_) {
                source->file_.Seek(static_cast<int64_t>(offset), NSeekOrigin::Start);
                source->position_ = static_cast<int64_t>(offset);
            }
            unsigned long done = 0;
            while (done < count) {
                auto piece = static_cast<int32_t>(std::min<unsigned long>(count - done, 1 << 20));
                int32_t got = source->file_.Read(buffer + done, piece);
                if (got <= 0)
                    break;
                done += static_cast<unsigned long>(got);
                source->position_ += got;
            }
            return done;
        } catch (...) {
            source->position_ = -1;
            return count == 0 ? 1 : 0;
        }
    }

    NStdFileStream file_;
    /// Where the file stands; -1 when unknown after a failure.
    int64_t position_ = 0;
    FT_StreamRec record_{};
};

NFreeTypeFace::NFreeTypeFace() noexcept = default;

NFreeTypeFace::NFreeTypeFace(NFreeTypeFace&& other) noexcept
    : face_(std::exchange(other.face_, nullptr)), file_(std::move(other.file_)) {}

NFreeTypeFace& NFreeTypeFace::operator=(NFreeTypeFace&& other) noexcept {
    if (this != &other) {
        Close();
        face_ = std::exchange(other.face_, nullptr);
        file_ = std::move(other.file_);
    }
    return *this;
}

NFreeTypeFace::~NFreeTypeFace() {
    Close();
}

NFreeTypeFace NFreeTypeFace::OpenFile(const NString& path) {
    auto source = std::make_unique<FileSource>(path);
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = source->Stream();
    NFreeTypeFace result;
    result.face_ = OpenShared(
        [&](FT_Library library, FT_Face* face) { return FT_Open_Face(library, &arguments, 0, face); });
    result.file_ = std::move(source);
    return result;
}

NFreeTypeFace NFreeTypeFace::OpenMemory(std::span<const uint8_t> data) {
    if (data.empty() || data.size() > static_cast<size_t>(std::numeric_limits<FT_Long>::max()))
        ThrowFontError(FT_Err_Unknown_File_Format);
    NFreeTypeFace result;
    result.face_ = OpenShared([&](FT_Library library, FT_Face* face) {
        return FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, face);
    });
    return result;
}

void NFreeTypeFace::Close() noexcept {
    if (face_ != nullptr)
        CloseShared(std::exchange(face_, nullptr));
    file_.reset();
}
