#pragma once

#include "gui/styles/NRenderer.h"
#include "gui/styles/NTexturedStyle.h"

#include <memory>

class StylePack;

/// A base style whose frame is a fixed border of each variant and whose caption band has a fixed height,
/// and that reads its pack's base definition without a window manager.
class BaseStyleProbe : public NBaseStyle {
public:
    static constexpr int32_t kBorder0 = 3;
    static constexpr int32_t kBorder1 = 5;
    static constexpr int32_t kCaptionHeight = 20;
    static constexpr int32_t kTopBorder = 2;

    /// Reads the definition of the loaded pack into the tables (all of it or nothing).
    void Read();
    Tables& EditTables() noexcept { return GetTables(); }

    NStyleDescription GetDescription() const override { return {}; }
    int32_t GetCaptionHeight(NControlType, NCaptionType, bool withoutTopBorder) override {
        return withoutTopBorder ? kCaptionHeight : kCaptionHeight + kTopBorder;
    }
    void GetBorderSize(NControlType, int32_t variant, int32_t& x, int32_t& y) override {
        x = y = variant == 0 ? kBorder0 : kBorder1;
    }
    void PaintControl(NControl&, NDrawer&) override {}
    void AdjustClientRectangle(const NControl&, NRect&) override {}
    double TrackerPositionToValue(const NControl&, int32_t) override { return 0.0; }
    NRect GetTrackerValueButtonRectangle(const NControl&) override { return {0, 0, -1, -1}; }
    int32_t ProcessScrollBarMouse(NControl&, const NSystemEvent&) override { return 0; }
    NStdCursor GetScrollBarCursor(const NControl&, int32_t, int32_t) override { return NStdCursor::Arrow; }
    void PaintCheckIcon(NControl&, NDrawer&, NCheckBoxState, const NRect&) override {}
    void PaintListItem(NControl&, NDrawer&, const NRect&, uint8_t, bool) override {}
    void PaintTreeCross(NControl&, NDrawer&, const NRect&, bool) override {}
    void PaintTreeLines(NControl&, NDrawer&, int32_t, int32_t, int32_t, int32_t) override {}
    void PaintTab(NControl&, NDrawer&, const NRect&, bool) override {}
    void PaintMenuBarItem(NControl&, NDrawer&, const NRect&, bool, bool) override {}
    void PaintSplitter(NControl&, NDrawer&, const NRect&, int32_t, bool) override {}
};

/// A textured style that takes packs over as style selection does.
class TexturedStyleProbe : public NTexturedStyle {
public:
    /// The pack's bytes with its definition, under `name`; `settings` applied first when given.
    void Take(const StylePack& pack, const NXMLItem* settings = nullptr, const NString& name = u"Test");
    using NBaseStyle::IsDefinitionCurrent;
    void UseRenderer(std::unique_ptr<NRenderer> renderer) { SetRenderer(std::move(renderer)); }
};
