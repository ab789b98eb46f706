#pragma once

#include "audiofiles/mpeg/NBitFile.h"

/// A window of another bit file: the bytes from an offset on, for a length. Reads, peeks and writes go to
/// the source at the window's offset plus its position and stop at the window's end; the source itself
/// may go on.
class NBitFileWindow : public NBitFile {
public:
    NBitFileWindow() noexcept = default;
    ~NBitFileWindow() override;

    /// Closes the window first. A seekable source gives a window within its length; a non-seekable one must
    /// be readable and at `offset` already, and gives a read-only window. -1 when the window cannot be
    /// made, else 0.
    int32_t OpenWindow(NBitFile& source, int64_t offset, int64_t length);

protected:
    int32_t DoClose() override;
    int32_t DoRead(void* buffer, int32_t count) override;
    int32_t DoPeek(void* buffer, int32_t count) override;
    int32_t DoWrite(const void* buffer, int32_t count) override;
    int64_t DoSeek(int64_t position) override;

private:
    /// The bytes of `count` that fit before the window's end.
    int32_t Fit(int32_t count) const noexcept;
    /// Moves a seekable source to the window's offset plus its position.
    void PlaceSource();

    NBitFile* source_ = nullptr;
    int64_t offset_ = 0;
    int64_t windowPosition_ = 0;
    int64_t windowLength_ = 0;
};
