#include "gui/layout/NLayoutOccupyBorder.h"

#include "data/streams/NStream.h"
#include "gui/layout/NLayoutAttributes.h"

#include <algorithm>

void NLayoutOccupyBorder::LoadFromXml(const NXMLItem& element) {
    NLayout::LoadFromXml(element);
    NReadLayoutAttribute(element, "x1", left_);
    NReadLayoutAttribute(element, "y1", top_);
    NReadLayoutAttribute(element, "x2", right_);
    NReadLayoutAttribute(element, "y2", bottom_);
}

void NLayoutOccupyBorder::AddControl(NControl&) {
    NThrowNotImplemented("add control to occupy-space layout");
}

NRect NLayoutOccupyBorder::Arrange(NControl&, const NRect& rectangle) {
    const int32_t left = rectangle.left + left_;
    const int32_t top = rectangle.top + top_;
    return {left, top, std::max(rectangle.right - right_, left), std::max(rectangle.bottom - bottom_, top)};
}

void NLayoutOccupyBorder::ComputeSize(NControl&, NLayoutSizes& sizes, const SizeComputer&) {
    const int32_t sp = GetSpacing();
    sizes.needHeight += top_ + sp + bottom_;
    sizes.extentHeight = std::max(0, sizes.extentHeight - top_ - sp - bottom_);
    sizes.extentWidth = std::max(sizes.extentWidth, left_ + right_);
    sizes.needWidth += left_ + right_ + sp;
    sizes.extentWidth = std::max(0, sizes.extentWidth - left_ - right_ - sp);
    sizes.extentHeight = std::max(sizes.extentHeight, top_ + bottom_);
    sizes.gapLeft = 0;
    sizes.gapTop = 0;
    sizes.gapRight = 0;
    sizes.gapBottom = 0;
}
