/*
 * Saves a file through a temporary sibling that replaces the target only once complete. Begin
 * opens it, the caller writes through GetFile, and Commit flushes, closes and moves it. The stored
 * temporary path marks a save in progress: it is set only after a successful open, so Discard
 * never deletes a file that this writer did not create.
 */
#include "platform/NPlatformFile.h"

#include "platform/NPlatformClock.h"
#include "platform/NPlatformFolder.h"
#include "platform/NPlatformInternal.h"
#include "platform/NPlatformRandom.h"

#include <cstdint>

namespace nt::platform {

namespace {

std::u16string TemporaryName(std::u16string_view target) {
    std::uint32_t suffix = 0;
    if (!FillSecureRandom(&suffix, sizeof suffix))
        suffix = TickMilliseconds() ^ static_cast<std::uint32_t>(CounterNow());
    std::u16string name(target);
    name += u'.';
    // Eight digits, highest first: suffix 0x1A2B turns "a.txt" into "a.txt.00001a2b.tmp".
    for (int shift = 28; shift >= 0; shift -= 4)
        name += u"0123456789abcdef"[(suffix >> shift) & 0xF];
    name += u".tmp";
    return name;
}

} // namespace

Status AtomicFileWriter::Begin(std::u16string_view target) {
    Discard();
    if (target.empty())
        return internal::Reported(Status::Failure(internal::InvalidArgumentCode()));
    constexpr int kAttempts = 4;
    Status status;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::u16string temporary = TemporaryName(target);
        status = file_.Open(temporary, FileAccess::ReadWrite, FileCreation::CreateNew);
        if (status) {
            target_ = target;
            temporary_ = std::move(temporary);
            return status;
        }
        if (!QueryPathInfo(temporary).Ok())
            break; // not a clash of names: retrying will not help
    }
    return internal::Reported(status);
}

Status AtomicFileWriter::Commit() noexcept {
    if (temporary_.empty() || !file_.IsOpen())
        return internal::Reported(Status::Failure(internal::InvalidArgumentCode()));
    // Flushing must precede the move; otherwise a power loss could leave the target's name on
    // incomplete data.
    Status status = file_.Flush();
    file_.Close();
    if (status)
        status = ReplaceFileAtomically(temporary_, target_);
    if (status) {
        // The temporary name no longer belongs to this writer, so the destructor's Discard must
        // not try to delete it.
        temporary_.clear();
        target_.clear();
        return status;
    }
    Discard();
    return internal::Reported(status);
}

void AtomicFileWriter::Discard() noexcept {
    file_.Close();
    if (!temporary_.empty())
        (void)RemoveFile(temporary_);
    temporary_.clear();
    target_.clear();
}

} // namespace nt::platform
