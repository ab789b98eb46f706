#pragma once

// What the cases of the style configuration windows share: a window manager over the windowless desktop
// whose default style is the textured style as a fresh installation's "Style.cfg" sets it up (the light
// built-in style and its main colours), an error box that records what it shows, other windows of the
// style, and the configuration windows themselves.

#include "data/module/NModule.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NBaseStyleConfiguration.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/styles/NTexturedStyleConfiguration.h"
#include "gui/system/NWindowServices.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace configuration {

std::string Utf8(const NString& text);

class RecordingErrorBox final : public NErrorBox {
public:
    void ShowErrorMessage(const NString& message, NControl* owner) override {
        messages.push_back(Utf8(message));
        owners.push_back(owner);
    }
    std::vector<std::string> messages;
    std::vector<NControl*> owners;
};

/// The first control `id` of the tree of `root` (`root` itself included), depth first; a failure and
/// `root` when there is none.
NControl& Find(NControl& root, const char* id);

/// The four main colours of a style.
std::array<NColor, 4> MainColorsOf(const NBaseStyle& style);

class ConfigurationFixture : public testing::Test {
protected:
    ConfigurationFixture();
    ~ConfigurationFixture() override;

    NTexturedStyle& Style() const noexcept { return *style_; }
    NWindowSystemWindowless& Desktop() const noexcept { return *desktop_; }
    NWindows& Manager() const noexcept { return *manager_; }

    /// A window of the style at `position`: a caption, a framed panel with a caption over a text button,
    /// its size following its controls. Shown; the fixture deletes it.
    NWindow& MakeOtherWindow(NPoint position, const char* id);
    /// The configuration windows over the default style, shown without a modal loop, at the top left;
    /// the fixture deletes them.
    NTexturedStyleConfiguration& OpenTextured();
    NBaseStyleConfiguration& OpenBase();
    /// Deletes a window the fixture holds.
    void Close(NControl& window);

    /// Runs the queued steps and the posted events, then paints what is pending.
    void Pump();
    /// A left click at a point of a control's own coordinates, and what it posted worked off.
    void ClickAt(const NControl& control, int32_t x, int32_t y);
    void ClickMiddle(const NControl& control) {
        ClickAt(control, control.GetWidth() / 2, control.GetHeight() / 2);
    }
    /// Clicks the row of `text` in the styles list.
    void ClickStyle(NTexturedStyleConfiguration& window, const char* text);
    /// A copy of the window's image as last painted.
    NBitmap ImageOf(const NControl& window);

    RecordingErrorBox errors_;

private:
    template <class W> W& Hold(std::unique_ptr<W> window);

    NModule module_;
    NWindowSystemWindowless* desktop_ = nullptr;
    NWindows* manager_ = nullptr;
    NTexturedStyle* style_ = nullptr;
    std::vector<std::unique_ptr<NControl>> windows_;
};

/// Whether two images of one size show one picture: no channel of a pixel differs by more than 2. A
/// window's frame is translucent at its edges and the renderer keeps a window's buffer between paints, so
/// those pixels keep a trace of what the window showed before; anything a style changes differs by more.
testing::AssertionResult LooksAlike(const NBitmap& a, const NBitmap& b);

} // namespace configuration
