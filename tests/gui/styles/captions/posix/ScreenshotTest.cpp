/*
 * Saves screenshots of windows on a windowless desktop and checks the files, their names, the
 * forced cursor and the error path. The fixture empties the folder of earlier screenshots and
 * gives the module a known name, so the first file name can be foretold. A probe control paints
 * known colours and notes the cursor at each paint, which shows what held during the capture
 * itself. A recording error box takes the place of the real one, and an environment override sends
 * the folder somewhere unwritable.
 */
#include "../CaptionTestSupport.h"

#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawer.h"
#include "graphics/NPNGFile.h"
#include "gui/styles/NWindowScreenshot.h"
#include "platform/NPlatformShell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

/// Paints four coloured quarters, so that a captured image shows where each pixel came from, and notes
/// the window manager's forced cursor at each paint.
class QuarterProbe : public NControl {
public:
    QuarterProbe(NControl* parent, NSize size) : NControl(parent, u"probe") {
        EditState().autoSize = false;
        EditState().overlay = true;
        StorePosition(20, 30);
        StoreSize(size.width, size.height);
        SetControlType(NControlType::Static);
    }
    void Paint(NDrawer& drawer) override {
        const int32_t w = GetWidth();
        const int32_t h = GetHeight();
        // Right and bottom edges are included, so a probe of 40 by 30 has its first quarter in
        // columns 0 to 19 and rows 0 to 14. The last quarter is half transparent on purpose: it
        // lets a test see that the file holds opaque pixels.
        drawer.FillRectangle(0, 0, w / 2 - 1, h / 2 - 1, NColor{200, 10, 10, 255}, NColorOp::Copy);
        drawer.FillRectangle(w / 2, 0, w - 1, h / 2 - 1, NColor{10, 200, 10, 255}, NColorOp::Copy);
        drawer.FillRectangle(0, h / 2, w / 2 - 1, h - 1, NColor{10, 10, 200, 255}, NColorOp::Copy);
        drawer.FillRectangle(w / 2, h / 2, w - 1, h - 1, NColor{90, 90, 90, 128}, NColorOp::Copy);
        NWindows& windows = *NGetWindowManager();
        forcedCursors.push_back(windows.GetForcedCursor());
        // The cast holds only because these tests run on the windowless window system; it is not
        // checked at run time.
        shownCursors.push_back(
            static_cast<NWindowSystemWindowless&>(windows.GetWindowSystem()).GetCurrentCursor());
    }

    std::vector<int32_t> forcedCursors;
    /// The pointer's cursor at each paint.
    std::vector<const NCursor*> shownCursors;
};

/// Records what the error box was asked to show, and the forced cursor at that moment.
class RecordingErrorBox final : public NErrorBox {
public:
    void ShowErrorMessage(const NString& message, NControl* owner) override {
        messages.push_back(Utf8(message));
        this->owner = owner;
        // Read inside the call, because after the screenshot returns the cursor would tell nothing
        // about the moment the box was shown.
        forcedCursor = NGetWindowManager()->GetForcedCursor();
    }

    Strings messages;
    NControl* owner = nullptr;
    // Neither -1, which means no forced cursor, nor a cursor number, so a box that was never shown
    // cannot pass the check for -1.
    int32_t forcedCursor = -2;
};

/// Points the screenshot folder somewhere else while it lives.
class DataRootOverride {
public:
    // The old root is saved in the initializer, before the body changes the variable. The
    // environment belongs to the whole process, so everything that asks for the data root sees the
    // new value until the destructor puts the old one back.
    explicit DataRootOverride(const std::string& root) : saved_(DataRoot()) {
        setenv(nt::platform::kDataRootVariable, root.c_str(), 1);
    }
    ~DataRootOverride() { setenv(nt::platform::kDataRootVariable, saved_.c_str(), 1); }
    DataRootOverride(const DataRootOverride&) = delete;
    DataRootOverride& operator=(const DataRootOverride&) = delete;

private:
    std::string saved_;
};

// Leaves a file of exactly 3 bytes. Tests use the size to tell it from a real image: still 3 means
// untouched, more means overwritten.
void Touch(const std::filesystem::path& path) {
    std::ofstream(path) << "old";
}

class ScreenshotFixture : public CaptionFixture {
protected:
    ScreenshotFixture() {
        // A constructor cannot use the fatal ASSERT macros, so the failure is only recorded here
        // and the set-up goes on.
        if (DataRoot().empty())
            ADD_FAILURE() << "the test program has no data root";
        // Numbers are given by what already lies in the folder, so leftovers of an earlier run
        // would shift the expected names.
        RemoveScreenshots();
        Module().SetName(u"Nimbrel Shot Test");
        Manager().SetErrorBox(&errorBox);
    }
    ~ScreenshotFixture() override {
        // The error box is a member and is destroyed before the base fixture, so the manager has
        // to let go of it first.
        Manager().SetErrorBox(nullptr);
        RemoveScreenshots();
    }

    RecordingErrorBox errorBox;
};

TEST(Screenshot, ModuleNameLosesTheMakerInAnyCase) {
    // The maker's word is dropped wherever it stands as a word of its own, in any mix of cases,
    // along with its space: the third row loses it twice and keeps "Shot Test". Joined to another
    // word it stays, and a name made of nothing else stays whole.
    const struct {
        const char16_t* name;
        const char* base;
    } cases[] = {
        {u"Nimbrel NTessella", "NTessella"},
        {u"NIMBREL NTessella", "NTessella"},
        {u"nimbrel Shot nImBrEl Test", "Shot Test"},
        {u"NimbrelTessella", "NimbrelTessella"},
        {u"Nimbrel", "Nimbrel"},
        {u"", ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Utf8(NScreenshotBaseName(row.name)), row.base) << Utf8(row.name);
}

TEST(Screenshot, NativeFolderIsTheDataRoot) {
    // Without this, two empty strings would compare equal below and the test would prove nothing.
    ASSERT_FALSE(DataRoot().empty());
    EXPECT_EQ(Utf8(NGetScreenshotFolder()), DataRoot());
}

TEST_F(ScreenshotFixture, FileHoldsTheWindowsCapturedImage) {
    NWindow& window = MakeCaptionedWindow({120, 90}, kCaptionClose);
    auto& probe = window.AddChild<QuarterProbe>(NSize{40, 30});
    Show(window);

    window.SaveWindowScreenshot();
    ASSERT_EQ(ScreenshotNames(), Strings{"Shot Test00.png"});
    EXPECT_TRUE(errorBox.messages.empty());

    NBitmap saved;
    NLoadPNGFile(saved, NJoinPath(NGetScreenshotFolder(), u"Shot Test00.png"));
    const NBitmap& shown = Desktop().GetWindowImage(window);
    ASSERT_EQ(saved.Width(), shown.Width());
    ASSERT_EQ(saved.Height(), shown.Height());
    ASSERT_EQ(saved.Width(), 120);
    for (int32_t y = 0; y < shown.Height(); ++y)
        for (int32_t x = 0; x < shown.Width(); ++x) {
            NColor expected = shown.PixelAt(x, y);
            // The window's image may hold other alpha values, as under the probe's last quarter,
            // but the file is opaque. Only the colours are compared as they were.
            expected.alpha = 255;
            ASSERT_EQ(saved.PixelAt(x, y), expected) << x << ", " << y;
        }
    // The probe's quarters are in the file where the probe stands.
    EXPECT_EQ(saved.PixelAt(probe.GetWindowX() + 1, probe.GetWindowY() + 1), (NColor{200, 10, 10, 255}));
    // Offset 38, 28 lies in the last quarter, which was painted with alpha 128.
    EXPECT_EQ(saved.PixelAt(probe.GetWindowX() + 38, probe.GetWindowY() + 28).alpha, 255);
}

TEST_F(ScreenshotFixture, TakesTheFirstFreeNumberAndOverwritesTheLastWhenAllAreTaken) {
    NWindow& window = MakeCaptionedWindow({60, 40}, 0);
    Show(window);
    const std::filesystem::path root = DataRoot();

    // Takes the numbers 00 to 04, so the next screenshot must become 05 and bring the count to
    // six.
    for (int i = 0; i < 5; ++i)
        Touch(root / ("Shot Test0" + std::to_string(i) + ".png"));
    window.SaveWindowScreenshot();
    EXPECT_EQ(ScreenshotNames().size(), 6u);
    EXPECT_GT(std::filesystem::file_size(root / "Shot Test05.png"), 3u);

    // A gap below the taken names is filled first.
    std::filesystem::remove(root / "Shot Test02.png");
    window.SaveWindowScreenshot();
    EXPECT_GT(std::filesystem::file_size(root / "Shot Test02.png"), 3u);

    RemoveScreenshots();
    // Takes all of 00 to 99, with a leading zero below 10 to match the names the screenshots get.
    for (int i = 0; i < 100; ++i)
        Touch(root / ("Shot Test" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png"));
    window.SaveWindowScreenshot();
    EXPECT_EQ(ScreenshotNames().size(), 100u);
    // The neighbour of the last name still has its 3 bytes, so only number 99 was written over.
    EXPECT_EQ(std::filesystem::file_size(root / "Shot Test98.png"), 3u);
    NBitmap overwritten;
    NLoadPNGFile(overwritten, NJoinPath(NGetScreenshotFolder(), u"Shot Test99.png"));
    // The width is that of this test's window, so the file under the last number is the new image.
    EXPECT_EQ(overwritten.Width(), 60);
    EXPECT_TRUE(errorBox.messages.empty());
}

TEST_F(ScreenshotFixture, WaitCursorIsForcedWhileCapturingAndClearedAfter) {
    NWindow& window = MakeCaptionedWindow({120, 90}, 0);
    auto& probe = window.AddChild<QuarterProbe>(NSize{40, 30});
    Show(window);
    // The pointer over the foreground window follows the forced cursor.
    Desktop().ActivateWindow(window);
    MoveTo(probe, 5, 5);
    // Drops the paints that showing the window and moving the pointer caused, since those ran
    // without the wait cursor.
    probe.forcedCursors.clear();
    probe.shownCursors.clear();

    window.SaveWindowScreenshot();
    // Keeps the loops below from passing over empty lists.
    ASSERT_FALSE(probe.forcedCursors.empty());
    for (const int32_t cursor : probe.forcedCursors)
        EXPECT_EQ(cursor, static_cast<int32_t>(NStdCursor::Wait));
    // The pointer over the window shows it, not only the window manager's setting.
    for (const NCursor* cursor : probe.shownCursors)
        EXPECT_EQ(cursor, captionStyle.GetStdCursor(NStdCursor::Wait, nullptr, 0));
    EXPECT_EQ(Manager().GetForcedCursor(), -1);
    // The pointer itself is back to the arrow as well, without a further mouse move from the test.
    EXPECT_EQ(Desktop().GetCurrentCursor(), captionStyle.GetStdCursor(NStdCursor::Arrow, nullptr, 0));
}

TEST_F(ScreenshotFixture, UnwritableFolderShowsTheErrorBoxWithoutTheWaitCursor) {
    NWindow& window = MakeCaptionedWindow({120, 90}, 0);
    NPanel& section = AddSection(window, "section");
    auto& probe = window.AddChild<QuarterProbe>(NSize{40, 30});
    Show(window);
    probe.forcedCursors.clear();
    // A folder that is a file: nothing can be created in it.
    const std::filesystem::path blocker = std::filesystem::path(DataRoot()) / "not-a-folder";
    Touch(blocker);
    {
        // The block ends the override before anything else is looked up, so ScreenshotNames at the
        // end reads the real folder again.
        const DataRootOverride blocked(blocker.string());
        // Asked of the section, yet the probe beside it is painted too: the capture covers the
        // whole window, while the error names the section as its owner.
        section.SaveWindowScreenshot();
    }
    std::filesystem::remove(blocker);

    ASSERT_EQ(errorBox.messages.size(), 1u);
    EXPECT_FALSE(errorBox.messages[0].empty());
    EXPECT_EQ(errorBox.owner, &section);
    EXPECT_EQ(errorBox.forcedCursor, -1);
    ASSERT_FALSE(probe.forcedCursors.empty());
    // The last paint still had the wait cursor and the box saw none, so the cursor is cleared
    // between the capture and the message.
    EXPECT_EQ(probe.forcedCursors.back(), static_cast<int32_t>(NStdCursor::Wait));
    EXPECT_EQ(Manager().GetForcedCursor(), -1);
    EXPECT_EQ(ScreenshotNames(), Strings{});
}

TEST_F(ScreenshotFixture, RightClickOnHelpWithCtrlAltShiftSavesTheWindow) {
    NWindow& window = MakeCaptionedWindow({160, 100}, kCaptionHelp);
    window.SetHelpText(u"A window");
    Show(window);
    NButton* help = ButtonOf(window, "Help");
    ASSERT_NE(help, nullptr);

    // The keys must stay down until Pump has run, so that work put off by the click still finds
    // them held.
    Desktop().SetHeldKeys(kModCtrl | kModAlt | kModShift);
    ClickAt(*help, 3, 3, kModRightButton);
    Pump();
    Desktop().SetHeldKeys(0);

    ASSERT_EQ(ScreenshotNames(), Strings{"Shot Test00.png"});
    NBitmap saved;
    NLoadPNGFile(saved, NJoinPath(NGetScreenshotFolder(), u"Shot Test00.png"));
    // The size is that of the window, not of the button that was clicked.
    EXPECT_EQ(saved.Width(), 160);
    EXPECT_EQ(saved.Height(), 100);
    EXPECT_EQ(Manager().GetForcedCursor(), -1);
}

} // namespace
