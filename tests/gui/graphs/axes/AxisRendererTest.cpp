#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "support/NTestStyle.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LabelsOf(const NAxisRendererList& renderer) {
    std::vector<std::string> labels;
    for (const NAxisMark& mark : renderer.GetMarks())
        labels.push_back(Utf8(mark.label->GetText()));
    return labels;
}

std::vector<double> PositionsOf(const NAxisRendererList& renderer) {
    std::vector<double> positions;
    for (const NAxisMark& mark : renderer.GetMarks())
        positions.push_back(mark.position);
    return positions;
}

std::vector<std::string> KeptLabels(const NAxisMarks& marks) {
    std::vector<std::string> labels;
    for (const NAxisMark* mark : marks.labels)
        labels.push_back(Utf8(mark->label->GetText()));
    return labels;
}

void ExpectPositions(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t index = 0; index < actual.size(); ++index)
        EXPECT_NEAR(actual[index], expected[index], 1e-12) << "mark " << index;
}

/// Measures labels with the test style's cell font, without a window.
class AxisLayout : public testing::Test {
protected:
    AxisLayout() : bitmap_(8, 8), drawer_(nullptr, style_) { drawer_.SetTarget(&bitmap_); }

    /// The extent of a label along a horizontal (vertical) axis.
    int32_t WidthOf(const char* text) { return SizeOf(text).width; }
    int32_t HeightOf(const char* text) { return SizeOf(text).height; }
    NSize SizeOf(const char* text) {
        NSize size;
        NMakeTextContent(text, NAxisRendererList::kLabelTextFormat)
            ->GetSize(drawer_, size.width, size.height);
        return size;
    }

    NAxisMarks Layout(NAxisRenderer& renderer, const NRect& band, NAxisDirection direction,
                      double viewStart = 0.0, double viewEnd = 1.0, int32_t gap = 10) {
        NAxisMarks marks;
        renderer.Layout(drawer_, band, direction, marks, NAxisLayoutParameters{gap}, viewStart, viewEnd);
        return marks;
    }

    NTestStyle style_;
    NBitmap bitmap_;
    NDrawerUsingStyle<NDrawerToNBitmap> drawer_;
};

} // namespace

TEST(AxisBuilders, DecibelsStandAtTheirLevelsAlignedToTheStepWhenTheRangeHoldsZero) {
    // The ends are rounded half up to whole dB; every label stands at its own level, and one that the
    // rounding put outside the range is left out (a Range of 23.7 dB has no "24 dB" at its edge, 6.4 dB
    // none at the top, 0.3 dB its "0 dB" in the middle).
    struct Case {
        double min, max;
        int32_t step;
        bool withUnit;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {-24,
         24,
         6,
         true,
         {"-24 dB", "-18 dB", "-12 dB", "-6 dB", "0 dB", "6 dB", "12 dB", "18 dB", "24 dB"}},
        {-25, 30, 6, false, {"-24", "-18", "-12", "-6", "0", "6", "12", "18", "24", "30"}},
        {5, 30, 6, false, {"5", "11", "17", "23", "29"}},
        // Half up: -24.5 becomes -24, 11.5 becomes 12, which lies above the range.
        {-24.5, 11.5, 12, false, {"-24", "-12", "0"}},
        {-3.2, -0.4, 1, false, {"-3", "-2", "-1"}},
        {-23.7, 23.7, 6, false, {"-18", "-12", "-6", "0", "6", "12", "18"}},
        {-6.4, 6.4, 6, false, {"-6", "0", "6"}},
        {-0.3, 0.3, 6, false, {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " step " << c.step);
        const NAxisRendererVolumedBValues renderer(c.min, c.max, c.step, c.withUnit);
        EXPECT_EQ(LabelsOf(renderer), c.labels);
        ASSERT_EQ(renderer.GetMarks().size(), c.labels.size());
        EXPECT_FALSE(renderer.HasMinor());
        const std::vector<double> positions = PositionsOf(renderer);
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_NEAR(positions[i], (std::stod(c.labels[i]) - c.min) / (c.max - c.min), 1e-12) << i;
    }
}

TEST(AxisBuilders, RebuildingReplacesTheMarks) {
    NAxisRendererVolumedBValues renderer(-24, 24, 6, true);
    renderer.Build(-12, 12, 6, true);
    EXPECT_EQ(LabelsOf(renderer), (std::vector<std::string>{"-12 dB", "-6 dB", "0 dB", "6 dB", "12 dB"}));
    ExpectPositions(PositionsOf(renderer), {0.0, 0.25, 0.5, 0.75, 1.0});
    NAxisRendererPercents percents(0, 100, 50);
    percents.Build(-100, 100, 100);
    EXPECT_EQ(LabelsOf(percents), (std::vector<std::string>{"-100%", "0%", "100%"}));
}

TEST(AxisBuilders, PercentsAndIntegersStepLinearlyFromTheMinimum) {
    const NAxisRendererPercents percents(0, 100, 10);
    EXPECT_EQ(LabelsOf(percents), (std::vector<std::string>{"0%", "10%", "20%", "30%", "40%", "50%", "60%",
                                                            "70%", "80%", "90%", "100%"}));
    ExpectPositions(PositionsOf(percents), {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0});

    // The step need not divide the range: the last label falls short of the end.
    const NAxisRendererIntegers integers(-3, 4, 3);
    EXPECT_EQ(LabelsOf(integers), (std::vector<std::string>{"-3", "0", "3"}));
    ExpectPositions(PositionsOf(integers), {0.0, 3.0 / 7.0, 6.0 / 7.0});
}

TEST(AxisBuilders, FrequencyTableWithItsLinearSubdivisions) {
    const double la = std::log10(20.0);
    const double lb = std::log10(20000.0);
    const NAxisRendererFrequencyLog renderer(la, lb);
    EXPECT_TRUE(renderer.HasMinor());
    EXPECT_EQ(LabelsOf(renderer),
              (std::vector<std::string>{"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"}));
    const auto at = [&](double hertz) { return (std::log10(hertz) - la) / (lb - la); };
    const std::vector<double> expected[] = {
        {at(30), at(40)},
        {at(60), at(70), at(80), at(90)},
        {},
        {at(300), at(400)},
        {at(600), at(700), at(800), at(900)},
        {},
        {at(3000), at(4000)},
        {at(6000), at(7000), at(8000), at(9000)},
        {},
        {},
    };
    const double hertz[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    for (size_t index = 0; index < renderer.GetMarks().size(); ++index) {
        SCOPED_TRACE(index);
        const NAxisMark& mark = renderer.GetMarks()[index];
        EXPECT_NEAR(mark.position, at(hertz[index]), 1e-12);
        ExpectPositions(mark.minorPositions, expected[index]);
    }
    EXPECT_NEAR(renderer.GetMarks().back().position, 1.0, 1e-12);

    // Only the entries inside the range, each with its own subdivisions.
    const NAxisRendererFrequencyLog part(std::log10(45.0), std::log10(1500.0));
    EXPECT_EQ(LabelsOf(part), (std::vector<std::string>{"50", "100", "200", "500", "1k"}));
    EXPECT_EQ(part.GetMarks().front().minorPositions.size(), 4U);
    EXPECT_TRUE(part.GetMarks().back().minorPositions.empty());
}

TEST(AxisBuilders, EmptyReversedOrUnsteppedRangesMakeNoMarks) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t small = std::numeric_limits<int32_t>::min();
    struct IntCase {
        int32_t min, max, step;
    };
    for (const IntCase c : {IntCase{0, 0, 10}, IntCase{100, 0, 10}, IntCase{0, 100, 0}, IntCase{0, 100, -5},
                            IntCase{small, big, 1}, IntCase{small, big, big}}) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " step " << c.step);
        // The last two are not empty: the first asks for four billion marks, the second makes three.
        const bool some = c.step == big;
        EXPECT_EQ(NAxisRendererPercents(c.min, c.max, c.step).GetMarks().empty(), !some);
        EXPECT_EQ(NAxisRendererIntegers(c.min, c.max, c.step).GetMarks().empty(), !some);
    }
    struct DoubleCase {
        double min, max;
        int32_t step;
    };
    for (const DoubleCase c : {DoubleCase{6, 6, 6}, DoubleCase{24, -24, 6}, DoubleCase{-24, 24, 0},
                               DoubleCase{-24, 24, -6}, DoubleCase{nan, 24, 6}, DoubleCase{-24, inf, 6},
                               DoubleCase{-1e300, 1e300, 6}, DoubleCase{-1e9, 1e9, 1}}) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " step " << c.step);
        EXPECT_TRUE(NAxisRendererVolumedBValues(c.min, c.max, c.step, true).GetMarks().empty());
    }
    for (const auto& [la, lb] : {std::pair{3.0, 3.0}, std::pair{4.0, 1.0}, std::pair{nan, 4.0}}) {
        EXPECT_TRUE(NAxisRendererFrequencyLog(la, lb).GetMarks().empty());
    }
    // A renderer without marks lays out nothing and leaves the output as it was.
    NTestStyle style;
    NDrawerUsingStyle<NDrawerToNBitmap> drawer(nullptr, style);
    NAxisMarks marks;
    marks.hasMinor = true;
    NAxisRendererIntegers(5, 5, 1).Layout(drawer, {0, 0, 99, 9}, NAxisDirection::Horizontal, marks, {}, 0, 1);
    EXPECT_TRUE(marks.labels.empty());
    EXPECT_TRUE(marks.hasMinor);
}

TEST_F(AxisLayout, EndLabelsAlignInwardsAndTakeTheBandAcrossTheAxis) {
    NAxisRendererVolumedBValues renderer(-24, 24, 6, true);
    const NRect band{10, 50, 809, 66};
    NAxisMarks marks = Layout(renderer, band, NAxisDirection::Horizontal);
    ASSERT_EQ(marks.labels.size(), 9U);
    EXPECT_FALSE(marks.hasMinor);
    EXPECT_TRUE(marks.minorMarks.empty());
    const NAxisMark& first = *marks.labels.front();
    const NAxisMark& last = *marks.labels.back();
    EXPECT_EQ(first.labelRect, (NRect{10, 50, 10 + WidthOf("-24 dB") - 1, 66}));
    EXPECT_EQ(last.labelRect, (NRect{809 - WidthOf("24 dB") + 1, 50, 809, 66}));
    // The middle label is centred on its truncated pixel.
    const NAxisMark& zero = *marks.labels[4];
    EXPECT_EQ(zero.position, 0.5);
    EXPECT_DOUBLE_EQ(zero.pixelPosition, 409.5);
    EXPECT_EQ(zero.labelRect.left, 409 - WidthOf("0 dB") / 2);
    EXPECT_EQ(zero.labelRect.right - zero.labelRect.left + 1, WidthOf("0 dB"));
    EXPECT_EQ(zero.labelExtent, WidthOf("0 dB"));
    for (size_t index = 1; index < marks.labels.size(); ++index)
        EXPECT_LT(marks.labels[index - 1]->labelRect.right, marks.labels[index]->labelRect.left);

    // On a vertical band, measured upwards from the band's bottom: 0 % at the bottom, 100 % at the top.
    NAxisRendererPercents percents(0, 100, 50);
    const NRect side{0, 20, 40, 219};
    marks = Layout(percents, side, NAxisDirection::Vertical);
    ASSERT_EQ(KeptLabels(marks), (std::vector<std::string>{"0%", "50%", "100%"}));
    const int32_t h = HeightOf("0%");
    EXPECT_EQ(marks.labels[0]->labelRect, (NRect{0, 219 - h + 1, 40, 219}));
    EXPECT_DOUBLE_EQ(marks.labels[0]->pixelPosition, 219.0);
    EXPECT_EQ(marks.labels[2]->labelRect, (NRect{0, 219 - 199, 40, 219 - 199 + h - 1}));
    EXPECT_DOUBLE_EQ(marks.labels[1]->pixelPosition, 219 - 99.5);
    EXPECT_EQ(marks.labels[1]->labelRect.top, 219 - (99 - h / 2 + h - 1));
}

TEST_F(AxisLayout, EndLabelsStandCentredOnTheirMarksAsFarAsTheRoomPastTheBandAllows) {
    // -24 .. 24 dB every 6 dB where each step leaves room for a label and the gap, but not beside an end
    // label pushed wholly inside the band: the curve editor's level axis at size 1 (301 pixels, labels
    // 20 pixels tall), here for the test font. Only end labels that stand on their marks leave room for the
    // labels at 18 and -18 dB.
    NAxisRendererVolumedBValues renderer(-24, 24, 6, true);
    const int32_t h = HeightOf("24 dB");
    const int32_t extent = 8 * (h + 11);
    const NRect side{0, 100, 40, 100 + extent};
    struct Case {
        int32_t room;
        size_t kept;
    };
    for (const Case c : {Case{0, 7}, Case{2, 7}, Case{h, 9}}) {
        SCOPED_TRACE(c.room);
        NAxisMarks marks;
        NAxisLayoutParameters parameters{10};
        parameters.startRoom = c.room;
        parameters.endRoom = c.room;
        renderer.Layout(drawer_, side, NAxisDirection::Vertical, marks, parameters, 0, 1);
        EXPECT_EQ(marks.labels.size(), c.kept);
        ASSERT_GE(marks.labels.size(), 2U);
        const NRect& top = marks.labels.back()->labelRect;
        const NRect& bottom = marks.labels.front()->labelRect;
        EXPECT_EQ(top.bottom - top.top + 1, h);
        if (c.room >= h / 2) {
            // Centred on the band's top and bottom.
            EXPECT_LE(std::abs((top.top + top.bottom) / 2 - side.top), 1);
            EXPECT_LE(std::abs((bottom.top + bottom.bottom) / 2 - side.bottom), 1);
        } else {
            // As far out as the room goes.
            EXPECT_EQ(top.top, side.top - c.room);
            EXPECT_EQ(bottom.bottom, side.bottom + c.room);
        }
    }

    // A view zoomed away from an end leaves that end's label at its mark, beyond the band.
    NAxisMarks zoomed;
    NAxisLayoutParameters parameters{10};
    parameters.endRoom = 40;
    renderer.Layout(drawer_, side, NAxisDirection::Vertical, zoomed, parameters, 0.0, 0.5);
    ASSERT_FALSE(zoomed.labels.empty());
    EXPECT_LT(zoomed.labels.back()->labelRect.bottom, side.top - extent / 2);
}

TEST_F(AxisLayout, CollisionsGiveWayToTheRightAndToTheFirstLabel) {
    // Three-character labels; the gap decides which ones fit between the kept ones.
    const int32_t w = WidthOf("aaa");
    NAxisRendererList renderer;
    for (const double position : {0.0, 0.05, 0.3, 0.35, 0.6, 0.97, 1.0})
        renderer.AddMark(position, NMakeTextContent("aaa", NAxisRendererList::kLabelTextFormat));
    const int32_t right = 199;
    const int32_t gap = 4;
    ASSERT_LT(w + gap, 40) << "the test assumes labels narrower than a fifth of the band";
    NAxisMarks marks = Layout(renderer, {0, 0, right, 9}, NAxisDirection::Horizontal, 0, 1, gap);
    std::vector<double> kept;
    for (const NAxisMark* mark : marks.labels)
        kept.push_back(mark->position);
    // 0.97 collides with the right end, 0.3 is dropped against 0.35 (kept first, from the right), and 0.05
    // against the left end.
    EXPECT_EQ(kept, (std::vector<double>{0.0, 0.35, 0.6, 1.0}));
    // A plain list supplies no minor marks, dropped labels or not.
    EXPECT_TRUE(marks.minorMarks.empty());

    // Narrower still, only the ends remain; a single mark at the end is right-aligned.
    marks = Layout(renderer, {0, 0, 2 * w, 9}, NAxisDirection::Horizontal, 0, 1, gap);
    EXPECT_EQ(marks.labels.size(), 2U);
    NAxisRendererList single;
    single.AddMark(1.0, NMakeTextContent("aaa", NAxisRendererList::kLabelTextFormat));
    marks = Layout(single, {0, 0, 99, 9}, NAxisDirection::Horizontal);
    ASSERT_EQ(marks.labels.size(), 1U);
    EXPECT_EQ(marks.labels[0]->labelRect.right, 99);
}

TEST_F(AxisLayout, CrowdedFrequencyAxisGridsTheDroppedLabelsInsteadOfItsSubdivisions) {
    NAxisRendererFrequencyLog renderer(std::log10(20.0), std::log10(20000.0));
    NAxisMarks wide = Layout(renderer, {0, 0, 1999, 16}, NAxisDirection::Horizontal);
    EXPECT_EQ(wide.labels.size(), 10U);
    EXPECT_TRUE(wide.hasMinor);
    ASSERT_EQ(wide.minorMarks.size(), 18U);
    const double p30 = renderer.GetMarks()[0].minorPositions[0];
    EXPECT_EQ(wide.minorMarks[0].position, p30);
    EXPECT_DOUBLE_EQ(wide.minorMarks[0].pixelPosition, 1999 * p30);

    NAxisMarks narrow = Layout(renderer, {0, 0, 149, 16}, NAxisDirection::Horizontal);
    std::vector<std::string> kept = KeptLabels(narrow);
    ASSERT_GE(kept.size(), 2U);
    ASSERT_LT(kept.size(), 10U);
    EXPECT_EQ(kept.front(), "20");
    EXPECT_EQ(kept.back(), "20k");
    // Exactly the dropped labels' positions, from the right.
    std::vector<double> dropped;
    for (auto mark = renderer.GetMarks().rbegin(); mark != renderer.GetMarks().rend(); ++mark) {
        bool isKept = false;
        for (const NAxisMark* label : narrow.labels)
            isKept = isKept || label == &*mark;
        if (!isKept)
            dropped.push_back(mark->position);
    }
    ASSERT_EQ(narrow.minorMarks.size(), dropped.size());
    for (size_t index = 0; index < dropped.size(); ++index) {
        EXPECT_EQ(narrow.minorMarks[index].position, dropped[index]);
        EXPECT_DOUBLE_EQ(narrow.minorMarks[index].pixelPosition, 149 * dropped[index]);
    }

    // On a vertical band the grid is measured from the bottom too.
    NAxisMarks side = Layout(renderer, {0, 10, 40, 109}, NAxisDirection::Vertical);
    ASSERT_FALSE(side.minorMarks.empty());
    const NAxisMinorMark& grid = side.minorMarks.front();
    EXPECT_DOUBLE_EQ(grid.pixelPosition, 109 - 99 * grid.position);
}

TEST_F(AxisLayout, ZoomedViewMapsMarksAndDropsOnlyVisibleLabelsIntoTheGrid) {
    NAxisRendererFrequencyLog renderer(std::log10(20.0), std::log10(20000.0));
    const std::vector<NAxisMark>& all = renderer.GetMarks();
    // The view from just right of "100" to "1k" in a narrow band: labels collide inside the view and left
    // of it, where "20", "50" and "100" crowd.
    const double start = all[2].position + 0.01;
    const double end = all[5].position;
    const int32_t right = 49;
    NAxisMarks marks = Layout(renderer, {0, 0, right, 16}, NAxisDirection::Horizontal, start, end);
    std::vector<double> visibleDropped;
    int outsideDropped = 0;
    for (const NAxisMark& mark : all) {
        EXPECT_NEAR(mark.viewPosition, (mark.position - start) / (end - start), 1e-12);
        bool kept = false;
        for (const NAxisMark* label : marks.labels)
            kept = kept || label == &mark;
        if (kept)
            continue;
        if (mark.viewPosition >= 0.0 && mark.viewPosition < 1.0)
            visibleDropped.insert(visibleDropped.begin(), mark.position);
        else
            ++outsideDropped;
    }
    ASSERT_GT(outsideDropped, 0);
    ASSERT_FALSE(visibleDropped.empty());
    ASSERT_EQ(marks.minorMarks.size(), visibleDropped.size());
    for (size_t index = 0; index < visibleDropped.size(); ++index) {
        EXPECT_EQ(marks.minorMarks[index].position, visibleDropped[index]);
        EXPECT_NEAR(marks.minorMarks[index].pixelPosition,
                    right * (visibleDropped[index] - start) / (end - start), 1e-9);
    }

    // A view that shows nothing lays out nothing.
    NAxisMarks none = Layout(renderer, {0, 0, 299, 16}, NAxisDirection::Horizontal, 0.5, 0.5);
    EXPECT_TRUE(none.labels.empty());
    none = Layout(renderer, {0, 0, 299, 16}, NAxisDirection::Horizontal, std::nan(""), 1.0);
    EXPECT_TRUE(none.labels.empty());
}

TEST_F(AxisLayout, LayoutAppendsToTheOutputAndReusesTheSharedLabels) {
    NAxisRendererPercents renderer(0, 100, 50);
    const NSharedContent* block = renderer.GetMarks()[1].label.GetBlock();
    NAxisMarks marks;
    for (int round = 0; round < 2; ++round)
        renderer.Layout(drawer_, {0, 0, 299, 9}, NAxisDirection::Horizontal, marks, {}, 0, 1);
    ASSERT_EQ(marks.labels.size(), 6U);
    // Each pass runs left to right on its own.
    EXPECT_EQ(KeptLabels(marks), (std::vector<std::string>{"0%", "50%", "100%", "0%", "50%", "100%"}));
    EXPECT_EQ(marks.labels[1]->label.GetBlock(), block);
    EXPECT_EQ(block->GetReferenceCount(), 1);
    marks.Free();
    EXPECT_TRUE(marks.labels.empty());
    EXPECT_EQ(marks.labels.capacity(), 0U);
}
