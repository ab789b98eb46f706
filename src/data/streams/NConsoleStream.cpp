/*
 * Reads bytes and lines from stdin and writes bytes and text to stdout through two handle objects
 * that wrap the C streams. The constructor lends these handles to the base class and the
 * destructor takes them back. Write, Read and ReadLineBytes call the C functions on the wrapped
 * FILE directly, while WriteText goes through the handle; both ways share the C stream's buffer,
 * so output keeps its order.
 */
#include "data/streams/NConsoleStream.h"

#include "data/streams/NFileHandle.h"

#include <cstdio>
#include <cstring>

/// One of the C run-time's standard streams, borrowed.
class NConsoleStream::StandardHandle : public NFileHandle {
public:
    explicit StandardHandle(std::FILE* file) noexcept : file_(file) {}

    size_t Read(void* buffer, size_t count, bool& failed) override {
        const size_t got = std::fread(buffer, 1, count, file_);
        // A short count alone may just be the end of input, so ferror decides whether it was a
        // failure.
        failed = got < count && std::ferror(file_) != 0;
        return got;
    }
    bool Write(const void* bytes, size_t count) override {
        return std::fwrite(bytes, 1, count, file_) == count;
    }
    bool Seek(int64_t offset, NSeekOrigin origin) override {
        const int from = origin == NSeekOrigin::Start ? SEEK_SET
                         : origin == NSeekOrigin::End ? SEEK_END
                                                      : SEEK_CUR;
        return std::fseek(file_, static_cast<long>(offset), from) == 0;
    }
    int64_t Position() override { return std::ftell(file_); }
    int64_t Size() override {
        // Measures by moving to the end and back; a stream that cannot seek, such as a pipe, gives
        // -1.
        const long position = std::ftell(file_);
        if (position < 0 || std::fseek(file_, 0, SEEK_END) != 0)
            return -1;
        const long size = std::ftell(file_);
        std::fseek(file_, position, SEEK_SET);
        return size;
    }
    bool Truncate() override { return false; }
    bool Flush() override { return std::fflush(file_) == 0; }
    /// The run-time keeps the handle; only buffered output is handed on.
    bool Close() override { return Flush(); }

    std::FILE* GetFile() const noexcept { return file_; }

private:
    std::FILE* file_;
};

NConsoleStream::NConsoleStream()
    : NStdFileStream(NString(), nullptr, nullptr), input_(std::make_unique<StandardHandle>(stdin)),
      output_(std::make_unique<StandardHandle>(stdout)) {
    // The handles are members and do not exist until the base is constructed, so the base starts
    // with null ones and gets them here.
    SetHandles(input_.get(), output_.get());
}

NConsoleStream::~NConsoleStream() {
    // Members are destroyed before the base class, so the base must let go of the pointers while
    // they are still valid.
    SetHandles(nullptr, nullptr);
}

void NConsoleStream::Write(const void* bytes, int32_t count) {
    CheckOpen();
    const auto* source = static_cast<const unsigned char*>(bytes);
    for (int32_t i = 0; i < count; ++i) {
        if (std::fputc(source[i], output_->GetFile()) == EOF)
            ThrowWriteError();
    }
}

int32_t NConsoleStream::Read(void* buffer, int32_t count) {
    CheckOpen();
    auto* out = static_cast<unsigned char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        // Kept as an int so that a byte of 255 stays distinct from EOF.
        const int character = std::fgetc(input_->GetFile());
        if (character == EOF)
            break;
        out[done++] = static_cast<unsigned char>(character);
    }
    return done;
}

NLineStatus NConsoleStream::ReadLineBytes(char* buffer, int32_t size) {
    CheckOpen();
    if (size < 1)
        return NLineStatus::Nothing;
    buffer[0] = 0;
    // With a size of 1 just the terminator would fit, so no input is consumed.
    if (size < 2 || std::fgets(buffer, size, input_->GetFile()) == nullptr) {
        buffer[0] = 0;
        return NLineStatus::Nothing;
    }
    if (char* carriageReturn = std::strrchr(buffer, '\r'))
        *carriageReturn = 0;
    if (char* lineFeed = std::strrchr(buffer, '\n'))
        *lineFeed = 0;
    // An empty input line also arrives here, as empty text with Complete, which sets it apart from
    // the end of input.
    return NLineStatus::Complete;
}

void NConsoleStream::WriteText(const NString& text) {
    CheckOpen();
    const NSharedBytes bytes = text.ToUTF8(false);
    if (bytes.Size() > 0 && !output_->Write(bytes.Data(), static_cast<size_t>(bytes.Size())))
        ThrowWriteError();
}

void NConsoleStream::WriteLine(const NString& text) {
    WriteText(text);
    if (std::fputc('\n', output_->GetFile()) == EOF)
        ThrowWriteError();
}
