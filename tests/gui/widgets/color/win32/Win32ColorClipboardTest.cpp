// Colours on the system clipboard, read and written the way other programs do it.
#include "foundation/NException.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NColorClipboard.h"
#include "support/NTestStyle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Win32ColorClipboard : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                       std::make_unique<NWindowSystemMSWindows>()),
                  nullptr);
        // Registering the same name gives the same number in every program of the session, so this
        // finds the format under which the colour is copied.
        format_ = ::RegisterClipboardFormatW(L"NimbrelColor");
        ASSERT_NE(format_, 0U);
    }
    void TearDown() override { NDestroyWindowManager(); }

    /// The block under the format as another program reads it, up to its first zero byte.
    std::string ReadForeign() {
        std::string text;
        // Opening fails while another window holds the clipboard open; the text then stays empty
        // and the comparison in the test fails.
        if (!::OpenClipboard(nullptr))
            return text;
        if (HANDLE memory = ::GetClipboardData(format_)) {
            const char* bytes = static_cast<const char*>(::GlobalLock(memory));
            // The block may be larger than was asked for and need not end in a zero, so its size
            // limits the search.
            text.assign(bytes, strnlen(bytes, ::GlobalSize(memory)));
            ::GlobalUnlock(memory);
        }
        ::CloseClipboard();
        return text;
    }
    void PutForeign(const std::string& block) {
        // The clipboard requires movable memory. No closing zero is added, so the reader has to
        // respect the block's size.
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, block.size());
        ASSERT_NE(memory, nullptr);
        std::memcpy(::GlobalLock(memory), block.data(), block.size());
        ::GlobalUnlock(memory);
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        // On success the system owns the memory, which is why it is not freed here.
        ASSERT_NE(::SetClipboardData(format_, memory), nullptr);
        ::CloseClipboard();
    }

    UINT format_ = 0;
};

TEST_F(Win32ColorClipboard, OtherProgramsReadTheCopiedColourAndGiveTheirsBack) {
    NCopyColorToClipboard(NColor{0x56, 0x34, 0x12, 0x78});
    const std::string copied = ReadForeign();
    // A search from position 0 tests only the start of the text.
    EXPECT_EQ(copied.rfind("<NColor>12345678</NColor>", 0), 0U) << copied;

    PutForeign("<NColor>00ff00</NColor>");
    EXPECT_EQ(NPasteColorFromClipboard(), (NColor{0, 255, 0, 255}));
    PutForeign("<NColor>not a colour</NColor>");
    EXPECT_THROW(NPasteColorFromClipboard(), NException);
}

} // namespace
