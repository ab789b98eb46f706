/*
 * Runs NConsoleStream against the process's real standard descriptors, which Redirect points at
 * files in a temporary folder for the length of a scope. Output is checked after that scope has
 * closed, when the buffered bytes have reached the file.
 */
#include "../../support/DataTestSupport.h"

#include "data/streams/NConsoleStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using testsupport::TempFolder;
using testsupport::Utf8;

namespace {

/// Points a standard descriptor at a file while it lasts.
class Redirect {
public:
    Redirect(int descriptor, const std::string& path, int flags) : descriptor_(descriptor) {
        // Output still buffered for the old target has to leave first, or it would end up in the
        // test's file.
        std::fflush(nullptr);
        saved_ = dup(descriptor);
        const int file = open(path.c_str(), flags, 0600);
        // The duplicate in saved_ keeps the old target open while the descriptor refers to the
        // file; the extra file descriptor is then no longer needed.
        dup2(file, descriptor);
        close(file);
    }
    ~Redirect() {
        // Flushing must come before the descriptor is switched back, otherwise buffered test
        // output would go to the real console.
        std::fflush(nullptr);
        dup2(saved_, descriptor_);
        close(saved_);
        // Reading the file to its end leaves the end mark set on stdin, and later reads would stop
        // at once.
        std::clearerr(stdin);
    }

private:
    int descriptor_;
    int saved_;
};

} // namespace

TEST(ConsoleStream, WritesBytesAndTextToStandardOutput) {
    TempFolder folder;
    const std::string path = folder.Native("out.txt").string();
    {
        Redirect output(1, path, O_WRONLY | O_CREAT | O_TRUNC);
        NConsoleStream console;
        console.Write("ab", 2);
        const char16_t text[] = {u'-', 0x00E9, 0x20AC, 0};
        console.WriteText(NString(text));
        console.WriteLine("z");
        console.Flush();
    }
    EXPECT_EQ(folder.ReadFile("out.txt"), "ab-\xC3\xA9\xE2\x82\xAC"
                                          "z\n");
}

TEST(ConsoleStream, ReadsLinesFromStandardInputALongOneInPieces) {
    TempFolder folder;
    const std::string longLine(600, 'q');
    folder.WriteFile("in.txt", "first\r\n" + longLine + "\nlast");
    std::vector<std::string> lines;
    {
        Redirect input(0, folder.Native("in.txt").string(), O_RDONLY);
        NConsoleStream console;
        NString line;
        while (console.ReadLine(line))
            lines.push_back(Utf8(line));
    }
    // The 600 characters arrive as 255 + 255 + 90, each piece as a line of its own.
    EXPECT_EQ(lines, (std::vector<std::string>{"first", std::string(255, 'q'), std::string(255, 'q'),
                                               std::string(90, 'q'), "last"}));
}
