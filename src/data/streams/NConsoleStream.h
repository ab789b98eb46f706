#pragma once

#include "data/streams/NStdFileStream.h"

#include <memory>

/// A stream over the console: reads come from standard input, writes go to standard output. Text is
/// written as UTF-8. The stream shares the process's standard handles with the C run-time and never
/// closes them.
class NConsoleStream : public NStdFileStream {
public:
    NConsoleStream();
    /// Forgets both handles without closing them.
    ~NConsoleStream() override;

    void Write(const void* bytes, int32_t count) override;
    /// Reads until `count` bytes arrived or input ended.
    int32_t Read(void* buffer, int32_t count) override;
    /// One line of standard input, at most `size` - 1 bytes: cut at its last carriage return, then at its
    /// last line feed. Never `NLineStatus::Continues`: a longer line arrives as several lines.
    NLineStatus ReadLineBytes(char* buffer, int32_t size) override;
    void WriteText(const NString& text) override;
    void WriteLine(const NString& text) override;

private:
    class StandardHandle;

    std::unique_ptr<StandardHandle> input_;
    std::unique_ptr<StandardHandle> output_;
};
