/*
 * Gives a control one replaceable content block: loads it from XML, measures it for the layout
 * code, paints it and swaps it for another. Measuring needs a drawer, which the measuring methods
 * borrow from the style's renderer through a scoped helper; without a style or renderer they
 * report zero sizes. Plastic controls are measured by needed width and height, others by their
 * natural size. Where a method takes both locks, the window lock comes first and the content lock
 * second, and the drawer is obtained between or before them.
 */
#include "gui/controls/NControlContent.h"

#include "foundation/NException.h"
#include "foundation/threads/NERWLock.h"
#include "foundation/threads/NSynchronizationObject.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NContentData.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"

namespace {

/// A drawer lent by the renderer of the control's style for measuring, given back at the end of the scope.
/// Null when the control has no style or the style no renderer.
class MeasuringDrawer {
public:
    explicit MeasuringDrawer(NControl& control) : control_(control) {
        if (NStyle* style = control.GetStyle(); style != nullptr)
            if (NRenderer* renderer = style->GetRenderer(); renderer != nullptr)
                drawer_ = renderer->CreateControlDrawer(control);
    }
    // A destructor is noexcept by default, so an exception that escaped while giving the drawer
    // back would end the program. NCatchAll wraps the release for that reason.
    ~MeasuringDrawer() {
        if (drawer_)
            NCatchAll("NControlContent::MeasuringDrawer",
                      [this] { NReleaseControlDrawer(control_, std::move(drawer_)); });
    }
    MeasuringDrawer(const MeasuringDrawer&) = delete;
    MeasuringDrawer& operator=(const MeasuringDrawer&) = delete;

    NDrawer* Get() const noexcept { return drawer_.get(); }

private:
    NControl& control_;
    std::unique_ptr<NDrawer> drawer_;
};

} // namespace

NControlContent::NControlContent(NControl* parent, NString id, NContentRef content)
    : NControl(parent, std::move(id)), content_(std::move(content)) {}

NControlContent::~NControlContent() = default;

void NControlContent::LoadFromXml(const NXMLItem& element) {
    NControl::LoadFromXml(element);
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    NSynchronizerLocker contentLock(contentLock_);
    NLoadContentFromXml(content_, element);
}

void NControlContent::GetMinimalContentSize(int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    // The drawer comes from the renderer before the content lock, which is always the last one taken.
    const MeasuringDrawer drawer(*this);
    // Declared after the drawer and therefore destroyed before it, so the content lock is already
    // free when the drawer goes back to the renderer.
    NSynchronizerLocker contentLock(contentLock_);
    if (!content_ || drawer.Get() == nullptr)
        return;
    if (GetState().plastic) {
        width = content_->GetNeededWidth(*drawer.Get());
        height = content_->GetNeededHeight(*drawer.Get());
    } else {
        content_->GetSize(*drawer.Get(), width, height);
    }
}

// Builds a temporary block for the text and measures that one, so the shown content and its lock
// stay untouched.
NSize NControlContent::MeasureTextContent(const NString& text, uint8_t textFormat) {
    const MeasuringDrawer drawer(*this);
    if (drawer.Get() == nullptr)
        return {};
    const NContentRef content = NMakeTextContent(text, textFormat);
    NSize size;
    if (GetState().plastic) {
        size.width = content->GetNeededWidth(*drawer.Get());
        size.height = content->GetNeededHeight(*drawer.Get());
    } else {
        content->GetSize(*drawer.Get(), size.width, size.height);
    }
    return size;
}

// Answers with the missing extent: a width when the height is given, otherwise a height.
// GetPlasticExtent calls it with the style's borders already removed, so both the argument and the
// result are content sizes. Without content or drawer the result is 0.
int32_t NControlContent::ComputePlasticSize(NExtent given, int32_t extent) {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    const MeasuringDrawer drawer(*this);
    NSynchronizerLocker contentLock(contentLock_);
    if (!content_ || drawer.Get() == nullptr)
        return 0;
    if (given == NExtent::Height)
        return content_->GetWidthForHeight(*drawer.Get(), extent);
    return content_->GetSizeForWidth(*drawer.Get(), extent);
}

void NControlContent::PaintBackground(NDrawer& drawer) {
    if (!GetState().colorInversion) {
        NControl::PaintBackground(drawer);
        return;
    }
    NColor color = GetStyleColor(NStdColor::Shape);
    // Inverts each channel but leaves the rest of the colour as it is: a red of 200 becomes 55.
    // The subtraction is done in int, hence the casts.
    color.red = static_cast<uint8_t>(255 - color.red);
    color.green = static_cast<uint8_t>(255 - color.green);
    color.blue = static_cast<uint8_t>(255 - color.blue);
    const NSize size = GetEffectiveSize();
    // The last two coordinates name the last pixel: a control 100 wide is filled from 0 to 99.
    drawer.FillRectangle(0, 0, size.width - 1, size.height - 1, color, NColorOp::Alphablend);
}

void NControlContent::Paint(NDrawer& drawer) {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    NSynchronizerLocker contentLock(contentLock_);
    if (content_)
        content_->Paint(drawer, GetContentRectangle());
}

// The base has no further contents to make private, so the block stays the one SetContent was
// given.
void NControlContent::DetachContent(NContentRef&) {}

NContentRef NControlContent::GetContent() {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    NSynchronizerLocker contentLock(contentLock_);
    return content_;
}

NContentRef* NControlContent::GetContentPointer() {
    return &content_;
}

void NControlContent::SetContent(NContentRef content) {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    {
        // The inner scope frees the content lock before the repaint request, while the window lock
        // is still held. DetachContent runs under both locks.
        NSynchronizerLocker contentLock(contentLock_);
        content_ = std::move(content);
        DetachContent(content_);
    }
    InvalidateInWindow();
}

bool NControlContent::ContainsPoint(int32_t x, int32_t y) {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    NStyle* style = GetStyle();
    // The style expects coordinates relative to the control, so the window position is subtracted.
    // Without a style no point counts as inside.
    return style != nullptr && style->ContainsPoint(*this, x - GetWindowX(), y - GetWindowY());
}
