/*
 * Gives each case its own window manager over a windowless desktop, with the textured style in its
 * default settings, and takes it down when the case ends. Windows opened through the fixture are
 * owned by windows_, while style_, desktop_ and manager_ are plain pointers that hold until the
 * manager is destroyed. Clicks are turned into desktop coordinates and then worked off by Pump,
 * which also paints, so images copied afterwards are current. The windows have to go before the
 * manager, and the destructor keeps that order.
 */
#include "ConfigurationFixture.h"

#include "../selection/StylePacks.h"
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NPathText.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyleConfiguration.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>
#include <cstdlib>

namespace configuration {

std::string Utf8(const NString& text) {
    return stylepacks::Utf8(text);
}

namespace {

NControl* FindIn(NControl& root, const NString& id) {
    // The root is tested before its children, so when an id occurs twice the outer or earlier
    // control wins.
    if (root.GetID() == id)
        return &root;
    for (NControl* child : root.GetChildren())
        if (NControl* found = FindIn(*child, id))
            return found;
    return nullptr;
}

} // namespace

NControl& Find(NControl& root, const char* id) {
    NControl* found = FindIn(root, NString::FromNarrow(id));
    if (found == nullptr) {
        // This failure does not stop the case, so a valid reference still has to be returned.
        ADD_FAILURE() << "no control " << id;
        return root;
    }
    return *found;
}

std::array<NColor, 4> MainColorsOf(const NBaseStyle& style) {
    return {style.GetMainColor(0), style.GetMainColor(1), style.GetMainColor(2), style.GetMainColor(3)};
}

testing::AssertionResult LooksAlike(const NBitmap& a, const NBitmap& b) {
    if (!a.HasPixels() || !b.HasPixels())
        return testing::AssertionFailure() << "an image is empty";
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return testing::AssertionFailure()
               << a.Width() << " x " << a.Height() << " against " << b.Width() << " x " << b.Height();
    constexpr int32_t kTolerance = 2;
    int32_t count = 0;
    int32_t most = 0;
    // Starts inside out, so the first differing pixel sets all four edges. In a 20 x 10 image,
    // pixels (9, 2) and (4, 7) turn 20, 10, -1, -1 into 9, 2, 9, 2 and then 4, 2, 9, 7.
    NRect box{a.Width(), a.Height(), -1, -1};
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x) {
            const NColor p = a.Row(y)[x];
            const NColor q = b.Row(y)[x];
            // The widest gap among red, green and blue decides: 100 against 102 in one channel
            // still passes, 100 against 103 counts.
            const int32_t difference =
                std::max({std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue)});
            if (difference <= kTolerance)
                continue;
            ++count;
            most = std::max(most, difference);
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
    if (count == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << count << " pixels in " << box.left << ", " << box.top << " .. "
                                       << box.right << ", " << box.bottom << " differ by up to " << most;
}

ConfigurationFixture::ConfigurationFixture() {
    stylepacks::RemoveStyleFolders();
    module_.SetName("style configuration test");
    if (NGetWindowManager() != nullptr) {
        ADD_FAILURE() << "a window manager outlived its test";
        NDestroyWindowManager();
    }
    auto style = std::make_unique<NTexturedStyle>();
    NXMLItem settings;
    NMakeDefaultStyleConfiguration(settings);
    style->LoadSettings(settings);
    // The raw pointer must be taken before the move below, which leaves the unique_ptr empty; the
    // same goes for desktop_.
    style_ = style.get();
    auto desktop = std::make_unique<NWindowSystemWindowless>();
    desktop_ = desktop.get();
    manager_ = NCreateWindowManager(&module_, std::move(style), std::move(desktop));
    manager_->SetErrorBox(&errors_);
    // A state file of an earlier case would place the windows elsewhere.
    const NString state = NJoinPath(module_.GetOwnDataPath(),
                                    NString(NBaseStyleConfiguration::kWindowId) + NString(".winstate"));
    if (NPathExists(state))
        NDeleteFile(state);
}

ConfigurationFixture::~ConfigurationFixture() {
    // Deletes the newest window first, and all of them while the manager still exists. Events left
    // over from that are worked off next, before the manager goes too.
    while (!windows_.empty())
        windows_.pop_back();
    gEventProcessor.ProcessEvents();
    manager_->SetErrorBox(nullptr);
    NDestroyWindowManager();
    stylepacks::RemoveStyleFolders();
}

template <class W> W& ConfigurationFixture::Hold(std::unique_ptr<W> window) {
    W& held = *window;
    // Growing the vector moves only the pointers, so references handed out earlier stay valid
    // until their own window is deleted.
    windows_.push_back(std::move(window));
    return held;
}

NWindow& ConfigurationFixture::MakeOtherWindow(NPoint position, const char* id) {
    auto window = std::make_unique<NWindow>(nullptr, id, NString::FromNarrow(id), false);
    window->SetCaption(NString::FromNarrow(id), NCaptionType::Normal);
    NControlState& state = window->EditState();
    // With both switched off, the place comes from SetWindowPosition below.
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    auto& panel = window->AddChild<NPanel>("panel", true);
    panel.SetCaption(NString("Panel"), NCaptionType::Small);
    window->MakeLayout<NLayoutTop>().AddControl(panel);
    auto& button = panel.AddChild<NButton>("button", NMakeTextContent(NString("A button")));
    panel.MakeLayout<NLayoutTop>().AddControl(button);
    window->SetWindowPosition(position);
    window->ShowWindow();
    NWindow& shown = Hold(std::move(window));
    Pump();
    return shown;
}

NTexturedStyleConfiguration& ConfigurationFixture::OpenTextured() {
    auto& window = Hold(std::make_unique<NTexturedStyleConfiguration>(nullptr, Style()));
    // autoSaveState is left alone here, unlike in MakeOtherWindow: the case about the state file
    // needs this window to save its place.
    window.EditState().moveToScreenCenter = false;
    window.ShowWindow();
    Pump();
    return window;
}

NBaseStyleConfiguration& ConfigurationFixture::OpenBase() {
    auto& window = Hold(std::make_unique<NBaseStyleConfiguration>(nullptr, Style()));
    window.EditState().moveToScreenCenter = false;
    window.ShowWindow();
    Pump();
    return window;
}

void ConfigurationFixture::Close(NControl& window) {
    // Matches by address. A window that is not held is left alone, and after the erase the
    // caller's reference must not be used again.
    const auto found =
        std::find_if(windows_.begin(), windows_.end(),
                     [&window](const std::unique_ptr<NControl>& held) { return held.get() == &window; });
    if (found != windows_.end())
        windows_.erase(found);
    Pump();
}

void ConfigurationFixture::Pump() {
    // Painting comes last so that it shows what the messages and events have changed.
    desktop_->ProcessPendingMessages();
    gEventProcessor.ProcessEvents();
    desktop_->PaintPending();
}

void ConfigurationFixture::ClickAt(const NControl& control, int32_t x, int32_t y) {
    const NControl& window = *control.GetWindow();
    const NRect place = desktop_->GetWindowRect(window);
    // Clicks are ignored for a moment after a window closed.
    desktop_->AdvanceClock(250);
    // Adds the window's place, the control's offset in the window and the point: a window at 700,
    // 40, a control at 10, 20 and the point 40, 12 give 750, 72.
    desktop_->MovePointer(place.left + control.GetWindowX() + x, place.top + control.GetWindowY() + y);
    desktop_->Click(kModLeftButton);
    Pump();
}

void ConfigurationFixture::ClickStyle(NTexturedStyleConfiguration& window, const char* text) {
    NStringListBox& list = window.GetStylesList();
    const int32_t index = list.FindItemByText(NString::FromNarrow(text));
    // A failed ASSERT leaves only this helper; the calling case runs on without the click.
    ASSERT_GE(index, 0) << "no style " << text << " in the list";
    // A row outside the visible part could not be hit, so the list scrolls first and the rectangle
    // is read after the Pump.
    list.MakeItemVisible(index);
    Pump();
    const NRect row = list.GetItemRectangle(index);
    ClickAt(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
}

NBitmap ConfigurationFixture::ImageOf(const NControl& window) {
    Pump();
    // Copied so that a picture taken before a change can be compared with one painted after it.
    return NBitmap(desktop_->GetWindowImage(window));
}

} // namespace configuration
