/*
 * Checks that a control is painted with the text shadow strength its style sets for its kind, and
 * with none when its own flag is off. A derived style puts two different strengths into the
 * content tables, and probe controls note the strength that the drawer carries whenever they are
 * painted. The test lines up one probe per case in a window with that style and compares the last
 * value each one noted.
 */
#include "CaptionTestSupport.h"

#include "graphics/NDrawerToNBitmap.h"

#include <vector>

namespace {

/// Notes the text shadow strength of the drawer that paints it.
class ShadowProbe : public NControl {
public:
    ShadowProbe(NControl* parent, NControlType type, int32_t x) : NControl(parent, u"probe") {
        EditState().autoSize = false;
        EditState().overlay = true;
        StorePosition(x, 30);
        StoreSize(20, 20);
        SetControlType(type);
    }
    void Paint(NDrawer& drawer) override {
        auto* bitmapDrawer = dynamic_cast<NDrawerToNBitmap*>(&drawer);
        // A drawer of another type gives -1, which matches no expected strength, so it cannot pass
        // for a shadow of 0.
        strengths.push_back(bitmapDrawer != nullptr ? bitmapDrawer->GetTextShadowStrength() : -1);
    }
    std::vector<int> strengths;
};

/// The caption style with a text shadow of its own for two kinds.
class ShadowStyle : public CaptionStyle {
public:
    static constexpr uint8_t kStaticShadow = 40;
    static constexpr uint8_t kButtonShadow = 170;

    // The tables are filled while the style is constructed, before Initialize runs. The two values
    // differ, so a strength taken from the wrong kind shows up.
    ShadowStyle() {
        Tables& tables = GetTables();
        tables.contentRendering[static_cast<size_t>(NControlType::Static)].textShadowAlpha = kStaticShadow;
        tables.contentRendering[static_cast<size_t>(NControlType::Button)].textShadowAlpha = kButtonShadow;
    }
};

TEST_F(CaptionFixture, TextShadow_PaintingTakesTheKindsShadowOnlyWithTheFlag) {
    ShadowStyle style;
    style.Initialize(Manager());
    NWindow& window = MakeCaptionedWindow({200, 100}, 0);
    window.SetStyle(&style);
    const struct {
        NControlType kind;
        bool flag;
        int strength;
    } cases[] = {
        {NControlType::Static, true, ShadowStyle::kStaticShadow},
        {NControlType::Button, true, ShadowStyle::kButtonShadow},
        {NControlType::Static, false, 0},
        {NControlType::Button, false, 0},
    };
    std::vector<ShadowProbe*> probes;
    int32_t x = 10;
    for (const auto& row : cases) {
        auto& probe = window.AddChild<ShadowProbe>(row.kind, x);
        // The flag is on unless a control clears it.
        if (!row.flag)
            probe.EditState().textShadow = false;
        probes.push_back(&probe);
        // Probes are 20 wide, so a step of 30 puts them at 10, 40, 70 and 100 without overlap.
        x += 30;
    }
    Show(window);
    for (size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(probes[i]->strengths.empty());
        // A probe may be painted more than once; the last paint counts. Probes were added in table
        // order, so index i is the same case in both.
        EXPECT_EQ(probes[i]->strengths.back(), cases[i].strength);
    }
    // The style is a local object and the window refers to it, so the window has to go first.
    DeleteWindow(window);
}

} // namespace
