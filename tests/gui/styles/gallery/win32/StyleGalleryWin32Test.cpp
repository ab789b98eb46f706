// The style gallery in both built-in styles at sizes 1 and 1.5, embedded in a plain parent window of another
// program's kind and driven through the system's input queue: what the system shows equals the window's
// own image, the pointer, a press, Tab and disabling show their looks, the caption buttons and the caption
// band act, every style cursor becomes the system's cursor, the Help button's screenshot lands on drive C,
// and rounds of making and destroying everything leave nothing behind.
#include "../GalleryLooks.h"
#include "../StyleGallery.h"

#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NBitmap.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NCursor.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Section = StyleGallery::Section;
using State = StyleGallery::State;

/// Where the gallery window sits in its host's client area.
constexpr NPoint kPlace{4, 4};

std::string SampleName(Section section, const char* row, State state) {
    return std::string(StyleGallery::kSectionNames[static_cast<int32_t>(section)]) + "/" + row + "-" +
           StyleGallery::kStateNames[static_cast<int32_t>(state)];
}

/// The largest difference of red, green or blue between two images of one size; 256 for other sizes.
int32_t LargestStep(const NBitmap& a, const NBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return 256;
    int32_t largest = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x) {
            const NColor p = a.Row(y)[x];
            const NColor q = b.Row(y)[x];
            largest = std::max(
                {largest, std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue)});
        }
    return largest;
}

/// The bounding box of the pixels of `image` unlike its most common colour by more than a few steps: the
/// ink of a button's text.
NRect InkBox(const NBitmap& image, const NRect& inside) {
    const NColor surface = image.Row((inside.top + inside.bottom) / 2)[inside.left + 2];
    NRect box{inside.right, inside.bottom, inside.left, inside.top};
    for (int32_t y = inside.top; y <= inside.bottom; ++y)
        for (int32_t x = inside.left; x <= inside.right; ++x) {
            const NColor p = image.Row(y)[x];
            if (std::abs(p.red - surface.red) + std::abs(p.green - surface.green) +
                    std::abs(p.blue - surface.blue) >
                120) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

/// The gallery of the buttons section in one built-in style at one size, made anew for each case inside
/// one host window for all: the system takes seconds to destroy a top-level window under Wine.
class GalleryWin32 : public testing::TestWithParam<GalleryLook> {
protected:
    static void SetUpTestSuite() { host_ = NMakeTestHostWindow(400, 300); }
    static void TearDownTestSuite() {
        ::DestroyWindow(host_);
        host_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(host_, nullptr);
        module_.SetName("gallery");
        manager_ = NCreateWindowManager(&module_, MakeGalleryStyle(GetParam()),
                                        std::make_unique<NWindowSystemMSWindows>());
        ASSERT_NE(manager_, nullptr);
    }

    void TearDown() override {
        ::SetWindowPos(host_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        captioned_.reset();
        gallery_.reset();
        window_.reset();
        gEventProcessor.ProcessEvents();
        if (manager_ != nullptr)
            NDestroyWindowManager();
        NPumpTestMessages(1);
    }

    NStyle& Style() const { return *manager_->GetDefaultStyle(); }

    /// The gallery of `section` embedded in the host, active, with the focus on the first sample of the
    /// focused column (the window gives it to its first control when shown).
    void Embed(Section section) {
        Embed([&](NWindow& window) {
            gallery_ = std::make_unique<StyleGallery>(window, std::span<const Section>(&section, 1));
        });
        if (const std::vector<NControl*> focused = gallery_->FocusSamples(); !focused.empty())
            focused.front()->SetFocus();
        Park();
    }

    /// A window that `build` fills, embedded in the host as large as it needs, active.
    void Embed(const std::function<void(NWindow&)>& build) {
        captioned_.reset();
        gallery_.reset();
        window_ = std::make_unique<NWindow>(nullptr, "gallery", "Style gallery", false);
        window_->SetCaptionType(NCaptionType::None);
        NControlState& state = window_->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = true;
        build(*window_);
        window_->ComputeMinimalSizes();
        const NSize size = NShowActiveInTestHost(*window_, host_, kPlace);
        handle_ = static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(*window_));
        ASSERT_NE(handle_, nullptr);
        ASSERT_EQ(NClientSizeOf(handle_), size);
    }

    /// The pointer outside the gallery, and the hovered and pressed samples marked again.
    void Park() {
        ::SetCursorPos(1, 1);
        NPumpTestMessages();
        if (gallery_ != nullptr)
            gallery_->MarkStates();
        NPumpTestMessages();
    }

    NControl& Sample(Section section, const char* row, State state) const {
        NControl* sample = gallery_->Find(SampleName(section, row, state).c_str());
        if (sample == nullptr)
            throw std::runtime_error("no sample " + SampleName(section, row, state));
        return *sample;
    }

    /// What the system shows over `control` after the queue was worked off.
    NBitmap Shown(const NControl& control) const {
        NPumpTestMessages();
        return CutOut(NReadWindowPixels(static_cast<HWND>(
                          manager_->GetWindowSystem().GetWindowHandle(*control.GetWindow()))),
                      control);
    }

    void PointAt(const NControl& control, int32_t x, int32_t y) const {
        HWND window = static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(*control.GetWindow()));
        NMovePointerTo(window, control, x, y);
    }

    /// Waits until what the system shows over `control` differs from `before`; whether it did.
    bool ChangesFrom(const NControl& control, const NBitmap& before) const {
        return NPumpTestMessagesUntil([&] { return CountDifferences(Shown(control), before) > 0; });
    }

    /// A captioned top-level window of `type`, shown at the top left of the screen, active.
    NWindow& ShowCaptioned(NCaptionType type) {
        captioned_ = StyleGallery::MakeCaptionedWindow(type, "captioned");
        captioned_->ComputeMinimalSizes();
        captioned_->SetWindowRectangle(
            {40, 40, 40 + Style().ConvertSizeX(320) - 1, 40 + Style().ConvertSizeY(160) - 1});
        captioned_->ShowWindow();
        NPumpTestMessages();
        captioned_->ActivateWindow();
        NPumpTestMessages();
        return *captioned_;
    }

    /// A caption button of the captioned window ("Close", "Maximize", "Collapse", "Help").
    NControl& CaptionButton(const char* id) const {
        NControl* button = StyleGallery::Find(*captioned_, (std::string("CaptionPanel/") + id).c_str());
        if (button == nullptr)
            throw std::runtime_error(std::string("no caption button ") + id);
        return *button;
    }

    static bool Click(DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
        return NSendTestInput({NMouseInput(down), NMouseInput(up)});
    }

    static inline HWND host_ = nullptr;
    NModule module_;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> window_;
    std::unique_ptr<StyleGallery> gallery_;
    std::unique_ptr<NWindow> captioned_;
    HWND handle_ = nullptr;
};

TEST_P(GalleryWin32, TheSystemShowsTheWindowsOwnImageInEverySection) {
    for (Section section : StyleGallery::kAllSections) {
        const std::string name = std::string("win64-gallery-") + NameOf(GetParam()) + "-" +
                                 StyleGallery::kSectionNames[static_cast<int32_t>(section)];
        SCOPED_TRACE(name);
        Embed(section);
        NBitmap own;
        ASSERT_TRUE(manager_->GetWindowSystem().CaptureWindowImage(*window_, own));
        NPumpTestMessages();
        const NBitmap shown = NReadWindowPixels(handle_);
        SaveScreenshot(shown, name);
        EXPECT_LE(LargestStep(shown, own), 1);
    }
}

TEST_P(GalleryWin32, PointerPressFocusAndDisablingShowTheirLooks) {
    Embed(Section::Buttons);
    NControl& button = Sample(Section::Buttons, "button", State::Normal);
    const NBitmap normal = Shown(button);
    // The pointer over it gives the look of the sample marked as hovered.
    PointAt(button, button.GetWidth() / 2, button.GetHeight() / 2);
    ASSERT_TRUE(ChangesFrom(button, normal));
    const NBitmap hovered = Shown(button);
    EXPECT_LE(LargestStep(hovered, Shown(Sample(Section::Buttons, "button", State::Hovered))), 1);

    // A press shows the pressed look with the text moved.
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN)}));
    ASSERT_TRUE(ChangesFrom(button, hovered));
    const NBitmap pressed = Shown(button);
    const NRect inner = button.GetInnerRectangle();
    const NRect before = InkBox(hovered, inner);
    const NRect after = InkBox(pressed, inner);
    EXPECT_TRUE(after.left != before.left || after.top != before.top)
        << "the text stays at " << before.left << ", " << before.top;
    SaveScreenshot(pressed, std::string("win64-pressed-") + NameOf(GetParam()));
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTUP)}));
    Park();

    // Tab moves the focus on, and the control that takes it shows it.
    NControl* focused = window_->GetTopLevel()->focusedControl;
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(NSendTestInput({NKeyInput(VK_TAB), NKeyInput(VK_TAB, KEYEVENTF_KEYUP)}));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return window_->GetTopLevel()->focusedControl != focused; }));
    NControl& next = *window_->GetTopLevel()->focusedControl;
    const NBitmap withFocus = Shown(next);
    focused->SetFocus();
    EXPECT_TRUE(ChangesFrom(next, withFocus)) << "the focus does not show";

    // Disabled, it looks like the disabled sample.
    button.SetEnabled(false);
    NPumpTestMessages();
    EXPECT_LE(LargestStep(Shown(button), Shown(Sample(Section::Buttons, "button", State::Disabled))), 1);
}

TEST_P(GalleryWin32, CaptionButtonsAndTheCaptionBandAct) {
    NWindow& window = ShowCaptioned(NCaptionType::Normal);
    NKeepAboveOthers above(static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(window)));
    const auto clickOn = [&](NControl& control) {
        PointAt(control, control.GetWidth() / 2, control.GetHeight() / 2);
        NPumpTestMessages();
        return Click();
    };
    ASSERT_TRUE(clickOn(CaptionButton("Collapse")));
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return window.GetState().collapsed; }));
    ASSERT_TRUE(clickOn(CaptionButton("Collapse")));
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return !window.GetState().collapsed; }));

    // A double click on the free part of the band collapses a collapsable window.
    NControl& panel = *StyleGallery::Find(window, "CaptionPanel");
    PointAt(panel, 4, panel.GetHeight() / 2);
    NPumpTestMessages();
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP),
                                NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)}));
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return window.GetState().collapsed; }));
    window.SetCollapsed(false);
    NPumpTestMessages();

    ASSERT_TRUE(clickOn(CaptionButton("Maximize")));
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return window.IsMaximized(); }));
    SaveScreenshot(NReadWindowPixels(static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(window))),
                   std::string("win64-maximized-") + NameOf(GetParam()));
    ASSERT_TRUE(clickOn(CaptionButton("Maximize")));
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return !window.IsMaximized(); }));

    bool closed = false;
    struct CloseWatch : NEventTarget {
        bool* closed;
        void OnClose(NOnNotifyParams&) { *closed = true; }
    } watch;
    watch.closed = &closed;
    window.closeEvent.AddHandler(&watch, &CloseWatch::OnClose);
    ASSERT_TRUE(clickOn(CaptionButton("Close")));
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return closed || !window.GetState().visible; }));
}

TEST_P(GalleryWin32, HelpWithCtrlAltShiftAndARightClickSavesAScreenshotOnDriveC) {
    NWindow& window = ShowCaptioned(NCaptionType::Normal);
    NKeepAboveOthers above(static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(window)));
    const std::filesystem::path drive("C:/");
    const auto screenshots = [&] {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(drive))
            if (entry.path().extension() == ".png" &&
                entry.path().filename().string().rfind("gallery", 0) == 0)
                found.insert(entry.path().filename().string());
        return found;
    };
    const std::set<std::string> before = screenshots();
    NControl& help = CaptionButton("Help");
    PointAt(help, help.GetWidth() / 2, help.GetHeight() / 2);
    NPumpTestMessages();
    ASSERT_TRUE(NSendTestInput({NKeyInput(VK_CONTROL), NKeyInput(VK_MENU), NKeyInput(VK_SHIFT),
                                NMouseInput(MOUSEEVENTF_RIGHTDOWN), NMouseInput(MOUSEEVENTF_RIGHTUP)}));
    std::set<std::string> after;
    EXPECT_TRUE(NPumpTestMessagesUntil(
        [&] {
            after = screenshots();
            return after.size() > before.size();
        },
        5000));
    ASSERT_TRUE(NSendTestInput({NKeyInput(VK_SHIFT, KEYEVENTF_KEYUP), NKeyInput(VK_MENU, KEYEVENTF_KEYUP),
                                NKeyInput(VK_CONTROL, KEYEVENTF_KEYUP)}));
    NPumpTestMessages();
    for (const std::string& file : after)
        if (before.count(file) == 0) {
            // Kept beside the other screenshots for looking at.
            std::error_code error;
            const std::filesystem::path copy = std::filesystem::path(NT_SCREENSHOT_FOLDER) /
                                               ("win64-help-screenshot-" + NameOf(GetParam()) + ".png");
            std::filesystem::copy_file(drive / file, copy, std::filesystem::copy_options::overwrite_existing,
                                       error);
            EXPECT_FALSE(error) << error.message();
            std::filesystem::remove(drive / file, error);
        }
}

/// A control whose cursor is the one it is told.
class CursorProbe final : public NControl {
public:
    explicit CursorProbe(NControl* parent) : NControl(parent, "probe") {}
    NStdCursor GetCursorAt(int32_t, int32_t, NCursor*&) override { return cursor; }
    NStdCursor cursor = NStdCursor::Arrow;
};

/// The hot spot and the opaque pixels of the system's current cursor.
struct SystemCursor {
    POINT hotSpot{};
    std::vector<POINT> opaque;
    bool shown = false;
};

SystemCursor ReadSystemCursor() {
    SystemCursor result;
    CURSORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetCursorInfo(&info) || info.hCursor == nullptr)
        return result;
    result.shown = (info.flags & CURSOR_SHOWING) != 0;
    ICONINFO icon{};
    if (!::GetIconInfo(info.hCursor, &icon))
        return result;
    result.hotSpot = {static_cast<LONG>(icon.xHotspot), static_cast<LONG>(icon.yHotspot)};
    BITMAP mask{};
    ::GetObjectW(icon.hbmMask, sizeof mask, &mask);
    // Without a colour bitmap the mask holds the AND half above the XOR half.
    const int32_t width = mask.bmWidth;
    const int32_t height = icon.hbmColor != nullptr ? mask.bmHeight : mask.bmHeight / 2;
    std::vector<uint32_t> bits(static_cast<size_t>(width) * mask.bmHeight);
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = width;
    header.bmiHeader.biHeight = -mask.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, icon.hbmMask, 0, static_cast<UINT>(mask.bmHeight), bits.data(), &header,
                DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if ((bits[static_cast<size_t>(y) * width + x] & 0xFFFFFF) == 0)
                result.opaque.push_back({x, y});
    ::DeleteObject(icon.hbmMask);
    if (icon.hbmColor != nullptr)
        ::DeleteObject(icon.hbmColor);
    return result;
}

constexpr NStdCursor kStdCursors[] = {
    NStdCursor::Arrow, NStdCursor::Wait,    NStdCursor::Cross,   NStdCursor::IBeam,     NStdCursor::Link,
    NStdCursor::No,    NStdCursor::Pen,     NStdCursor::Eraser,  NStdCursor::Selection, NStdCursor::Move,
    NStdCursor::Size,  NStdCursor::ArrowUD, NStdCursor::ArrowLR, NStdCursor::Hollow,
};

TEST_P(GalleryWin32, EveryStyleCursorBecomesTheSystemCursor) {
    CursorProbe* probe = nullptr;
    Embed([&](NWindow& window) {
        probe = &window.AddChild<CursorProbe>();
        probe->SetMinimalClientSize(Style().ConvertSizeX(80), Style().ConvertSizeY(60));
        window.MakeLayout<NLayoutVertical>().AddControl(*probe);
    });
    for (NStdCursor kind : kStdCursors) {
        SCOPED_TRACE(static_cast<int32_t>(kind));
        probe->cursor = kind;
        ::SetCursorPos(1, 1);
        NPumpTestMessages();
        PointAt(*probe, 5 + static_cast<int32_t>(kind), 5);
        NPumpTestMessages();
        const NCursor& style = *Style().GetStdCursor(kind, probe, 0);
        const NBitmap& image = *style.GetImage();
        std::vector<POINT> opaque;
        for (int32_t y = 0; y < image.Height(); ++y)
            for (int32_t x = 0; x < image.Width(); ++x)
                if (image.Row(y)[x].alpha >= style.GetAlphaThreshold())
                    opaque.push_back({x, y});
        SystemCursor shown;
        const bool same = NPumpTestMessagesUntil([&] {
            shown = ReadSystemCursor();
            return shown.opaque.size() == opaque.size() && shown.hotSpot.x == style.GetHotSpotX() &&
                   shown.hotSpot.y == style.GetHotSpotY();
        });
        EXPECT_TRUE(same) << "hot spot " << shown.hotSpot.x << ", " << shown.hotSpot.y << " of "
                          << style.GetHotSpotX() << ", " << style.GetHotSpotY() << "; " << shown.opaque.size()
                          << " opaque pixels of " << opaque.size();
        if (same) {
            for (size_t i = 0; i < opaque.size(); ++i)
                EXPECT_TRUE(opaque[i].x == shown.opaque[i].x && opaque[i].y == shown.opaque[i].y) << i;
        }
        if (kind == NStdCursor::Hollow) {
            EXPECT_TRUE(opaque.empty());
        }
    }
}

TEST_P(GalleryWin32, TheDraggedValueControlHidesThePointer) {
    Embed(Section::Values);
    NControl& rotator = Sample(Section::Values, "rotator50", State::Normal);
    PointAt(rotator, rotator.GetWidth() / 2, rotator.GetHeight() / 2);
    NPumpTestMessages();
    ASSERT_FALSE(ReadSystemCursor().opaque.empty());
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN)}));
    NPumpTestMessages();
    PointAt(rotator, rotator.GetWidth() / 2, rotator.GetHeight() / 2 - 10);
    EXPECT_TRUE(NPumpTestMessagesUntil([] {
        const SystemCursor shown = ReadSystemCursor();
        return !shown.shown || shown.opaque.empty();
    }));
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTUP)}));
    NPumpTestMessages();
}

INSTANTIATE_TEST_SUITE_P(BuiltInStyles, GalleryWin32, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
