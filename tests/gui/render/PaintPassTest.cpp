#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawer.h"
#include "graphics/NPNGFile.h"
#include "gui/styles/NRendererBitmap.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

/// A control that counts its paints and remembers the clip rectangle of each (own coordinates).
class Probe : public NControl {
public:
    Probe(NControl* parent, NString id, NControlType type, NRect place) : NControl(parent, std::move(id)) {
        EditState().autoSize = false;
        StorePosition(place.left, place.top);
        StoreSize(place.right - place.left + 1, place.bottom - place.top + 1);
        SetControlType(type);
    }
    void Paint(NDrawer& drawer) override {
        ++paints;
        clips.push_back(drawer.GetClipRect());
    }

    int paints = 0;
    std::vector<NRect> clips;
};

/// Paints every control with a half-transparent tint blended over what lies there.
class BlendingStyle : public NTestStyle {
public:
    static constexpr NColor kTint{200, 100, 50, 128};
    void PaintControl(NControl& control, NDrawer& drawer) override {
        const NSize size = control.GetEffectiveSize();
        drawer.FillRectangle(0, 0, size.width - 1, size.height - 1, kTint, NColorOp::Alphablend);
    }
};

/// Fills its area with its colour, opaque, and tells the renderer so while `covers` is on.
class CoveringProbe : public Probe {
public:
    using Probe::Probe;
    void Paint(NDrawer& drawer) override {
        Probe::Paint(drawer);
        drawer.FillRectangle(0, 0, GetWidth() - 1, GetHeight() - 1, color, NColorOp::Copy);
    }
    bool PaintCoversBackground(const NRect&) override { return covers; }

    NColor color{0, 0, 255, 255};
    bool covers = false;
};

/// Deletes a control when the control it listens to has been painted.
class PaintedDeleter : public NEventTarget {
public:
    void OnPainted(NOnNotifyParams&) {
        delete victim;
        victim = nullptr;
    }
    NControl* victim = nullptr;
};

class PaintPass : public NGuiFixture {
protected:
    /// A window of 200 x 100 without caption holding a panel with a button inside it, a second button
    /// overlapping the panel, an "empty" control holding a static, and a hidden button.
    void Build() {
        window = &MakeWindow({200, 100});
        window->SetCaptionType(NCaptionType::None);
        panel = &window->AddChild<Probe>("panel", NControlType::Panel, NRect{10, 10, 89, 69});
        inner = &panel->AddChild<Probe>("inner", NControlType::Button, NRect{5, 5, 24, 14});
        over = &window->AddChild<Probe>("over", NControlType::Button, NRect{80, 20, 119, 39});
        empty = &window->AddChild<Probe>("empty", NControlType::Empty, NRect{130, 10, 179, 59});
        inEmpty = &empty->AddChild<Probe>("inEmpty", NControlType::Static, NRect{10, 10, 29, 19});
        hidden = &window->AddChild<Probe>("hidden", NControlType::Button, NRect{10, 75, 49, 94});
        hidden->EditState().visible = false;
        outside = &panel->AddChild<Probe>("outside", NControlType::Button, NRect{100, 10, 119, 19});
        Show(*window);
    }

    /// A pixel of a control's own coordinates in the window's image.
    NColor Pixel(const NControl& control, int32_t x, int32_t y) const {
        return PixelAt(*window, control.GetWindowX() + x, control.GetWindowY() + y);
    }

    void ResetCounts() {
        for (Probe* probe : {panel, inner, over, empty, inEmpty, hidden, outside}) {
            probe->paints = 0;
            probe->clips.clear();
        }
    }

    NWindow* window = nullptr;
    Probe* panel = nullptr;
    Probe* inner = nullptr;
    Probe* over = nullptr;
    Probe* empty = nullptr;
    Probe* inEmpty = nullptr;
    Probe* hidden = nullptr;
    /// Beyond its parent's client area.
    Probe* outside = nullptr;
};

TEST_F(PaintPass, PaintsEveryShownControlOverItsParentInChildOrder) {
    Build();
    const int32_t b = NTestStyle::kBorder;
    EXPECT_EQ(PixelAt(*window, 0, 0), NTestStyle::FrameColor(NControlType::Window));
    EXPECT_EQ(PixelAt(*window, 100, 80), NTestStyle::FillColor(NControlType::Window));
    EXPECT_EQ(Pixel(*panel, 0, 0), NTestStyle::FrameColor(NControlType::Panel));
    EXPECT_EQ(Pixel(*panel, b, 40), NTestStyle::FillColor(NControlType::Panel));
    EXPECT_EQ(Pixel(*inner, b, b), NTestStyle::FillColor(NControlType::Button));
    // The later sibling covers the panel where they overlap.
    EXPECT_EQ(Pixel(*over, b, 10), NTestStyle::FillColor(NControlType::Button));
    // The empty control paints nothing: its area shows the window, its child shows itself.
    EXPECT_EQ(Pixel(*empty, 2, 2), NTestStyle::FillColor(NControlType::Window));
    EXPECT_EQ(Pixel(*inEmpty, b, b), NTestStyle::FillColor(NControlType::Static));
    EXPECT_EQ(empty->paints, 0);
    // The hidden one is skipped with its area; the one outside its parent is cut away.
    EXPECT_EQ(hidden->paints, 0);
    EXPECT_EQ(Pixel(*hidden, 10, 10), NTestStyle::FillColor(NControlType::Window));
    EXPECT_TRUE(NRectIsEmpty(outside->GetVisibleRectangle()));
    EXPECT_EQ(outside->paints, 0);
    EXPECT_EQ(panel->paints, 1);
    EXPECT_EQ(inner->paints, 1);
    EXPECT_EQ(inEmpty->paints, 1);
    EXPECT_EQ(empty->GetWindowData().FindObject(NRenderer_NBitmap::kBackBufferTag), nullptr);

    // NTESSELLA_PAINT_IMAGE=file.png keeps the window's image for a look by eye.
    if (const char* path = std::getenv("NTESSELLA_PAINT_IMAGE"))
        NSavePNGFile(Desktop().GetWindowImage(*window), NString(path));
}

TEST_F(PaintPass, RepaintsOnlyTheChangedControlAndWhatLiesInIt) {
    Build();
    const int32_t paintsBefore = Desktop().GetPaintCount(*window);
    ResetCounts();
    panel->InvalidateInWindow();
    Pump();
    EXPECT_EQ(panel->paints, 1);
    EXPECT_EQ(inner->paints, 1);
    // The overlapping sibling is not repainted: it is not dirty, and siblings do not pass areas on.
    EXPECT_EQ(over->paints, 0);
    EXPECT_EQ(inEmpty->paints, 0);
    EXPECT_EQ(Desktop().GetPaintCount(*window), paintsBefore + 1);

    // Neither a hidden control nor one cut away by its parent asks for a repaint.
    hidden->InvalidateInWindow();
    outside->InvalidateInWindow();
    EXPECT_FALSE(hidden->IsDirty());
    EXPECT_FALSE(outside->IsDirty());
    ResetCounts();
    Pump();
    Pump();
    EXPECT_EQ(Desktop().GetPaintCount(*window), paintsBefore + 1) << "an idle window paints nothing";
    EXPECT_EQ(
        panel->paints + inner->paints + over->paints + inEmpty->paints + hidden->paints + outside->paints, 0);
}

TEST_F(PaintPass, AChildRepaintsOnlyItsShareOfTheParentsArea) {
    Build();
    ResetCounts();
    // A part of the panel that covers half of the inner button (inner is at 5..24 x 5..14 of the panel's
    // client area, which starts at the border).
    const int32_t b = NTestStyle::kBorder;
    panel->InvalidatePart({0, 0, b + 14, 30});
    Pump();
    ASSERT_EQ(panel->clips.size(), 1U);
    EXPECT_EQ(panel->clips[0], (NRect{0, 0, b + 14, 30}));
    ASSERT_EQ(inner->clips.size(), 1U);
    EXPECT_EQ(inner->clips[0], (NRect{0, 0, 9, 9}));
}

TEST_F(PaintPass, AnEmptyControlHandsItsDirtyAreaToItsPaintedAncestor) {
    Build();
    ResetCounts();
    NWindow& root = *window;
    const int32_t dx = empty->GetWindowX();
    const int32_t dy = empty->GetWindowY();
    // Reaching beyond the window's right edge: the window receives the part inside its visible area.
    ASSERT_TRUE(empty->MarkDirty({40, 0, 400, 5}));
    EXPECT_TRUE(root.IsDirty());
    EXPECT_EQ(root.GetDirtyRectangle(), (NRect{dx + 40, dy, 199, dy + 5}));
    EXPECT_FALSE(empty->MarkDirty({41, 1, 42, 2})) << "an area already dirty adds nothing";
    EXPECT_FALSE(empty->MarkDirty(kEmptyRect));
}

TEST_F(PaintPass, AnEmptyControlInAnotherHandsItsAreaPastBothToThePaintedOne) {
    window = &MakeWindow({200, 100});
    window->SetCaptionType(NCaptionType::None);
    panel = &window->AddChild<Probe>("panel", NControlType::Panel, NRect{10, 10, 89, 69});
    auto& outer = panel->AddChild<Probe>("outer", NControlType::Empty, NRect{5, 5, 44, 34});
    auto& nested = outer.AddChild<Probe>("nested", NControlType::Empty, NRect{3, 4, 22, 23});
    Show(*window);
    // In window coordinates the panel lies at 2 + 10 = 12; children sit inside their parent's border of 2:
    // outer at 12 + 2 + 5 = 19 both ways, nested at 19 + 2 + 3 = 24 across and 19 + 2 + 4 = 25 down.
    ASSERT_EQ(nested.GetWindowX(), 24);
    ASSERT_EQ(nested.GetWindowY(), 25);
    EXPECT_TRUE(nested.MarkDirty({0, 0, 9, 9}));
    EXPECT_TRUE(nested.IsDirty());
    EXPECT_FALSE(outer.IsDirty()) << "an empty control on the way receives nothing";
    EXPECT_FALSE(window->IsDirty());
    EXPECT_EQ(panel->GetDirtyRectangle(), (NRect{12, 13, 21, 22}));
    // Beyond the panel, (60, 53, 100, 101) is cut to its visible rectangle (0, 0, 79, 59) and united.
    EXPECT_TRUE(nested.MarkDirty({48, 40, 88, 88}));
    EXPECT_EQ(panel->GetDirtyRectangle(), (NRect{12, 13, 79, 59}));
}

TEST_F(PaintPass, DirtyAreasGrowByUnionAndIgnoreWhatTheyHold) {
    Build();
    EXPECT_FALSE(over->IsDirty());
    const struct {
        NRect mark;
        bool grew;
        NRect dirty;
    } steps[] = {
        {{2, 2, 5, 5}, true, {2, 2, 5, 5}},   {{3, 3, 4, 4}, false, {2, 2, 5, 5}},
        {{2, 2, 5, 5}, false, {2, 2, 5, 5}},  {{10, 1, 12, 3}, true, {2, 1, 12, 5}},
        {{5, 5, 4, 4}, false, {2, 1, 12, 5}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(over->MarkDirty(step.mark), step.grew);
        EXPECT_EQ(over->GetDirtyRectangle(), step.dirty);
    }
    EXPECT_TRUE(over->IsDirty());
    // Preparing a pass turns the dirty area into the area to paint.
    window->PreparePaint(nullptr);
    EXPECT_FALSE(over->IsDirty());
    EXPECT_TRUE(NRectIsEmpty(over->GetDirtyRectangle()));
    EXPECT_TRUE(over->IsPaintPending());
    EXPECT_EQ(over->GetPaintRectangle(), (NRect{2, 1, 12, 5}));
    EXPECT_FALSE(panel->IsPaintPending());
}

TEST_F(PaintPass, TimerTicksAndActualisingRepaintTheControl) {
    Build();
    ResetCounts();
    over->StartTimer(10);
    Desktop().AdvanceClock(25);
    EXPECT_EQ(over->paints, 2) << "one paint a tick";
    EXPECT_EQ(panel->paints, 0);
    over->StopTimer();
    inner->Actualise();
    Pump();
    EXPECT_EQ(inner->paints, 1);
    EXPECT_EQ(over->paints, 2);
}

TEST_F(PaintPass, ACollapsedControlPaintsOnlyItsBackgroundAtTheCollapsedSize) {
    window = &MakeWindow({200, 100});
    window->SetCaptionType(NCaptionType::None);
    auto& folded = window->AddChild<Probe>("folded", NControlType::Panel, NRect{10, 10, 89, 69});
    // Collapsed, a control keeps its caption band.
    folded.SetCaptionType(NCaptionType::Normal);
    folded.EditState().collapsed = true;
    Show(*window);
    auto* buffer =
        static_cast<NBitmap*>(folded.GetWindowData().FindObject(NRenderer_NBitmap::kBackBufferTag));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Width(), 80);
    EXPECT_EQ(buffer->Height(), NTestStyle::kCaptionHeight);
    EXPECT_EQ(folded.paints, 0);
    EXPECT_EQ(Pixel(folded, 40, 8), NTestStyle::kCaptionColor);
    EXPECT_EQ(Pixel(folded, 40, 30), NTestStyle::FillColor(NControlType::Window));
}

TEST_F(PaintPass, ReleasingAControlDropsItsBackBuffer) {
    Build();
    ASSERT_NE(inner->GetWindowData().FindObject(NRenderer_NBitmap::kBackBufferTag), nullptr);
    Style().GetRenderer()->ReleaseControl(*inner);
    EXPECT_EQ(inner->GetWindowData().FindObject(NRenderer_NBitmap::kBackBufferTag), nullptr);
    Style().GetRenderer()->ReleaseControl(*inner);
    // A new buffer starts opaque black.
    auto& renderer = static_cast<NRenderer_NBitmap&>(*Style().GetRenderer());
    NBitmap& fresh = renderer.PrepareBackBuffer(*inner);
    EXPECT_EQ(fresh.Width(), inner->GetWidth());
    EXPECT_EQ(fresh.ColorAt(3, 3), NColorFromValue(0xFF000000));
    renderer.ReleaseControl(*inner);
    // The next paint makes a new one.
    inner->InvalidateInWindow();
    Pump();
    EXPECT_NE(inner->GetWindowData().FindObject(NRenderer_NBitmap::kBackBufferTag), nullptr);
    EXPECT_EQ(Pixel(*inner, 5, 5), NTestStyle::FillColor(NControlType::Button));
}

TEST_F(PaintPass, AControlDeletedWhenAnotherIsPaintedIsNotTouchedAndTheRestPaints) {
    enum Victim { kOver, kPanel };
    const struct {
        const char* name;
        bool innerListens; // else the listener is named by `listener`
        Victim listener;
        Victim victim;
    } cases[] = {
        {"a later sibling", false, kPanel, kOver},
        {"the painted control itself", false, kPanel, kPanel},
        {"the parent of the painted control", true, kPanel, kPanel},
        {"an earlier sibling", false, kOver, kPanel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedDeleter deleter;
        Build();
        ResetCounts();
        NControl* const byVictim[] = {over, panel};
        deleter.victim = byVictim[c.victim];
        Probe* listener = c.innerListens ? inner : c.listener == kOver ? over : panel;
        listener->paintedCallbacks.AddHandler(&deleter, &PaintedDeleter::OnPainted);
        window->InvalidateInWindow();
        Pump();
        EXPECT_EQ(deleter.victim, nullptr);
        // The controls after the deleted one are painted all the same.
        EXPECT_EQ(inEmpty->paints, 1);
        if (c.victim != kOver) {
            EXPECT_EQ(over->paints, 1);
        }
        DeleteWindow(*window);
    }
}

TEST_F(PaintPass, AControlFarLargerThanItsWindowPaintsFromABufferCutToTheWindow) {
    window = &MakeWindow({200, 100});
    window->SetCaptionType(NCaptionType::None);
    // 2 000 000 000 x 20 pixels are far more than a bitmap may hold.
    auto& huge = window->AddChild<Probe>("huge", NControlType::Panel, NRect{0, 0, 1999999999, 19});
    Show(*window);
    EXPECT_EQ(huge.paints, 1);
    auto* buffer = static_cast<NBitmap*>(huge.GetWindowData().FindObject(NRenderer_NBitmap::kBackBufferTag));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Width(), 200 - huge.GetWindowX());
    EXPECT_EQ(buffer->Height(), 20);
    EXPECT_EQ(Pixel(huge, 0, 0), NTestStyle::FrameColor(NControlType::Panel));
    // Up to the last column inside the window's frame.
    EXPECT_EQ(Pixel(huge, 199 - NTestStyle::kBorder - huge.GetWindowX(), 10),
              NTestStyle::FillColor(NControlType::Panel));
}

TEST_F(PaintPass, AControlThatCannotPaintLeavesTheRestToPaint) {
    struct Failing : Probe {
        using Probe::Probe;
        void Paint(NDrawer&) override { throw NException(NString(u"paint failed")); }
    };
    window = &MakeWindow({200, 100});
    window->SetCaptionType(NCaptionType::None);
    window->AddChild<Failing>("failing", NControlType::Panel, NRect{0, 0, 99, 19});
    over = &window->AddChild<Probe>("over", NControlType::Button, NRect{50, 50, 79, 69});
    Show(*window);
    EXPECT_EQ(over->paints, 1);
    EXPECT_EQ(Pixel(*over, 10, 10), NTestStyle::FillColor(NControlType::Button));
}

TEST_F(PaintPass, ABackBufferStartsOpaqueAlsoWhenItIsResized) {
    BlendingStyle blending;
    blending.Initialize(Manager());
    NWindow& resized = MakeWindow({60, 40});
    resized.SetStyle(&blending);
    Show(resized);
    // Blending keeps the destination's alpha. The weight is (255 x (128 + 1)) >> 8 = 128, each colour byte
    // (X x 128 + 0 x 127) >> 8 over opaque black.
    const NColor tinted{100, 50, 25, 255};
    EXPECT_EQ(PixelAt(resized, 30, 20), tinted);
    resized.SetSize(90, 50);
    Pump();
    ASSERT_EQ(Desktop().GetWindowImage(resized).Width(), 90);
    EXPECT_EQ(PixelAt(resized, 30, 20), tinted);
    EXPECT_EQ(PixelAt(resized, 85, 45), tinted);
    DeleteWindow(resized);
}

TEST_F(PaintPass, AControlThatCoversItsBackgroundPaintsStraightIntoTheWindowAndItsChildrenSeeIt) {
    BlendingStyle blending;
    blending.Initialize(Manager());
    window = &MakeWindow({120, 80});
    NWindow& shown = *window;
    shown.SetCaptionType(NCaptionType::None);
    shown.SetStyle(&blending);
    auto& cover = shown.AddChild<CoveringProbe>("cover", NControlType::Panel, NRect{10, 10, 89, 59});
    auto& tinted = cover.AddChild<Probe>("tinted", NControlType::Static, NRect{20, 20, 39, 29});
    Show(shown);
    const auto repaint = [&](bool covers, NColor color, const NRect& part) {
        cover.covers = covers;
        cover.color = color;
        cover.InvalidatePart(part);
        Pump();
        const NBitmap& image = Desktop().GetWindowImage(shown);
        return std::vector<NColor>(image.Pixels(), image.Pixels() + image.Width() * image.Height());
    };
    const NRect whole{0, 0, 79, 49};
    // The child's tint lies over the new colour, which it takes from its parent's buffer.
    const NColor green{0, 255, 0, 255};
    const std::vector<NColor> straight = repaint(true, green, whole);
    EXPECT_EQ(straight, repaint(false, green, whole));
    const NColor red{0, 0, 255, 255};
    const std::vector<NColor> part = repaint(true, red, {15, 15, 79, 49});
    EXPECT_EQ(part, repaint(false, red, {15, 15, 79, 49}));
    EXPECT_EQ(Pixel(tinted, 5, 5), (NColor{100, 50, 151, 255})) << "the tint over red";
    EXPECT_EQ(Pixel(cover, 2, 2), green) << "outside the part";
    DeleteWindow(shown);
    window = nullptr;
}

} // namespace
