// A captioned section is never narrower than its caption's title beside its caption buttons, in the
// built-in styles at both sizes, also when nothing else in the window asks for width; written as PNGs.
#include "gui/controls/NCaptionButton.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NCaptionPanel.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class CaptionWidthShot : public GalleryDesktopTest {
protected:
    CaptionWidthShot() : GalleryDesktopTest("caption width shot") {}

    NTexturedStyle& Style() { return static_cast<NTexturedStyle&>(*manager_->GetDefaultStyle()); }

    /// The width of `control`'s caption title in its caption font.
    int32_t TitleWidth(NControl& control) {
        const NTexturedCaptionElement* caption =
            Style().GetCaptionElement(control.GetControlType(), control.GetCaptionType());
        NFont* font = Style().GetStdFont(caption->captionFont, &control, control.GetDrawState());
        return font->GetTextWidth(control.GetCaptionContent()->GetText());
    }

    /// The left edge of the leftmost visible caption button, in the control's coordinates.
    static int32_t FirstButtonX(const NControl& control) {
        const NPanel& panel = *NTexturedStyle::ControlCaptionInstance::Find(control)->GetPanel();
        int32_t left = panel.GetWidth();
        for (const NControl* button : panel.GetChildren())
            if (button->GetState().visible)
                left = std::min(left, button->GetX());
        return panel.GetX() + left;
    }
};

TEST_P(CaptionWidthShot, ASectionHoldsItsTitleBesideItsButtons) {
    // A window whose only content is a small label, holding a captioned section with copy and paste caption
    // buttons: only the caption can ask for the width.
    window_ = std::make_unique<NWindow>(nullptr, "captionwidth", "Caption width", false);
    window_->EditState().autoSaveState = false;
    window_->EditState().moveToScreenCenter = false;
    window_->EditState().autoDetectMinimalSize = true;
    auto& section = window_->AddChild<NPanel>(NString("section"), true);
    window_->SetLinkedControl(&section);
    section.SetCaption(u"Colour of the selected area", NCaptionType::Normal);
    for (const auto& [id, icon] :
         {std::pair{"copy", NStdIcon::ClipboardCopy}, std::pair{"paste", NStdIcon::ClipboardPaste}})
        section.AddCaptionButton(std::make_unique<NCaptionButton>(id, NMakeStdIconContent(icon), false));
    auto& label = section.AddChild<NStatic>(NString("label"), NMakeTextContent(u"x"));
    section.MakeLayout<NLayoutTop>().AddControl(label);
    window_->SetWindowRectangle({0, 0, 0, 0});
    window_->ShowWindow();
    Pump();
    SaveScreenshot(desktop_->GetWindowImage(*window_), "captionwidth-" + NameOf(GetParam()));

    const int32_t title = TitleWidth(section);
    const NTexturedCaptionElement& caption =
        *Style().GetCaptionElement(NControlType::Panel, NCaptionType::Normal);
    EXPECT_GE(FirstButtonX(section) - caption.contentLeftBorder, title) << "the buttons cover the title";
    EXPECT_GE(section.GetMinimalSize().width, caption.contentLeftBorder + title + caption.contentRightBorder);

    // The window's own title and buttons count as well.
    EXPECT_GE(FirstButtonX(*window_), TitleWidth(*window_));
}

INSTANTIATE_TEST_SUITE_P(Looks, CaptionWidthShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
