/*
 * Passes stream calls on to a read handle and a write handle and turns their failures into
 * exceptions. Open points both at one DiskFile that the stream owns, while a subclass may set
 * borrowed handles and leave disk_ empty. Reading, seeking, position and size use the read handle;
 * writing, flushing and truncating use the write handle. Each of these checks first that the
 * stream is open, and then treats a missing handle of its own kind separately.
 */
#include "data/streams/NStdFileStream.h"

#include "data/files/NFileSystem.h"
#include "data/files/NSystemPath.h"
#include "data/streams/NBufferedFile.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "platform/NPlatformFile.h"

namespace platform = nt::platform;

namespace {

// A base rather than a member of DiskFile: it is built before NBufferedFile, which is handed the
// file, and destroyed after it.
struct FileHolder {
    platform::File file;
};

} // namespace

/// A disk file that owns its system file.
class NStdFileStream::DiskFile : private FileHolder, public NBufferedFile {
public:
    DiskFile() : NBufferedFile(FileHolder::file) {}

    bool Open(const std::u16string& path, platform::FileAccess access, platform::FileCreation creation) {
        return FileHolder::file.Open(path, access, creation).Ok();
    }
};

NStdFileStream::NStdFileStream(const NString& path, uint32_t mode) {
    Open(path, mode);
}

NStdFileStream::NStdFileStream(const NString& path, NFileHandle* read, NFileHandle* write) noexcept
    : path_(path), read_(read), write_(write) {}

NStdFileStream::~NStdFileStream() {
    // Not Close, which can throw: an exception must not leave a destructor, so the result is
    // dropped here.
    CloseHandles();
}

void NStdFileStream::SetHandles(NFileHandle* read, NFileHandle* write) noexcept {
    read_ = read;
    write_ = write;
}

void NStdFileStream::RecordSizeAtOpen() {
    sizeAtOpen_ = GetSize();
}

bool NStdFileStream::CloseHandles() noexcept {
    bool written = true;
    if (read_ != nullptr)
        written = read_->Close();
    // A disk file has one object behind both pointers, and the comparison keeps it from being
    // closed twice. Close stands to the left of && so that it runs even when closing the read
    // handle has failed.
    if (write_ != nullptr && write_ != read_)
        written = write_->Close() && written;
    read_ = write_ = nullptr;
    disk_.reset();
    return written;
}

void NStdFileStream::Close() {
    if (!CloseHandles())
        ThrowWriteError();
}

void NStdFileStream::Open(const NString& path, uint32_t mode) {
    // When the old file's buffered data cannot be written this throws, and the new path is neither
    // stored nor opened.
    Close();
    if (!path.IsEmpty())
        path_ = path;
    const bool create = (mode & kCreate) != 0;
    bool opened = false;
    // A mode without an access bit opens nothing: kCreate alone is 4, and 4 & 3 is 0.
    // kCreateForWriting is 6 and takes the first branch below. kCreate beside kRead (5) opens an
    // existing file for reading and changes only the message of a failure.
    if (!path_.IsEmpty() && (mode & (kRead | kReadWrite)) != 0) {
        const std::u16string systemPath = NToSystemPath(path_);
        auto disk = std::make_unique<DiskFile>();
        if ((mode & kReadWrite) != 0 && create) {
            // Created anew: an existing file goes first, read-only or not; a link goes itself, and what it
            // leads to stays as it is.
            if (NPathExists(path_)) {
                try {
                    NDeleteFile(path_);
                } catch (const NException&) {
                    // The open below reports what is in the way.
                }
            }
            opened = disk->Open(systemPath, platform::FileAccess::ReadWrite,
                                platform::FileCreation::CreateOrTruncate);
        } else if ((mode & kReadWrite) != 0) {
            opened =
                disk->Open(systemPath, platform::FileAccess::ReadWrite, platform::FileCreation::OpenExisting);
        } else {
            opened = disk->Open(systemPath, platform::FileAccess::Read, platform::FileCreation::OpenExisting);
        }
        if (opened) {
            disk_ = std::move(disk);
            read_ = write_ = disk_.get();
            // Needs the handles set just above, since GetSize checks them and asks the read
            // handle.
            RecordSizeAtOpen();
            return;
        }
    }
    // Reached with an empty path, with a mode that has no access bit, or after a failed open. The
    // handles were cleared by Close above.
    const char* message =
        create ? "File \"{0}\" could not be created. Make sure there is no write-protected file "
                 "already existing."
               : "File \"{0}\" could not be open. Make sure it exists.";
    throw NException(NFormatter(NTranslate(message)).Arg(path_).GetText(), NDataError::kCannotOpen);
}

void NStdFileStream::CheckOpen() const {
    if (read_ == nullptr && write_ == nullptr)
        throw NException(NTranslate("File stream is not initialized."), NDataError::kNotSetUp);
}

void NStdFileStream::ThrowWriteError() const {
    throw NException(
        NFormatter(NTranslate("Error writing to file \"{0}\". Probably disk full.")).Arg(path_).GetText(),
        NDataError::kStreamData);
}

namespace {

[[noreturn]] void ThrowSeekError() {
    throw NException(NTranslate("Could not perform file seek."), NDataError::kStreamData);
}

} // namespace

void NStdFileStream::Write(const void* bytes, int32_t count) {
    CheckOpen();
    if (count <= 0)
        return;
    if (write_ == nullptr || !write_->Write(bytes, static_cast<size_t>(count)))
        ThrowWriteError();
}

int32_t NStdFileStream::Read(void* buffer, int32_t count) {
    CheckOpen();
    if (count <= 0 || read_ == nullptr)
        return 0;
    bool failed = false;
    const size_t got = read_->Read(buffer, static_cast<size_t>(count), failed);
    // A short read without a failure is no error; the caller sees it from the count.
    if (failed && got < static_cast<size_t>(count))
        throw NException(NFormatter(NTranslate("Error reading from file \"{0}\".")).Arg(path_).GetText(),
                         NDataError::kStreamData);
    return static_cast<int32_t>(got);
}

void NStdFileStream::Seek(int64_t offset, NSeekOrigin origin) {
    CheckOpen();
    if (origin != NSeekOrigin::Start && origin != NSeekOrigin::Current && origin != NSeekOrigin::End)
        NThrowInvalidSeekOrigin();
    if (read_ == nullptr || !read_->Seek(offset, origin))
        ThrowSeekError();
}

int64_t NStdFileStream::GetPosition() {
    CheckOpen();
    // The -1 for a missing read handle takes the same error path as a position that could not be
    // found.
    const int64_t position = read_ != nullptr ? read_->Position() : -1;
    if (position < 0)
        ThrowSeekError();
    return position;
}

void NStdFileStream::Flush() {
    CheckOpen();
    if (write_ != nullptr && !write_->Flush())
        ThrowWriteError();
}

bool NStdFileStream::IsEnd() {
    // The recorded size does not follow later writes: a file opened with 100 bytes is at its end
    // from position 100 on, even after it has grown to 150. A file created anew records 0, so the
    // test is true from the start.
    return GetPosition() >= sizeAtOpen_;
}

void NStdFileStream::Truncate() {
    CheckOpen();
    if (write_ == nullptr || !write_->Truncate())
        ThrowWriteError();
}

int64_t NStdFileStream::GetSize() {
    CheckOpen();
    const int64_t size = read_ != nullptr ? read_->Size() : -1;
    if (size < 0)
        ThrowSeekError();
    return size;
}

bool NStdFileStream::IsOpen() {
    return read_ != nullptr || write_ != nullptr;
}
