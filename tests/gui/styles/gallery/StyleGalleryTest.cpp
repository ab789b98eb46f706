// The style gallery on the windowless desktop in both built-in styles at sizes 1 and 1.5: written as PNGs
// for looking at, every state of a control unlike its neighbours, the marks of boxes and knobs showing in
// every state and disabled ones fainter than enabled ones, text readable in every state, nothing painted
// outside a control, and captioned windows of each caption type.
#include "StyleGallery.h"
#include "GalleryLooks.h"

#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/help/NHelpText.h"
#include "gui/help/NHelpViewer.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NUsageHelp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Section = StyleGallery::Section;
using State = StyleGallery::State;

constexpr NColor kMargin{255, 0, 255, 255};

std::string SampleName(Section section, const char* row, State state) {
    return std::string(StyleGallery::kSectionNames[static_cast<int32_t>(section)]) + "/" + row + "-" +
           StyleGallery::kStateNames[static_cast<int32_t>(state)];
}

class GalleryOnTheDesktop : public GalleryDesktopTest {
protected:
    GalleryOnTheDesktop() : GalleryDesktopTest("style gallery") {}

    void DeleteWindows() override {
        windows_.clear();
        gallery_.reset();
        window_.reset();
    }

    NStyle& Style() const { return *manager_->GetDefaultStyle(); }

    /// A window as large as the gallery of `sections` needs, shown.
    void Build(std::span<const Section> sections) {
        gallery_.reset();
        window_ = std::make_unique<NWindow>(nullptr, "gallery", "Style gallery", false);
        window_->SetCaptionType(NCaptionType::None);
        NControlState& state = window_->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = true;
        gallery_ = std::make_unique<StyleGallery>(*window_, sections);
        window_->ComputeMinimalSizes();
        window_->ShowWindow();
        Pump();
    }

    void Build(Section section) { Build(std::span<const Section>(&section, 1)); }

    NControl& Sample(Section section, const char* row, State state) const {
        NControl* sample = gallery_->Find(SampleName(section, row, state).c_str());
        if (sample == nullptr)
            throw std::runtime_error("no sample " + SampleName(section, row, state));
        return *sample;
    }

    NBitmap Image(const NControl& window) {
        Pump();
        return desktop_->GetWindowImage(window);
    }

    /// The window's image with the focused column put together from one image for each of its samples,
    /// each taken while that sample had the focus. The window gives its first focusable control the focus
    /// when shown, a sample of the normal column: a focused sample holds it for the first image.
    NBitmap ImageWithFocusColumn() {
        const std::vector<NControl*> focused = gallery_->FocusSamples();
        if (!focused.empty())
            focused.front()->SetFocus();
        NBitmap image = Image(*window_);
        for (NControl* sample : focused) {
            sample->SetFocus();
            PasteIn(image, CutOut(Image(*window_), *sample), *sample);
        }
        return image;
    }

    std::unique_ptr<StyleGallery> gallery_;
    std::vector<std::unique_ptr<NWindow>> windows_;
};

TEST_P(GalleryOnTheDesktop, EverySectionIsShownWholeAndSavedForLooking) {
    for (Section section : StyleGallery::kAllSections) {
        const std::string name = std::string("gallery-") + NameOf(GetParam()) + "-" +
                                 StyleGallery::kSectionNames[static_cast<int32_t>(section)];
        SCOPED_TRACE(name);
        Build(section);
        for (const char* row : StyleGallery::RowsOf(section))
            for (State state : StyleGallery::kStates) {
                const NControl& sample = Sample(section, row, state);
                EXPECT_TRUE(sample.IsShownOnScreen()) << SampleName(section, row, state);
                EXPECT_LE(sample.GetWindowX() + sample.GetWidth(), window_->GetWidth());
                EXPECT_LE(sample.GetWindowY() + sample.GetHeight(), window_->GetHeight());
            }
        SaveScreenshot(ImageWithFocusColumn(), name);
    }
}

/// Rows whose states must each look unlike the state beside it and unlike the normal look: every state
/// but those a row's control does not have (an edit shows no press; a control that takes no focus, as a
/// scroll bar, shows none).
struct StatefulRow {
    Section section;
    const char* row;
    bool showsPress = true;
};
constexpr StatefulRow kStatefulRows[] = {
    {Section::Buttons, "button"},      {Section::Buttons, "captionbutton"}, {Section::Buttons, "checkoff"},
    {Section::Buttons, "checkon"},     {Section::Buttons, "radiooff"},      {Section::Buttons, "radioon"},
    {Section::Buttons, "edit", false}, {Section::Values, "tracker"},        {Section::Values, "hscrollbar"},
    {Section::Values, "vscrollbar"},
};

TEST_P(GalleryOnTheDesktop, EveryStateLooksUnlikeItsNeighbours) {
    Build(StyleGallery::kAllSections);
    const NBitmap image = ImageWithFocusColumn();
    for (const StatefulRow& row : kStatefulRows) {
        std::vector<State> states;
        for (State state : StyleGallery::kStates)
            if ((state != State::Pressed || row.showsPress) &&
                (state != State::Focused || Sample(row.section, row.row, state).CanTakeFocus()))
                states.push_back(state);
        for (size_t index = 1; index < states.size(); ++index) {
            const auto look = [&](State state) { return CutOut(image, Sample(row.section, row.row, state)); };
            const char* name = StyleGallery::kStateNames[static_cast<int32_t>(states[index])];
            EXPECT_GT(CountDifferences(look(states[index]), look(states[index - 1])), 0)
                << row.row << ": " << name << " looks like "
                << StyleGallery::kStateNames[static_cast<int32_t>(states[index - 1])];
            EXPECT_GT(CountDifferences(look(states[index]), look(State::Normal)), 0)
                << row.row << ": " << name << " looks normal";
        }
    }
}

TEST_P(GalleryOnTheDesktop, TextIsReadableInEveryStateItShows) {
    Build(Section::Buttons);
    const NBitmap image = ImageWithFocusColumn();
    for (const char* row : {"button", "edit", "static"})
        for (State state : StyleGallery::kStates) {
            const NControl& sample = Sample(Section::Buttons, row, state);
            const NRect inner = sample.GetInnerRectangle();
            const NRect text{sample.GetWindowX() + inner.left, sample.GetWindowY() + inner.top,
                             sample.GetWindowX() + inner.right, sample.GetWindowY() + inner.bottom};
            // Switched buttons carry their text on the accent, which is no body surface.
            const double least = state == State::Disabled                                  ? 3.0
                                 : state == State::Pressed && std::string(row) == "button" ? 4.5
                                                                                           : 7.0;
            EXPECT_GE(InkContrast(image, text), least) << SampleName(Section::Buttons, row, state);
        }
}

// The mark of a check box or radio button stands out from its surface in every state, a disabled one as
// disabled text does, and grows with the size factor as its text does.
TEST_P(GalleryOnTheDesktop, MarksShowInEveryStateAndGrowWithTheSize) {
    Build(Section::Buttons);
    const NBitmap image = ImageWithFocusColumn();
    const int32_t column = Style().GetMetric(NStdMetric::CheckBoxIconSize);
    for (const char* row : {"checkoff", "checkon", "checkgrayed", "radiooff", "radioon", "radiograyed"})
        for (State state : StyleGallery::kStates) {
            const NControl& sample = Sample(Section::Buttons, row, state);
            const NRect mark{sample.GetWindowX(), sample.GetWindowY(), sample.GetWindowX() + column,
                             sample.GetWindowY() + sample.GetHeight() - 1};
            const std::string name = SampleName(Section::Buttons, row, state);
            EXPECT_GE(InkContrast(image, mark), 3.0) << name;
            // The mark's extent: the pixels unlike the column's surface (its top left pixel).
            const NColor surface = image.Row(mark.top)[mark.left];
            int32_t left = mark.right;
            int32_t right = mark.left;
            for (int32_t y = mark.top; y <= mark.bottom; ++y)
                for (int32_t x = mark.left; x <= mark.right; ++x)
                    if (ContrastRatio(image.Row(y)[x], surface) >= 1.5) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            EXPECT_GE(right - left + 1, Style().ConvertSizeX(13)) << name;
        }
}

// A disabled box or radio button is told from an enabled one by its mark alone: the disabled mark stands out
// from its surface plainly less than the enabled mark of the same value.
TEST_P(GalleryOnTheDesktop, DisabledMarksAreFainterThanEnabledOnes) {
    Build(Section::Buttons);
    const NBitmap image = ImageWithFocusColumn();
    const int32_t column = Style().GetMetric(NStdMetric::CheckBoxIconSize);
    const auto markContrast = [&](const char* row, State state) {
        const NControl& sample = Sample(Section::Buttons, row, state);
        return InkContrast(image, {sample.GetWindowX(), sample.GetWindowY(), sample.GetWindowX() + column,
                                   sample.GetWindowY() + sample.GetHeight() - 1});
    };
    for (const char* row : {"checkoff", "checkon", "checkgrayed", "radiooff", "radioon"}) {
        const double enabled = markContrast(row, State::Normal);
        const double disabled = markContrast(row, State::Disabled);
        EXPECT_GE(enabled, 1.25 * disabled)
            << row << ": " << disabled << ":1 disabled, " << enabled << ":1 enabled";
    }
}

// So too a list row's check box: in a disabled list it stands out from its row as disabled text does, and
// plainly less than in an enabled list.
TEST_P(GalleryOnTheDesktop, DisabledListRowMarksShowAndAreFainterThanEnabledOnes) {
    Build(Section::Items);
    const NBitmap image = Image(*window_);
    const int32_t rowHeight = Style().GetMetric(NStdMetric::DefaultListBoxItemHeight);
    // From the row's left edge past its check box, short of the text.
    const int32_t width = Style().ConvertSizeX(9) + Style().GetMetric(NStdMetric::ListBoxItemCheckBoxSize);
    const auto markContrast = [&](int32_t row, State state) {
        const NControl& list = Sample(Section::Items, "list", state);
        const NRect& client = list.GetClientRectangle();
        const int32_t left = list.GetWindowX() + client.left;
        const int32_t top = list.GetWindowY() + client.top + row * rowHeight;
        return InkContrast(image, {left, top, left + width - 1, top + rowHeight - 1});
    };
    struct Row {
        int32_t index;
        const char* name;
    };
    for (const Row& row : {Row{4, "ticked"}, Row{6, "empty"}}) {
        const double enabled = markContrast(row.index, State::Normal);
        const double disabled = markContrast(row.index, State::Disabled);
        EXPECT_GE(disabled, 3.0) << row.name;
        EXPECT_GE(enabled, 1.25 * disabled)
            << row.name << ": " << disabled << ":1 disabled, " << enabled << ":1 enabled";
    }
}

// A knob's position mark stands out from the face under it in every state, on the face's lighter top as on
// its darker bottom; a disabled knob's mark as a disabled box's does, plainly fainter than the enabled one.
TEST_P(GalleryOnTheDesktop, KnobMarksShowOnTheirFaceInEveryState) {
    Build(Section::Values);
    const NBitmap image = ImageWithFocusColumn();
    const NBitmap* disc = dynamic_cast<NTexturedStyle&>(Style()).GetElements().knob.image.FirstNormalBitmap();
    ASSERT_NE(disc, nullptr);
    // The mark at 0 sits low on the disc, at 0.5 at its top: where the two knobs differ in one half of the
    // disc, one shows its mark and the other the bare face under it.
    const auto markContrast = [&](State state) {
        const NBitmap low = CutOut(image, Sample(Section::Values, "knob0", state));
        const NBitmap high = CutOut(image, Sample(Section::Values, "knob50", state));
        const int32_t top = (low.Height() - disc->Height()) / 2;
        double lowMark = 1.0;
        double highMark = 1.0;
        for (int32_t y = top; y < top + disc->Height(); ++y)
            for (int32_t x = 0; x < disc->Width(); ++x) {
                const double ratio = ContrastRatio(low.Row(y)[x], high.Row(y)[x]);
                double& mark = 2 * (y - top) < disc->Height() ? highMark : lowMark;
                mark = std::max(mark, ratio);
            }
        return std::min(lowMark, highMark);
    };
    for (State state : StyleGallery::kStates)
        EXPECT_GE(markContrast(state), 3.0) << StyleGallery::kStateNames[static_cast<int32_t>(state)];
    const double enabled = markContrast(State::Normal);
    const double disabled = markContrast(State::Disabled);
    EXPECT_GE(enabled, 1.25 * disabled) << disabled << ":1 disabled, " << enabled << ":1 enabled";
}

TEST_P(GalleryOnTheDesktop, TheRedGreenAndBlueOfRichTextReadAsBodyText) {
    Build(Section::Buttons);
    const NBitmap image = Image(*window_);
    // The window's own surface, inside its border.
    const NColor surface = image.Row(image.Height() - 4)[image.Width() - 4];
    for (NStdColor color : {NStdColor::Red, NStdColor::Green, NStdColor::Blue}) {
        NColor shown = Style().GetColor(color, window_.get(), kDrawEnabled);
        shown.alpha = 255;
        EXPECT_GE(ContrastRatio(shown, surface), 7.0) << static_cast<int32_t>(color);
    }
}

// A help page's section banner: its title's colour reads as body text (7:1) on every row of its bar, the
// lighter middle of the bar's gradient too.
TEST_P(GalleryOnTheDesktop, HelpBannerTitlesReadAsBodyTextAlongTheWholeBar) {
    window_ = std::make_unique<NWindow>(nullptr, "help", "Help", false);
    window_->SetCaptionType(NCaptionType::None);
    window_->EditState().autoSaveState = false;
    auto& page = window_->AddChild<NStatic>("page", NString(), true);
    window_->SetLinkedControl(&page);
    NXMLItem item;
    item.SetAttribute(kHelpInfoKey, "<name>Gain</name> sets the level.");
    constexpr std::array<NUsageLine, 1> kLines{{{"<control>Drag</control> turns it."}}};
    NWriteUsageHelp(item, "Dial", "A dial sets a value.", kLines, false);
    page.SetContent(NMakeHelpPageContent(NBuildHelpPage(page, item)));
    window_->ShowWindow();
    Pump();
    window_->SetWindowRectangle({0, 0, Style().ConvertSizeX(500) - 1, Style().ConvertSizeY(200) - 1});
    const NBitmap image = Image(*window_);
    // The bar's rows: those whose colour a little way in differs from the page's, down to the first gap.
    const int32_t x = page.GetWindowX() + Style().ConvertSizeX(12);
    const NColor ground = image.ColorAt(x, page.GetWindowY() + page.GetHeight() - 2);
    int32_t top = -1;
    int32_t bottom = -1;
    for (int32_t y = page.GetWindowY(); y < page.GetWindowY() + page.GetHeight() && bottom < 0; ++y) {
        const bool onBar = ContrastRatio(image.ColorAt(x, y), ground) > 1.3;
        if (onBar && top < 0)
            top = y;
        else if (!onBar && top >= 0)
            bottom = y - 1;
    }
    ASSERT_GT(top, 0);
    ASSERT_GT(bottom, top + Style().ConvertSizeY(10));
    // The title's ink: the pixel most unlike the bar in the bar's middle row.
    const int32_t middle = (top + bottom) / 2;
    const NColor bar = image.ColorAt(x, middle);
    NColor ink = bar;
    for (int32_t at = x; at < page.GetWindowX() + page.GetWidth() - Style().ConvertSizeX(12); ++at)
        if (ContrastRatio(image.ColorAt(at, middle), bar) > ContrastRatio(ink, bar))
            ink = image.ColorAt(at, middle);
    for (int32_t y = top + 1; y < bottom; ++y)
        EXPECT_GE(ContrastRatio(ink, image.ColorAt(x, y)), 7.0) << y - top;
}

TEST_P(GalleryOnTheDesktop, NoControlPaintsOutsideItsRectangle) {
    Build(StyleGallery::kAllSections);
    constexpr int32_t kAround = 6;
    for (Section section : {Section::Buttons, Section::Values, Section::Items})
        for (const char* row : StyleGallery::RowsOf(section))
            for (State state : StyleGallery::kStates) {
                NControl& sample = Sample(section, row, state);
                NBitmap canvas(sample.GetWidth() + 2 * kAround, sample.GetHeight() + 2 * kAround);
                canvas.Fill(kMargin);
                {
                    NDrawerUsingStyle<NDrawerToNBitmap> bound(&sample, Style());
                    bound.SetTarget(&canvas);
                    NDrawer view(&bound, kAround, kAround);
                    sample.PaintBackground(view);
                    sample.Paint(view);
                }
                int32_t outside = 0;
                for (int32_t y = 0; y < canvas.Height(); ++y)
                    for (int32_t x = 0; x < canvas.Width(); ++x) {
                        const bool inside = x >= kAround && y >= kAround && x < kAround + sample.GetWidth() &&
                                            y < kAround + sample.GetHeight();
                        const NColor pixel = canvas.Row(y)[x];
                        outside += !inside && (pixel.red != kMargin.red || pixel.green != kMargin.green ||
                                               pixel.blue != kMargin.blue);
                    }
                EXPECT_EQ(outside, 0) << SampleName(section, row, state);
            }
}

TEST_P(GalleryOnTheDesktop, ATabSetOfThreeShortTabsShowsThemAll) {
    Build(Section::Items);
    for (State state : StyleGallery::kStates) {
        auto& tabs = dynamic_cast<NTabSet&>(Sample(Section::Items, "tabset", state));
        EXPECT_LE(tabs.GetTabRect(tabs.GetTabCount() - 1).right, tabs.GetTabArea().right)
            << SampleName(Section::Items, "tabset", state);
    }
}

TEST_P(GalleryOnTheDesktop, CaptionedWindowsOfEachTypeAreSavedForLooking) {
    constexpr NCaptionType kTypes[] = {NCaptionType::None, NCaptionType::Small, NCaptionType::Normal,
                                       NCaptionType::Large};
    int32_t left = 0;
    int32_t lastTop = -1;
    std::vector<NBitmap> images;
    for (NCaptionType type : kTypes) {
        windows_.push_back(StyleGallery::MakeCaptionedWindow(type, "captioned"));
        NWindow& window = *windows_.back();
        window.ComputeMinimalSizes();
        window.SetWindowRectangle(
            {left, 0, left + Style().ConvertSizeX(260) - 1, Style().ConvertSizeY(110) - 1});
        window.ShowWindow();
        Pump();
        // The content moves down as the caption grows.
        const NControl& inside = *StyleGallery::Find(window, "inside");
        EXPECT_GT(inside.GetWindowY(), lastTop);
        lastTop = inside.GetWindowY();
        // Each of the five window buttons is a caption button, narrower than a push button and as high as
        // the band at most.
        if (type != NCaptionType::None) {
            NControl& panel = *StyleGallery::Find(window, "CaptionPanel");
            int32_t shown = 0;
            for (NControl* button : panel.GetChildren()) {
                if (!button->GetState().visible)
                    continue;
                ++shown;
                EXPECT_EQ(button->GetControlType(), NControlType::CaptionButton);
                EXPECT_LT(button->GetWidth(), Style().ConvertSizeX(60));
                EXPECT_LE(button->GetHeight(), panel.GetHeight());
            }
            EXPECT_EQ(shown, 5);
            // The band is as high as the panel over it at every size: its last row, left of the centred
            // title, is still the band's colour.
            const NBitmap image = Image(window);
            const int32_t x = panel.GetWindowX() + 3;
            EXPECT_EQ(image.ColorAt(x, panel.GetWindowY() + panel.GetHeight() - 1),
                      image.ColorAt(x, panel.GetWindowY() + 2));
        }
        images.push_back(Image(window));
        left += window.GetWidth() + 8;
    }
    int32_t height = 0;
    for (const NBitmap& image : images)
        height = std::max(height, image.Height());
    NBitmap sheet(left, height);
    sheet.Fill(NColor{128, 128, 128, 255});
    int32_t at = 0;
    for (const NBitmap& image : images) {
        for (int32_t y = 0; y < image.Height(); ++y)
            for (int32_t x = 0; x < image.Width(); ++x)
                sheet.Row(y)[at + x] = image.Row(y)[x];
        at += image.Width() + 8;
    }
    SaveScreenshot(sheet, std::string("windows-") + NameOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(BuiltInStyles, GalleryOnTheDesktop, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
