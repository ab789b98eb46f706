// The style configuration windows in real windows, driven through the system's input queue while their
// modal loops run: over two other windows of the style, a click on the other built-in style repaints both
// as windows made in that style look, a size tracker resizes them, a colour window changes a main colour
// live, and Cancel puts all three back; "Load definition" of a damaged pack shows the error box. Then
// rounds of windows with a style change each leave the process's system objects where they were.
#include "../../../widgets/realmenus/win32/RealWindowTest.h"

#include "../../selection/StylePacks.h"
#include "data/files/NFileSystem.h"
#include "data/files/NPathNames.h"
#include "data/files/NSystemFolders.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NPathText.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/files/NFileDialog.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NBaseStyleConfiguration.h"
#include "gui/styles/NStyleConfiguration.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/styles/NTexturedStyleConfiguration.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTracker.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

/// Whether two images of one size show one picture: no channel of a pixel differs by more than 2 (a
/// window's translucent frame edge keeps a trace of what the window showed before).
testing::AssertionResult LooksAlike(const NBitmap& a, const NBitmap& b) {
    // The sizes are compared first because the loops below read `b` at the coordinates of `a`.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return testing::AssertionFailure()
               << a.Width() << " x " << a.Height() << " against " << b.Width() << " x " << b.Height();
    int32_t count = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x) {
            const NColor p = a.ColorAt(x, y);
            const NColor q = b.ColorAt(x, y);
            // Alpha is left out of the comparison. The channels are subtracted as int, so 10
            // against 13 gives -3 and counts as a difference, while 10 against 12 is still within
            // the margin.
            if (std::max({std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue)}) >
                2)
                ++count;
        }
    if (count == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << count << " pixels differ";
}

// Searches depth first, `root` itself before its children, and returns the first control with the
// id, or null. The script steps dereference the result at once, so an id they pass has to exist in
// the window.
NControl* FindById(NControl& root, const char* id) {
    if (root.GetID() == NString(id))
        return &root;
    for (NControl* child : root.GetChildren())
        if (NControl* found = FindById(*child, id))
            return found;
    return nullptr;
}

// Returns copies, so colours taken before a change still hold the old values when they are
// compared after it.
std::array<NColor, 4> MainColorsOf(const NBaseStyle& style) {
    return {style.GetMainColor(0), style.GetMainColor(1), style.GetMainColor(2), style.GetMainColor(3)};
}

// Holds one textured style under a real window manager. The manager owns the style, the fixture
// owns the extra windows, and the script steps reach both while a modal loop is running.
class StyleConfigurationWin32 : public RealWindowTest {
protected:
    void SetUp() override {
        stylepacks::RemoveStyleFolders();
        auto style = std::make_unique<NTexturedStyle>();
        NXMLItem settings;
        NMakeDefaultStyleConfiguration(settings);
        style->LoadSettings(settings);
        // The raw pointer is taken before the move below, which leaves `style` empty.
        style_ = style.get();
        StartWindowManager(std::move(style));
        NInstallDialogServices(*manager_);
    }
    void TearDown() override {
        // The windows are deleted before the base class's teardown runs; the style folders are
        // removed after it.
        others_.clear();
        RealWindowTest::TearDown();
        stylepacks::RemoveStyleFolders();
    }

    NTexturedStyle& Style() const { return *style_; }

    /// A captioned top-level window of the style at `position`: a framed panel over a text button.
    std::unique_ptr<NWindow> MakeOther(const char* id, NPoint position) const {
        auto window = std::make_unique<NWindow>(nullptr, id, NString::FromNarrow(id), false);
        window->SetCaption(NString::FromNarrow(id), NCaptionType::Normal);
        // This flag and the next are cleared before ShowWindow, so that no saved state comes into
        // play and the window stays at `position` instead of going to the centre of the screen.
        window->EditState().autoSaveState = false;
        window->EditState().moveToScreenCenter = false;
        auto& panel = window->AddChild<NPanel>("panel", true);
        panel.SetCaption(NString("Panel"), NCaptionType::Small);
        window->MakeLayout<NLayoutTop>().AddControl(panel);
        auto& button = panel.AddChild<NButton>("button", NMakeTextContent(NString("A button")));
        panel.MakeLayout<NLayoutTop>().AddControl(button);
        window->SetWindowPosition(position);
        window->ShowWindow();
        NPumpTestMessages();
        return window;
    }
    void ShowOthers() {
        others_.push_back(MakeOther("first", {700, 60}));
        others_.push_back(MakeOther("second", {700, 360}));
    }
    NBitmap Shown(const NControl& window) const {
        // Pending messages are handled first, so that repaints still in the queue reach the window
        // before its pixels are read.
        NPumpTestMessages();
        return NReadWindowPixels(HandleOf(window));
    }

    /// The shown configuration window, or null.
    NBaseStyleConfiguration* ShownConfiguration() const {
        // Looks at the visible windows only, so a configuration window that exists but is not on
        // the screen yet does not count. The scripts call this again and again until it stops
        // returning null.
        for (NControl* control : manager_->GetTopLevelControls())
            if (auto* window = dynamic_cast<NBaseStyleConfiguration*>(control))
                if (::IsWindowVisible(HandleOf(*window)))
                    return window;
        return nullptr;
    }
    // The first visible top-level window of type `W`, or null. A hidden window counts as absent,
    // which lets a script wait for a window to go as well as to come.
    template <class W> W* FindShown() const {
        for (NControl* control : manager_->GetTopLevelControls()) {
            auto* window = dynamic_cast<W*>(control);
            if (window != nullptr && ::IsWindowVisible(HandleOf(*window)))
                return window;
        }
        return nullptr;
    }
    /// A real click at a point of a control of a shown window.
    void ClickAt(const NControl& control, int32_t x, int32_t y) const {
        // The pointer is moved first and messages are pumped for a moment, so the control has seen
        // the move before the button goes down. Nothing is pumped after the click: its effect
        // shows up in a later script step, which has to wait for it.
        NMovePointerTo(HandleOf(*control.GetWindow()), control, x, y);
        NPumpTestMessagesFor(30);
        NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    }
    void ClickOn(const NControl& control) const {
        // The middle in the control's own coordinates: a control of 80 x 20 is clicked at (40,
        // 10).
        ClickAt(control, control.GetWidth() / 2, control.GetHeight() / 2);
    }

    // Borrowed: the window manager took ownership in SetUp, so the pointer must not be used once
    // the manager is gone.
    NTexturedStyle* style_ = nullptr;
    std::vector<std::unique_ptr<NWindow>> others_;
};

TEST_F(StyleConfigurationWin32, OverTwoWindowsAStyleAFactorAndAColourApplyLiveAndCancelPutsThemBack) {
    ShowOthers();
    NWindow& first = *others_[0];
    NWindow& second = *others_[1];
    // The pictures, size and colours taken here, before the configuration window opens, are what
    // the end of the case compares with after Cancel.
    const NBitmap firstLight = Shown(first);
    const NBitmap secondLight = Shown(second);
    const NSize firstSize{first.GetWidth(), first.GetHeight()};
    const auto colors = MainColorsOf(Style());
    const NColor picked = NColorEditor::kPalette[5];

    // The script's steps capture these locals by reference and run inside the call of Configure
    // below, so they have to be declared in this scope. `window` is null until the first step
    // finds it.
    NTexturedStyleConfiguration* window = nullptr;
    bool dark = false;
    bool resized = false;
    bool live = false;
    ModalScript script;
    script.WaitFor("the window shows", [&] {
        window = dynamic_cast<NTexturedStyleConfiguration*>(ShownConfiguration());
        return window != nullptr;
    });
    script.Pause(200);
    script.Do("click the dark style", [&] {
        // The row is looked up by its text and clicked in its middle, so the step does not depend
        // on the order of the styles in the list.
        NStringListBox& list = window->GetStylesList();
        const NRect row = list.GetItemRectangle(list.FindItemByText(NString("Default")));
        ClickAt(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
    });
    script.WaitFor("the style is read", [&] { return Style().GetStyleName() == NString("Default"); });
    script.Pause(300);
    script.Do("both windows look as windows made in the dark style", [&] {
        const NBitmap firstDark = Shown(first);
        const NBitmap secondDark = Shown(second);
        // Without these two checks the case could pass with nothing repainted: if the style had
        // not changed, old and fresh windows would look alike too.
        EXPECT_FALSE(LooksAlike(firstDark, firstLight));
        EXPECT_FALSE(LooksAlike(secondDark, secondLight));
        // New windows, as inactive as the two, since their captions show it.
        auto firstFresh = MakeOther("first", {1200, 60});
        // The fresh windows take the ids of the old ones because the id is also the caption text,
        // and another text would make the pictures differ.
        auto secondFresh = MakeOther("second", {1200, 360});
        window->ActivateWindow();
        NPumpTestMessagesFor(200);
        EXPECT_TRUE(LooksAlike(Shown(first), Shown(*firstFresh)));
        EXPECT_TRUE(LooksAlike(Shown(second), Shown(*secondFresh)));
        // Tells only that the step ran to its end, since a failed EXPECT does not stop it. The
        // flag is checked after the modal loop.
        dark = true;
    });
    // The two fresh windows are deleted as the step before ends, so the configuration window is
    // made active once more before the next click goes to it.
    script.Do("reactivate the configuration window", [&] { window->ActivateWindow(); });
    script.Pause(200);
    script.Do("click the X tracker's track near its end", [&] {
        NTracker& tracker = window->GetHorizontalTracker();
        // Not on the value button at the right, which opens text entry.
        const NRect button = tracker.GetStyle()->GetTrackerValueButtonRectangle(tracker);
        // Four pixels left of the value button is close to the top end of the track, so the factor
        // jumps well above its starting value of 1.
        ClickAt(tracker, button.left - 4, tracker.GetHeight() / 2);
    });
    script.WaitFor("the factor applies", [&] { return Style().GetResizeX() > 1.05; });
    script.WaitFor("the windows grow", [&] {
        NPumpTestMessages();
        resized = first.GetWidth() > firstSize.width && second.GetWidth() > firstSize.width;
        return resized;
    });
    script.Do("open the colour window of main colour 0", [&] { ClickOn(window->GetColorButton(0)); });
    script.WaitFor("the colour window shows",
                   [&] { return window->GetColorButton(0).GetOpenEditor() != nullptr; });
    script.Pause(200);
    script.Do("pick a palette colour",
              [&] { ClickOn(window->GetColorButton(0).GetOpenEditor()->GetPaletteButton(5)); });
    script.WaitFor("the colour applies while the window is open", [&] {
        // Read while the colour window is still open, before its OK is clicked, so it proves the
        // live change and not the one on closing.
        live = Style().GetMainColor(0) == picked;
        return live;
    });
    script.Do("click OK of the colour window",
              [&] { ClickOn(*FindById(*window->GetColorButton(0).GetOpenEditor(), "buttonok")); });
    // The button's pointer to its editor is asked anew here, so no pointer to the closed window is
    // kept.
    script.WaitFor("the colour window closes",
                   [&] { return window->GetColorButton(0).GetOpenEditor() == nullptr; });
    script.Pause(200);
    script.Do("click Cancel", [&] { ClickOn(*FindById(*window, "cancel")); });
    script.Start();
    // Configure runs the modal loop and returns when the window has closed, so the script has to
    // be started before it. The steps queued above run during this call, and the checks below see
    // their final result.
    EXPECT_TRUE(Style().Configure(&first));
    NPumpTestMessagesFor(300);
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
    EXPECT_TRUE(dark);
    EXPECT_TRUE(resized);
    EXPECT_TRUE(live);

    EXPECT_EQ(Style().GetStyleName(), NString("Default (light)"));
    EXPECT_DOUBLE_EQ(Style().GetResizeX(), 1.0);
    EXPECT_EQ(MainColorsOf(Style()), colors);
    EXPECT_TRUE(LooksAlike(Shown(first), firstLight));
    EXPECT_TRUE(LooksAlike(Shown(second), secondLight));
}

TEST_F(StyleConfigurationWin32, AfterARefreshTheSystemShowsTheNewLookOverTheWholeWindow) {
    ShowOthers();
    NWindow& first = *others_[0];
    // The current settings are stored first and only the style name is replaced, so nothing else
    // differs between the old and the new look.
    NXMLItem dark(NString("StyleConfiguration"));
    Style().StoreSettings(dark);
    dark.SetAttribute(NString("Style"), NString("Default"));
    Style().LoadSettings(dark);
    // The window manager already exists and will not read the style again by itself, so Initialize
    // is called between loading the settings and repainting the windows.
    Style().Initialize(*manager_);
    manager_->RefreshWindowsOfStyle(Style());
    NPumpTestMessagesFor(300);
    const NBitmap shown = Shown(first);
    NBitmap own;
    // `shown` is what the window has on the screen and `own` is the image the window system
    // captures of it. An area the refresh left stale would differ between them. A failed capture
    // ends the case, as there would be nothing to compare.
    ASSERT_TRUE(manager_->GetWindowSystem().CaptureWindowImage(first, own));
    EXPECT_TRUE(LooksAlike(shown, own));
}

TEST_F(StyleConfigurationWin32, LoadDefinitionOfADamagedPackShowsTheErrorBox) {
    ShowOthers();
    const NString path = NJoinPath(NGetSystemPath(NSystemFolder::Temporary), NString("damaged.nrf"));
    stylepacks::WriteFile(path, stylepacks::DamagedPackBytes());
    const auto colors = MainColorsOf(Style());

    NBaseStyleConfiguration* window = nullptr;
    NFileDialog* dialog = nullptr;
    NMessageDialogWindow* box = nullptr;
    ModalScript script;
    // The assignment is inside the condition, so the poll that finds the window also stores it for
    // the later steps.
    script.WaitFor("the window shows", [&] { return (window = ShownConfiguration()) != nullptr; });
    script.Pause(200);
    script.Do("click Load definition", [&] { ClickOn(*FindById(*window, "loaddef")); });
    script.WaitFor("the file dialog shows", [&] { return (dialog = FindShown<NFileDialog>()) != nullptr; });
    script.Pause(300);
    script.Do("choose the damaged pack", [&] {
        // The dialog takes the directory and the file name separately, so the full path is split
        // into the two.
        dialog->SetPath(NGetDirectoryFromPath(path), true);
        dialog->SetFileName(NGetFileName(path), true);
    });
    script.Pause(200);
    script.Do("click OK", [&] { ClickOn(*FindById(*dialog, "okbutton")); });
    script.WaitFor("the error box shows",
                   [&] { return (box = FindShown<NMessageDialogWindow>()) != nullptr; });
    script.Pause(200);
    script.Do("close it", [&] { ClickOn(*box->GetButton(0)); });
    // Searches the top-level windows again instead of asking `box`, which may be deleted once it
    // closes.
    script.WaitFor("the box closes", [&] { return FindShown<NMessageDialogWindow>() == nullptr; });
    script.Pause(200);
    script.Do("click OK", [&] { ClickOn(*FindById(*window, "ok")); });
    script.Start();
    // The qualified name calls the version of NBaseStyle itself, bypassing an override in
    // NTexturedStyle. The expected result is false, and the style keeps its name and colours
    // although the window is closed with OK.
    EXPECT_FALSE(Style().NBaseStyle::Configure(others_[0].get()));
    NPumpTestMessagesFor(300);
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
    EXPECT_EQ(Style().GetStyleName(), NString("Default (light)"));
    EXPECT_EQ(MainColorsOf(Style()), colors);
    // Reached even when checks fail, since the case uses EXPECT throughout, so the damaged pack
    // does not stay in the temporary folder.
    NDeleteFile(path);
}

TEST_F(StyleConfigurationWin32, WindowsWithAStyleChangeEachLeaveNothingBehind) {
    HWND host = NMakeTestHostWindow(200, 100);
    ASSERT_NE(host, nullptr);
    NExpectNoLeaks("style configuration windows with a style change each", 200, 4 * 1024 * 1024,
                   [&](int32_t count) {
                       for (int32_t round = 0; round < count; ++round) {
                           auto window = std::make_unique<NTexturedStyleConfiguration>(nullptr, Style());
                           window->SetCaptionType(NCaptionType::None);
                           window->EditState().autoSaveState = false;
                           NEmbedInTestHost(*window, host);
                           // The name alternates, so within a batch no round asks for the style
                           // the round before chose: round 0 takes "Default", round 1 "Default
                           // (light)".
                           window->ChooseStyle(NString(round % 2 == 0 ? "Default" : "Default (light)"));
                           NPumpTestMessages();
                           // The window is deleted first, then its messages and the posted events
                           // are worked off, so that nothing waiting in a queue is taken for
                           // something left behind.
                           window.reset();
                           NPumpTestMessages();
                           gEventProcessor.ProcessEvents();
                       }
                   });
    ::DestroyWindow(host);
    NPumpTestMessages();
}

} // namespace
