/*
 * Carries a save through a buffered temporary file that serves as both handles of the base stream.
 * The constructor begins the file and sets the handles; writes then run through the base class
 * until the save is committed or given up. Each of these ways out clears the handles first, so the
 * stream counts as closed even when the commit fails, and the base destructor never reaches a file
 * that is already destroyed.
 */
#include "data/streams/NReplacingFileStream.h"

#include "data/files/NSystemPath.h"
#include "data/streams/NBufferedFile.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "platform/NPlatformFile.h"
#include "platform/NPlatformFolder.h"

namespace platform = nt::platform;

namespace {

// Listed as a base before NBufferedFile, because bases are built in that order and the buffered
// file is given the writer's file in its constructor.
struct WriterHolder {
    platform::AtomicFileWriter writer;
};

} // namespace

/// The temporary file of a save, buffered.
class NReplacingFileStream::TemporaryFile : private WriterHolder, public NBufferedFile {
public:
    TemporaryFile() : NBufferedFile(writer.GetFile()) {}
    ~TemporaryFile() override { writer.Discard(); }

    bool Begin(const std::u16string& target) {
        target_ = target;
        return writer.Begin(target).Ok();
    }

    bool Commit() {
        // Bytes still in the buffer must reach the temporary file before the writer puts it in the
        // target's place.
        if (!NBufferedFile::Flush()) {
            writer.Discard();
            return false;
        }
        // A read-only target is replaced too; a link is replaced itself, so what it leads to keeps its
        // attributes.
        auto target = platform::QueryPathInfo(target_);
        if (target && !target.Value().link)
            (void)platform::ClearAttributes(target_);
        return writer.Commit().Ok();
    }

    /// Closing a save without committing it gives it up.
    bool Close() override {
        writer.Discard();
        return true;
    }

private:
    std::u16string target_;
};

NReplacingFileStream::NReplacingFileStream(const NString& path)
    : NStdFileStream(path, nullptr, nullptr), temporary_(std::make_unique<TemporaryFile>()) {
    // The handles are still null here, so after a throw the base destructor has nothing to close.
    if (path.IsEmpty() || !temporary_->Begin(NToSystemPath(path)))
        throw NException(NFormatter(NTranslate("File \"{0}\" could not be created. Make sure there is no "
                                               "write-protected file already existing."))
                             .Arg(path)
                             .GetText(),
                         NDataError::kCannotOpen);
    SetHandles(temporary_.get(), temporary_.get());
}

NReplacingFileStream::~NReplacingFileStream() {
    SetHandles(nullptr, nullptr);
}

void NReplacingFileStream::Commit() {
    CheckOpen();
    SetHandles(nullptr, nullptr);
    if (!temporary_->Commit())
        ThrowWriteError();
}

void NReplacingFileStream::Close() {
    // A Close after Commit, or a second Close, ends here.
    if (!IsOpen())
        return;
    SetHandles(nullptr, nullptr);
    temporary_->Close();
}
