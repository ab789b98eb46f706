// A library file that is a pipe, for the tests of reads that wait: the writer fills it once the reader
// waits for it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

/// Opens the pipe at `path` for writing once a reader has opened it; -1 when none did within two seconds.
/// The pipe is left non-blocking: `WriteAndClose` fills it.
inline int OpenWhenRead(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        const int pipe = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (pipe >= 0 || errno != ENXIO)
            return pipe;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

/// Writes the whole of `text` into the pipe, waiting for the reader as it needs, and closes it. Whether
/// all of it was written.
inline bool WriteAndClose(int pipe, const std::string& text) {
    fcntl(pipe, F_SETFL, fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
    const bool written = write(pipe, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(pipe);
    return written;
}

} // namespace testsupport
