/*
 * Checks how a base style turns a loaded pack into sizes, colours, inversion and client
 * rectangles, and how its settings and resources are stored again. A probe gives the tests access
 * to the style's tables, so most of them write a few table values and ask for the result. Loading
 * a pack or settings only hands over the data; `Read` is what brings it into the tables, so a test
 * that needs read values loads first and reads second. The tests without the fixture start from a
 * bare probe and show what works before any reading.
 */
#include "StylePack.h"
#include "StyleProbes.h"

#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Probe = BaseStyleProbe;

/// A base style read from the smallest complete pack, and controls to ask it about.
class BaseStyleControls : public NGuiFixture {
protected:
    BaseStyleControls() {
        StylePack().LoadInto(style_);
        // `Read` needs the pack from the line before. Values a test writes into the tables have to
        // come after it, which is why the tests edit them in their own bodies.
        style_.Read();
    }

    // The control becomes a child of `window_`, so a test holds only a reference. The window is
    // not shown here; a test that needs visible rectangles calls `Show` itself.
    NControl& MakeControl(NControlType kind, int32_t width = 100, int32_t height = 60) {
        NControl& control = window_.AddChild<NControl>("probe");
        control.SetControlType(kind);
        control.SetSize(width, height);
        return control;
    }

    Probe style_;
    NWindow& window_ = MakeWindow();
};

TEST(BaseStyleSizes, ConvertSizeTruncatesTowardZero) {
    Probe style;
    style.EditTables().resizeX = 1.25;
    style.EditTables().resizeY = 1.5;
    // 15 x 1.25 = 18.75 gives 18. The negative cases tell truncation from rounding down: -3 x 1.5
    // = -4.5 must give -4, where rounding down would give -5.
    EXPECT_EQ(style.ConvertSizeX(15), 18);
    EXPECT_EQ(style.ConvertSizeY(-3), -4);
    EXPECT_EQ(style.ConvertSizeX(-15), -18);
}

TEST(BaseStyleSizes, DrawStateFactorsMultiplyAndAlphaIsClampedAndTruncated) {
    Probe style;
    auto& tables = style.EditTables();
    tables.disabledAlpha = 0.5F;
    tables.focusedAlpha = 0.8F;
    tables.highlightedAlpha = 3.0F;
    tables.clickedAlpha = -1.0F;
    EXPECT_EQ(style.GetDrawStateFactor(0), 0.5F);
    // 1.0 x 0.8 x 3.0 = 2.4: the disabled factor stays out because the enabled bit is set, and the
    // product may exceed 1. The comparison allows for float rounding, which the single factor
    // above does not need.
    EXPECT_FLOAT_EQ(style.GetDrawStateFactor(kDrawEnabled | kDrawFocused | kDrawHovered), 2.4F);
    // The four cases in turn: 127.5 loses its fraction, 480 stops at 255, -200 stops at 0, and a
    // factor that is not a number has to give 0.
    EXPECT_EQ(Probe::ScaleAlpha(255, 0.5F), 127);
    EXPECT_EQ(Probe::ScaleAlpha(200, 2.4F), 255);
    EXPECT_EQ(Probe::ScaleAlpha(200, -1.0F), 0);
    EXPECT_EQ(Probe::ScaleAlpha(200, std::nanf("")), 0);
}

TEST_F(BaseStyleControls, ColoursFollowTheDrawStateAndTheInversion) {
    auto& tables = style_.EditTables();
    // White text has the full brightness of 255, which the expected reds below are worked out
    // from.
    tables.colors[static_cast<size_t>(NStdColor::Text)] = NColorFromValue(0xFFFFFFFF);
    tables.colors[static_cast<size_t>(NStdColor::Red)] = NColorFromValue(0xFFFF0000);
    tables.colors[static_cast<size_t>(NStdColor::Shape)] = NColorFromValue(0xFF204060);
    tables.disabledAlpha = 0.5F;
    NControl& control = MakeControl(NControlType::Static);

    EXPECT_EQ(style_.GetColor(NStdColor::Shape, nullptr, 0), NColorFromValue(0xFF204060))
        << "without a control the table colour, unscaled";
    // Draw state 0 lacks the enabled bit, so the disabled factor applies: 255 x 0.5 = 127.5, cut
    // to 127.
    EXPECT_EQ(style_.GetColor(NStdColor::Shape, &control, 0).alpha, 127);
    // Red keeps its hue and takes a third of the text's brightness: 2 x 255 / 3 + 255 / 3 = 255.
    EXPECT_EQ(style_.GetColor(NStdColor::Red, &control, kDrawEnabled), NColorFromValue(0xFFFF0000));

    control.EditState().colorInversion = true;
    // Inverted, the text counts as black: value 2 x 255 / 3 = 170.
    EXPECT_EQ(style_.GetColor(NStdColor::Red, &control, kDrawEnabled), NColorFromValue(0xFFAA0000));
    const NColor shape = style_.GetColor(NStdColor::Shape, &control, kDrawEnabled);
    // The HSV value is the largest channel, here 0x60 = 96, so inversion turns it into 255 - 96 =
    // 159.
    EXPECT_EQ(NColorToHSV(shape).value, 255 - 0x60);
    // Set by hand here; in use this flag comes from `UpdateControl`, as the next test shows.
    control.EditState().styleInverted = true; // two inversions cancel
    EXPECT_EQ(style_.GetColor(NStdColor::Shape, &control, kDrawEnabled), NColorFromValue(0xFF204060));
}

// An `invert` of 1 or 0 is an answer, and -1 passes the question on to the parent's kind.
TEST_F(BaseStyleControls, TheNearestKindThatDecidesSetsTheInversion) {
    auto& rendering = style_.EditTables().contentRendering;
    NControl& panel = MakeControl(NControlType::Panel);
    NControl& inner = panel.AddChild<NControl>("inner");
    inner.SetControlType(NControlType::Static);
    NControl& edit = panel.AddChild<NControl>("edit");
    edit.SetControlType(NControlType::Edit);
    rendering[static_cast<size_t>(NControlType::Edit)].invert = 0;

    // `inner` has no answer of its own and takes the 1 from its panel, while `edit` stops at its
    // own 0 and never gets that far.
    rendering[static_cast<size_t>(NControlType::Panel)].invert = 1;
    style_.UpdateControl(inner);
    style_.UpdateControl(edit);
    EXPECT_TRUE(inner.GetState().styleInverted);
    EXPECT_FALSE(edit.GetState().styleInverted) << "its own kind answers first";

    rendering[static_cast<size_t>(NControlType::Panel)].invert = -1;
    // The outcome is stored in the control's state, so a change in the tables shows only after
    // another update.
    style_.UpdateControl(inner);
    EXPECT_FALSE(inner.GetState().styleInverted) << "no ancestor answers";
}

// The client rectangle uses border 0 and the content rectangle border 1. The panel is measured
// without a caption, then with one, then with a plain frame, so each part builds on the state the
// previous one left.
TEST_F(BaseStyleControls, RectanglesAndSizesTakeTheFrameAndTheCaption) {
    constexpr int32_t b0 = Probe::kBorder0;
    constexpr int32_t b1 = Probe::kBorder1;
    constexpr int32_t caption = Probe::kCaptionHeight + Probe::kTopBorder;
    style_.EditTables().metrics[static_cast<size_t>(NStdMetric::WindowBorderSizeX)] = 1;
    style_.EditTables().metrics[static_cast<size_t>(NStdMetric::WindowBorderSizeY)] = 2;
    style_.EditTables().minimalSizes[static_cast<size_t>(NControlType::Panel)] = {40, 30};
    style_.EditTables().defaultSizes[static_cast<size_t>(NControlType::Panel)] = {20, 50};
    NControl& panel = MakeControl(NControlType::Panel, 100, 60);

    NRect client;
    NRect content;
    style_.ComputeClientRectangles(panel, client, content);
    // The edges are inclusive: a panel 100 wide ends at column 99, less the border.
    EXPECT_EQ(client, (NRect{b0, b0, 99 - b0, 59 - b0}));
    EXPECT_EQ(content, (NRect{b1, b1, 99 - b1, 59 - b1}));
    int32_t width = 0;
    int32_t height = 0;
    style_.ClientToOuterSize(panel, 10, 10, width, height);
    EXPECT_EQ(width, 10 + 2 * b0);
    EXPECT_EQ(height, 10 + 2 * b0);
    style_.GetMinimalClientSize(panel, width, height);
    // The table holds outer sizes, so the frame is taken off twice to get the client's minimum.
    EXPECT_EQ(width, 40 - 2 * b0);
    EXPECT_EQ(height, 30 - 2 * b0);
    style_.GetDefaultSize(panel, width, height);
    // The limit works on each axis alone: default 20 x 50 with minimum 40 x 30 gives 40 x 50.
    EXPECT_EQ(width, 40) << "never below the minimal size";
    EXPECT_EQ(height, 50);
    style_.GetCollapsedSize(panel, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 2 * b1);
    // Without a caption, the top strip as high as border 1 still counts as the caption.
    EXPECT_TRUE(style_.IsInCaption(panel, 50, b1 - 1));
    EXPECT_FALSE(style_.IsInCaption(panel, 50, b1));
    EXPECT_EQ(style_.AddBorders(panel, true, 10), 10 + 2 * b0);
    EXPECT_EQ(style_.RemoveBorders(panel, false, 10), 10 - 2 * b0);

    panel.SetCaption("Title", NCaptionType::Small);
    style_.ComputeClientRectangles(panel, client, content);
    // The caption takes the place of the top border instead of adding to it, so both rectangles
    // start at the same row.
    EXPECT_EQ(client, (NRect{b0, caption, 99 - b0, 59 - b0}));
    EXPECT_EQ(content, (NRect{b1, caption, 99 - b1, 59 - b1}));
    style_.ClientToOuterSize(panel, 10, 10, width, height);
    // Only the bottom border is added, since the caption already stands for the top one.
    EXPECT_EQ(height, 10 + caption + b0);
    style_.GetCollapsedSize(panel, width, height);
    EXPECT_EQ(height, caption);
    EXPECT_TRUE(style_.IsInCaption(panel, 0, caption - 1)) << "the band with its top border";
    EXPECT_FALSE(style_.IsInCaption(panel, 0, caption));

    panel.EditState().plainFrame = true; // the window border metrics, and the caption without its top border
    style_.ComputeClientRectangles(panel, client, content);
    // With the metrics 1 and 2 set above, the right edge is 99 - 1 = 98 and the bottom 59 - 2 =
    // 57. Content equals client because a plain frame has no second border.
    EXPECT_EQ(client, (NRect{1, Probe::kCaptionHeight, 98, 57}));
    EXPECT_EQ(content, client);

    NControl& far = MakeControl(static_cast<NControlType>(30));
    style_.GetMinimalClientSize(far, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(BaseStyleControls, ContainsPointIsTheVisibleRectangleWithItsEdges) {
    NControl& control = MakeControl(NControlType::Control, 30, 20);
    Show(window_);
    const NRect visible = control.GetVisibleRectangle();
    // Guards the checks below: in an empty rectangle the corner points would say nothing about
    // whether edges are included.
    ASSERT_LE(visible.left, visible.right);
    EXPECT_TRUE(style_.ContainsPoint(control, visible.left, visible.top));
    EXPECT_TRUE(style_.ContainsPoint(control, visible.right, visible.bottom));
    EXPECT_FALSE(style_.ContainsPoint(control, visible.right + 1, visible.top));
    EXPECT_FALSE(style_.ContainsPoint(control, visible.left, visible.top - 1));
}

TEST(BaseStyleSettings, SettingsCarryColoursAndFactorsIntoTheNextReading) {
    Probe style;
    NXMLItem settings("StyleConfiguration");
    // Settings belong to a pack, so both directions have to throw while none is loaded.
    EXPECT_THROW(style.LoadSettings(settings), NException);
    EXPECT_THROW(style.StoreSettings(settings), NException);

    StylePack pack;
    pack.Root().SetAttribute("maincolor1", "00FF00");
    pack.LoadInto(style);
    // The text carries alpha last and the colour value carries it first: "0000FF80" is read as
    // 0x800000FF. Six digits, as in "00FF00", mean opaque.
    settings.SetAttribute("maincolor2", "0000FF80");
    settings.SetAttribute("ResizeX", "1.5");
    style.LoadSettings(settings);
    EXPECT_EQ(style.GetMainColor(2), NColor{}) << "nothing changes before the next reading";
    style.Read();
    EXPECT_EQ(style.GetMainColor(1), NColorFromValue(0xFF00FF00));
    EXPECT_EQ(style.GetMainColor(2), NColorFromValue(0x800000FF));
    EXPECT_EQ(style.GetResizeX(), 1.5);

    NXMLItem stored("StyleConfiguration");
    // Attributes given by the pack or the settings come back in the form they were written; absent
    // ones are filled from the current values, which is why an opaque white has eight digits here.
    style.StoreSettings(stored);
    EXPECT_EQ(Utf8(stored.GetAttributeOr("maincolor0", "?")), "FFFFFFFF")
        << "the current colour where absent";
    EXPECT_EQ(Utf8(stored.GetAttributeOr("maincolor1", "?")), "00FF00");
    EXPECT_EQ(Utf8(stored.GetAttributeOr("maincolor2", "?")), "0000FF80");
    EXPECT_EQ(Utf8(stored.GetAttributeOr("ResizeX", "?")), "1.5");
    EXPECT_EQ(Utf8(stored.GetAttributeOr("ResizeY", "?")), "1");
}

TEST(BaseStyleSettings, APackThatFailsToLoadLeavesTheCurrentOne) {
    Probe style;
    StylePack pack;
    pack.Add("marker", "x");
    pack.LoadInto(style);
    NMemoryStream damaged;
    // Twenty bytes are too few for a whole pack, so loading fails partway.
    const std::string bytes = pack.Bytes().substr(0, 20);
    damaged.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end; without the seek the load would fail for lack of
    // data and not because of the damage.
    damaged.Seek(0, NSeekOrigin::Start);
    EXPECT_THROW(style.LoadResources(damaged), NException);
    // The old pack may be replaced only once the new one has been read completely.
    EXPECT_TRUE(style.GetResources().HasResource("marker"));

    NMemoryStream stored;
    // Storing after the failed load shows that the kept pack is still whole, not merely that its
    // marker can be found. The copy is never read, so its resources and index must be available
    // from loading alone.
    style.StoreResources(stored);
    stored.Seek(0, NSeekOrigin::Start);
    Probe copy;
    copy.LoadResources(stored);
    EXPECT_TRUE(copy.GetResources().HasResource("marker"));
    EXPECT_EQ(Utf8(copy.GetResources().GetIndex().GetRequiredAttribute("iconcolor")), "102030");
}

} // namespace
