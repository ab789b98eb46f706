#pragma once

#include <cstdint>
#include <vector>

/// The byte stream that the MPEG decoder reads from and is itself: a mode, a position and a length,
/// optional read and write buffers, peeking, skipping, seeking, bit-level writing and a numeric control
/// interface. Derived classes supply the device through the `Do...` operations.
///
/// Positions and lengths are 64-bit byte counts. Operations report through their results (counts short of
/// the request, -1 from the open operations) and the read and write error flags; none throws, except that
/// a device may pass on the exceptions of what it reads.
///
/// A file may be redirected to another one, to which every public operation is then passed, and may be
/// tied to a file that receives a copy of every byte read and follows every seek.
class NBitFile {
public:
    /// Mode bits.
    enum Mode : int32_t {
        kOpen = 1,
        kReadable = 2,
        kWritable = 4,
        kSeekable = 8,
        /// A further property that windows never inherit; a seekable file with it never reports its end
        /// for writing.
        kUnbounded = 16,
    };

    /// The control codes of every bit file.
    enum Code : int32_t {
        kPosition = 0,
        kWrittenOrPosition = 1,
        kEndOfFile = 2,
        kEndForWriting = 3,
        kLength = 4,
        kReadError = 9,
        kTakeReadError = 10,
        kWriteError = 11,
        kTakeWriteError = 12,
        kRemaining = 13,
        kRemainingToo = 14,
        kSetReadBufferSize = 15,
        kReadBufferSize = 16,
        kReadBufferUnread = 17,
        kSetWriteBufferSize = 18,
        kWriteBufferSize = 19,
        kReadBufferPosition = 20,
        kSetFillByte = 21,
        kFillByte = 22,
        kSetSeekableBitOrder = 23,
        kSeekableBitOrder = 24,
        kSetBitOrder = 25,
        kBitOrder = 26,
        kSetBitFill = 27,
        kBitFill = 28,
        kFlushReadBuffer0 = 29,
        kFlushReadBuffer1 = 30,
        kFlushReadBuffer2 = 31,
        kFlushWriteBuffer0 = 32,
        kFlushWriteBuffer1 = 33,
        kDropWriteBuffer = 34,
        kEndReading = 42,
        kEndWriting = 43,
        kFlushWriting = 44,
        kAtEnd = 49,
        kAtEndForWriting = 50,
        kTie = 51,
    };

    NBitFile() noexcept = default;
    virtual ~NBitFile();
    NBitFile(const NBitFile&) = delete;
    NBitFile& operator=(const NBitFile&) = delete;

    /// Sets the mode (with `kOpen`), position and length, and clears buffers, bit state, counters, error
    /// flags, the redirection and the tie; the fill byte becomes -1 (none).
    void OpenFile(int32_t mode, int64_t position, int64_t length) noexcept;
    /// Closes the redirection target when there is one (deleting it when owned; a negative result is
    /// returned), else releases the device and clears mode, position and length. 0 on success.
    int32_t CloseFile();

    /// Reads up to `count` bytes into `buffer`, or skips them when `buffer` is null; the number of bytes
    /// read or skipped. 0 unless readable.
    int32_t ReadBytes(void* buffer, int32_t count);
    /// The next bytes without consuming them. A shortfall sets the read error and is padded with the fill
    /// byte when there is one.
    int32_t PeekBytes(void* buffer, int32_t count);
    /// Writes `count` bytes; the number written. A shortfall sets the write error.
    int32_t WriteBytes(const void* buffer, int32_t count);

    /// Moves a seekable file to `position` (negative: 0); the new position. Other files stay.
    int64_t SeekTo(int64_t position);
    int64_t SeekBy(int64_t delta) { return SeekTo(GetPosition() + delta); }
    int64_t SeekFromEnd(int64_t delta) { return SeekTo(GetLength() + delta); }

    /// The mode of the last file of the redirection chain.
    int32_t GetMode() const noexcept;
    int64_t GetPosition() const noexcept { return Target().position_; }
    int64_t GetLength() const noexcept { return Target().length_; }

    /// Typed reads; bytes missing at the end read as 0.
    uint8_t ReadByte();
    int16_t ReadBE16();
    uint32_t ReadBE32();
    /// Not consumed.
    uint16_t PeekBE16();

    /// Bit-level access: skipping read bits, dropping the rest of a partly read byte, writing bits (in the
    /// bit order of the kind of file) and completing a partly written byte with the bit fill.
    void SkipBits(int32_t count);
    void AlignByte() noexcept;
    void WriteBits(uint32_t value, int32_t count);
    void FlushBits();

    /// Buffer sizes in bytes; 0 frees the buffer. The read buffer keeps the bytes it holds and refuses a
    /// size below their count.
    bool SetReadBuffer(int32_t size);
    bool SetWriteBuffer(int32_t size);

    /// Passes every operation to `target` from now on; with `owned` it is deleted when this file closes.
    void Redirect(NBitFile* target, bool owned) noexcept;

    /// The numeric control interface (`Code`; derived files add codes of their own). Unknown codes give 0.
    virtual int64_t Control(int32_t code, void* pointer, int64_t value);

protected:
    /// The device operations.
    virtual int32_t DoClose() { return CloseBuffers(); }
    virtual int32_t DoRead(void* buffer, int32_t count);
    virtual int32_t DoPeek(void* buffer, int32_t count);
    virtual int32_t DoWrite(const void* buffer, int32_t count);
    virtual int64_t DoSeek(int64_t position);

    /// What `NBitFile::DoClose` does: writes pending bits and bytes out and frees the buffers; 0.
    int32_t CloseBuffers();

    /// Sets the length of this file (not of a redirection target).
    void SetLength(int64_t length) noexcept { length_ = length; }

private:
    NBitFile& Target() noexcept;
    const NBitFile& Target() const noexcept;
    bool Is(int32_t flag) const noexcept { return (mode_ & flag) != 0; }
    /// A read through the read buffer, or straight from the device.
    int32_t BufferedRead(uint8_t* buffer, int32_t count);
    int32_t FlushWriteBuffer();
    void DropReadBuffer() noexcept;
    bool ReadBufferEmpty() const noexcept { return readPosition_ >= readFill_; }

    std::vector<uint8_t> readBuffer_;
    int32_t readSize_ = 0;
    int32_t readFill_ = 0;
    int32_t readPosition_ = 0;
    /// The file position of the read buffer's first byte (seekable files).
    int64_t readFilePosition_ = 0;
    std::vector<uint8_t> writeBuffer_;
    int32_t writeSize_ = 0;
    int32_t writeFill_ = 0;

    /// Bit order of bit writing: 0 most significant bit first, 1 least significant first; one for
    /// seekable files and one for the others.
    int32_t seekableBitOrder_ = 0;
    int32_t streamBitOrder_ = 0;
    /// The partly read byte: bits taken so far (0 when none) and its value.
    int32_t bitPosition_ = 0;
    int32_t bitCache_ = 0;
    int32_t pendingCount_ = 0;
    uint32_t pendingBits_ = 0;
    /// 0 or -1: the value of the bits that complete a partly written byte.
    int32_t bitFill_ = 0;
    /// The value that pads a short peek; -1 for none.
    int32_t fillByte_ = -1;
    bool readError_ = false;
    bool writeError_ = false;

    int64_t position_ = 0;
    int64_t written_ = 0;
    int64_t length_ = 0;
    NBitFile* redirection_ = nullptr;
    bool ownsRedirection_ = false;
    NBitFile* tied_ = nullptr;
    int32_t mode_ = 0;
};
