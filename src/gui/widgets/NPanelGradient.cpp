#include "gui/widgets/NPanelGradient.h"

#include "foundation/events/NEventProcessor.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"

#include <cmath>
#include <utility>

namespace {

constexpr int32_t kFullRatio = 100;
constexpr NColor kWhite{255, 255, 255, 255};

uint8_t ScaleChannel(uint8_t channel, float factor) noexcept {
    const float scaled = static_cast<float>(channel) * factor;
    if (scaled >= 255.0F)
        return 255;
    if (!(scaled > 0.0F))
        return 0;
    return static_cast<uint8_t>(scaled);
}

/// The style colour of `index` with blue, green and red times `factor`; alpha kept.
NColor ScaledStyleColor(NDrawer& drawer, int32_t index, float factor) {
    const NColor color = drawer.GetStyleColor(index);
    return NColor{ScaleChannel(color.blue, factor), ScaleChannel(color.green, factor),
                  ScaleChannel(color.red, factor), color.alpha};
}

NColor GradientEnd(NDrawer& drawer, NColor explicitColor, int32_t index, float factor) {
    NColor color = explicitColor.alpha != 0 ? explicitColor : ScaledStyleColor(drawer, index, factor);
    color.alpha = 255;
    return color;
}

/// White text on a private copy of the panel's content, with own borders when `border` is above 0.
void MakeWhiteText(NPanelGradient& panel, int16_t border) {
    NControlContentLock contentLock(panel, true);
    NContentRef* content = panel.GetContentPointer();
    if (content == nullptr || !*content)
        return;
    NContentData& data = content->MakePrivate();
    data.SetColorId(NContentData::kExplicitColor);
    data.SetExplicitColor(kWhite);
    if (border > 0)
        data.SetBorders(border, border);
}

} // namespace

NPanelGradient::NPanelGradient(NControl* parent, NString id, NContentRef content)
    : NStatic(parent, std::move(id), std::move(content), false) {
    SetControlType(NControlType::NoBackground);
    SetLayoutRatio(kFullRatio, kFullRatio);
}

void NPanelGradient::Activate() {
    PostChange();
}

void NPanelGradient::Paint(NDrawer& drawer) {
    NRect area = GetInnerRectangle();
    struct Line {
        int32_t index;
        float factor;
    };
    const Line lines[] = {{leftLineIndex, leftLineFactor},
                          {topLineIndex, topLineFactor},
                          {rightLineIndex, rightLineFactor},
                          {bottomLineIndex, bottomLineFactor}};
    for (int32_t edge = 0; edge < 4; ++edge) {
        const Line& line = lines[edge];
        if (line.index == kNoLine)
            continue;
        const NColor color = ScaledStyleColor(drawer, line.index, line.factor);
        switch (edge) {
        case 0:
            drawer.FillRectangle(area.left, area.top, area.left, area.bottom, color, NColorOp::Alphablend);
            ++area.left;
            break;
        case 1:
            drawer.FillRectangle(area.left, area.top, area.right, area.top, color, NColorOp::Alphablend);
            ++area.top;
            break;
        case 2:
            drawer.FillRectangle(area.right, area.top, area.right, area.bottom, color, NColorOp::Alphablend);
            --area.right;
            break;
        default:
            drawer.FillRectangle(area.left, area.bottom, area.right, area.bottom, color,
                                 NColorOp::Alphablend);
            --area.bottom;
            break;
        }
    }
    const NColor top = GradientEnd(drawer, explicitTopColor, topColorIndex, topColorFactor);
    const NColor bottom = GradientEnd(drawer, explicitBottomColor, bottomColorIndex, bottomColorFactor);
    drawer.FillRectangleGradient(area.left, area.top, area.right, area.bottom, top, bottom,
                                 NGradientDirection::Vertical, NColorOp::Alphablend);
    NStatic::Paint(drawer);
}

bool NPanelGradient::ProcessKeyboardEvent(const NSystemEvent& event) {
    if (event.type == NSystemEventType::LeftButtonDown) {
        Activate();
        return false;
    }
    return NStatic::ProcessKeyboardEvent(event);
}

NStdCursor NPanelGradient::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    if (GetState().passiveMouse)
        return NStatic::GetCursorAt(x, y, cursor);
    return NStdCursor::Link;
}

NPanelGradientBlack::NPanelGradientBlack(NControl* parent, NString id, NContentRef content,
                                         bool contentBorders)
    : NPanelGradient(parent, std::move(id), std::move(content)) {
    explicitTopColor = NColor{64, 64, 64, 255};
    explicitBottomColor = NColor{0, 0, 0, 255};
    MakeWhiteText(*this, contentBorders ? 8 : 0);
}

NPanelGradientRed::NPanelGradientRed(NControl* parent, NString id, NContentRef content)
    : NPanelGradient(parent, std::move(id), std::move(content)) {
    explicitTopColor = NColor{32, 32, 128, 255};
    explicitBottomColor = NColor{0, 0, 64, 255};
    MakeWhiteText(*this, 5);
}
