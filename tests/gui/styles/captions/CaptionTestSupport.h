#pragma once

#include "gui/controls/NControl.h"
#include "gui/styles/NCaptionPanel.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

/// A textured style whose records the tests fill: every frame kind has a border of `kBorder` and a
/// caption band of `kCaptionHeight` for each caption type, in which the caption panel keeps the content
/// borders below; caption buttons have a border of 1 around their 8 x 8 icons.
class CaptionStyle : public NTexturedStyle {
public:
    static constexpr int32_t kBorder = 2;
    static constexpr int32_t kCaptionHeight = 16;
    static constexpr int32_t kLeft = 3;
    static constexpr int32_t kTop = 2;
    static constexpr int32_t kRight = 4;
    static constexpr int32_t kBottom = 2;
    static constexpr int32_t kIconSize = 8;
    /// A caption button's width: its icon and its border on both sides.
    static constexpr int32_t kButtonWidth = kIconSize + 2;

    CaptionStyle();
    /// Binds the window manager and makes the renderer; the records stay as filled (no definition is read).
    void Initialize(NWindows& windowManager) override;
    /// The default size of `kind`'s controls, in pixels (0 x 0 for every kind as built).
    void SetKindDefaultSize(NControlType kind, NSize size) noexcept {
        GetTables().defaultSizes[static_cast<size_t>(kind)] = {size.width, size.height};
    }
};

/// The data root of the test program, where screenshots go natively; empty when none is set.
std::string DataRoot();
/// The names of the ".png" files in the data root, sorted.
std::vector<std::string> ScreenshotNames();
/// Removes the ".png" files of the data root, which every test of the program shares.
void RemoveScreenshots();

/// Windows in the caption style on the windowless desktop. The fixture deletes them before the style.
class CaptionFixture : public NGuiFixture {
protected:
    CaptionFixture();
    ~CaptionFixture() override;

    /// A window of `size` with a normal caption and `captionFlags`, in the caption style, not yet shown.
    NWindow& MakeCaptionedWindow(NSize size = {200, 100}, uint8_t captionFlags = kCaptionAll);
    /// A framed panel with a normal caption that fills the window's client area.
    NPanel& AddSection(NWindow& window, const char* id);
    /// Lays the window's tree out again, as a resize or a changed caption does, and paints it.
    void Replace(NControl& window);

    /// The caption panel of `control`, or null.
    static NPanel* PanelOf(const NControl& control);
    /// The ids of the visible buttons of the panel, from the left edge to the right.
    static std::vector<std::string> VisibleButtons(const NControl& control);
    /// A visible button of the caption panel by id, or null.
    static NButton* ButtonOf(const NControl& control, const char* id);
    /// Double-clicks a free point of the control's caption band (its left end).
    void DoubleClickCaption(const NControl& control);

    CaptionStyle captionStyle;

private:
    std::vector<NControlWatch> windows_;
};
