// The system clipboard through the Win32 backend, against blocks that other programs put there.
#include "foundation/NException.h"
#include "gui/system/win32/NWin32Clipboard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

/// Puts `bytes` on the clipboard under `format` the way another program does, terminator or not.
void PutForeignBlock(UINT format, const void* bytes, size_t size) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    ASSERT_NE(memory, nullptr);
    std::memcpy(::GlobalLock(memory), bytes, size);
    ::GlobalUnlock(memory);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ASSERT_NE(::SetClipboardData(format, memory), nullptr);
    ::CloseClipboard();
}

} // namespace

TEST(Win32Clipboard, BlocksGoRoundUnderRegisteredFormats) {
    NWin32Clipboard clipboard;
    const uint32_t format = clipboard.RegisterFormat("NTessellaTestFormat");
    ASSERT_NE(format, 0U);
    EXPECT_EQ(clipboard.RegisterFormat("NTessellaTestFormat"), format);
    EXPECT_NE(clipboard.RegisterFormat("NTessellaOtherFormat"), format);

    const std::vector<uint8_t> bytes{1, 2, 3, 0, 5, 250};
    clipboard.SetData(format, bytes);
    const std::vector<uint8_t> back = clipboard.GetData(format);
    ASSERT_GE(back.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), back.begin()));
    // A reader with a limit gets the block's first bytes only.
    EXPECT_EQ(clipboard.ReadData(format, 3), (std::vector<uint8_t>{1, 2, 3}));

    // An empty block leaves what is there.
    clipboard.SetData(format, {});
    EXPECT_GE(clipboard.GetData(format).size(), bytes.size());
}

TEST(Win32Clipboard, AMissingFormatThrowsWithTheSystemText) {
    PutForeignBlock(CF_TEXT, "x", 2);
    NWin32Clipboard clipboard;
    const uint32_t unused = clipboard.RegisterFormat("NTessellaNeverPut");
    try {
        clipboard.GetData(unused);
        FAIL() << "no exception";
    } catch (const NException& exception) {
        const NString message = exception.Message();
        EXPECT_EQ(message.FindNoCase("No data present in clipboard. "), 0);
        EXPECT_GT(message.GetLength(), 30);
    }
}
