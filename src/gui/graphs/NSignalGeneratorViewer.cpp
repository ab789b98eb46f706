/*
 * Draws one period of a generator's table and lets the mouse turn an attached number. The
 * constructor settles once which generator is displayed, and painting and locking then go through
 * that one pointer. Mouse events arrive in ProcessKeyboardEvent, which converts them to content
 * coordinates and hands them to the drag methods or straight to ChangeValue, the one place that
 * writes the number and posts the events. With no number attached, input goes to the base class.
 */
#include "gui/graphs/NSignalGeneratorViewer.h"

#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/widgets/NValueDragGesture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMinimalHeightUnits = 92;
constexpr double kWheelStep = 0.01;

/// `color` with its alpha scaled by `factor` / 256 (alpha + 1 counts, so that 255 keeps the factor).
NColor WithAlpha(NColor color, int32_t factor) noexcept {
    // For example, alpha 127 with factor 100 gives (128 * 100) >> 8 = 50.
    color.alpha = static_cast<uint8_t>(((color.alpha + 1) * factor) >> 8);
    return color;
}

} // namespace

NSignalGeneratorViewer::NSignalGeneratorViewer(NControl* parent, NString id, NSignalGenerator& generator,
                                               Source source)
    : NControl(parent, std::move(id)) {
    EditState().tabStop = false;
    EditState().enableSaveState = false;
    SetControlType(NControlType::NoBackground);
    NSignalGenerator* master = generator.GetMaster();
    if (source == Source::Displayed) {
        displayed_ = &generator;
        return;
    }
    own_ = std::make_unique<NSignalGenerator>();
    own_->SetCopyFlag(generator.GetCopyFlag());
    // A generator that is its own master counts as standalone. For a real link the viewer draws
    // from the master through a plain pointer, so the master must outlive it.
    if (master != nullptr && master != &generator) {
        own_->SetMaster(master);
        displayed_ = master;
    } else {
        if (generator.GetCopyFlag()) {
            *own_ = generator;
            // The given generator may go before the viewer.
            own_->UseOwnLock();
        }
        own_->SetMaster(own_.get());
        displayed_ = own_.get();
    }
}

NSignalGeneratorViewer::~NSignalGeneratorViewer() = default;

void NSignalGeneratorViewer::GetMinimalContentSize(int32_t& width, int32_t& height) {
    width = 1;
    height = NStyleConvertSizeY(this, kMinimalHeightUnits);
}

uint8_t NSignalGeneratorViewer::GetPlasticDirections() {
    return 3;
}

void NSignalGeneratorViewer::Paint(NDrawer& drawer) {
    const NRect content = GetContentRectangle();
    if (content.right < content.left || content.bottom < content.top)
        return;
    const NColor shape = drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Shape));
    const NColor curveColor = WithAlpha(shape, 200);
    const NColor fillColor = WithAlpha(shape, 100);
    const NColor centreColor = WithAlpha(shape, 80);
    const int32_t left = content.left + 1;
    const int32_t top = content.top + 1;
    const int32_t right = content.right - 1;
    const int32_t bottom = content.bottom - 1;
    const int32_t middle = (top + bottom) / 2;
    drawer.MoveTo(left + 4, middle);
    drawer.LineTo(right - 4, middle, centreColor, NColorOp::Alphablend);
    // The columns run from left + 4 to right - 4 inclusive: content 0 to 99 gives left 1, right 98
    // and 90 columns, 5 to 94.
    const int32_t width = right - left - 7;
    // Half the curve's height: value -1 lies on the base row, 1 lies twice this above it. Content
    // rows 0 to 91 give height 41 and base 86, so value 0 falls on row 45, the centre line.
    const int32_t height = (bottom - top - 7) / 2;
    if (width <= 0 || height <= 0)
        return;
    // Held to the end of the method, because the table pointer is read in every turn of the loop.
    const NSynchronizerLocker locker(displayed_->GetLock());
    const double base = bottom - 4;
    const float* table = displayed_->GetTable();
    drawer.MoveToF(left + 4, base - height * (1.0 + displayed_->GetValue(0.0)));
    const double step = 1.0 / width;
    for (int32_t k = 0; k < width; ++k) {
        const int32_t x = left + 4 + k;
        const double position = k * step * NSignalGenerator::kTableSize;
        const int32_t index = static_cast<int32_t>(position);
        const float fraction = static_cast<float>(position - index);
        const int32_t j = index % NSignalGenerator::kTableSize;
        // Interpolates between neighbouring entries. For the last j, j + 1 equals kTableSize, so
        // the table must carry one value past the period.
        const float value = table[j] * (1.0f - fraction) + table[j + 1] * fraction;
        const double y = base - (height + value * height);
        const double lower = std::floor(y);
        // Rounds half up, also for negative rows: 12.5 gives 13 and -0.5 gives 0.
        const int32_t row = static_cast<int32_t>(lower) + (y - lower >= 0.5 ? 1 : 0);
        drawer.FillRectangle(x, std::min(row, middle), x, std::max(row, middle), fillColor,
                             NColorOp::Alphablend);
        drawer.LineToF(x, y, curveColor, NColorOp::Alphablend);
    }
}

bool NSignalGeneratorViewer::ProcessKeyboardEvent(const NSystemEvent& event) {
    if (value_ == nullptr)
        return NControl::ProcessKeyboardEvent(event);
    const NRect content = GetContentRectangle();
    const NPoint own = NEventPointIn(*this, event);
    const NPoint point{own.x - content.left, own.y - content.top};
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
        OnDragStarted(point);
        return true;
    case NSystemEventType::LeftButtonUp:
        OnDragEnded();
        return true;
    case NSystemEventType::LeftDoubleClick:
        ChangeValue(0.0);
        return true;
    case NSystemEventType::MouseMove:
        if (!dragging_)
            break;
        // A move without the button: the release went elsewhere.
        if ((event.modifiers & kModLeftButton) == 0) {
            OnDragEnded();
            break;
        }
        OnDragged(point);
        return true;
    case NSystemEventType::MouseWheel:
        ChangeValue(*value_ + event.GetWheelSteps() * kWheelStep);
        return true;
    case NSystemEventType::FocusLost:
    case NSystemEventType::Hiding:
        OnDragEnded();
        break;
    default:
        break;
    }
    return NControl::ProcessKeyboardEvent(event);
}

NStdCursor NSignalGeneratorViewer::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    if (dragging_)
        return NStdCursor::Hollow;
    if (value_ != nullptr)
        return NStdCursor::ArrowLR;
    return NControl::GetCursorAt(x, y, cursor);
}

void NSignalGeneratorViewer::ChangeValue(double value) {
    // std::clamp would let a NaN through, so it is dropped here, before it can be stored.
    if (!std::isfinite(value))
        return;
    {
        const NSynchronizerLocker locker(displayed_->GetLock());
        *value_ = std::clamp(value, -1.0, 1.0);
    }
    // Posted after the lock is released, and also when the clamp left the value as it was.
    PostChange();
    phaseEvent.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

void NSignalGeneratorViewer::OnDragStarted(NPoint point) {
    dragging_ = true;
    reference_ = point;
}

void NSignalGeneratorViewer::OnDragged(NPoint point) {
    const NRect content = GetContentRectangle();
    // An empty content area has no scale: a drag over it would give no finite phase.
    const double width = static_cast<double>(content.right) - content.left + 1;
    if (width < 1)
        return;
    // Moves by the distance from the reference point: 10 pixels right in a content 200 wide adds
    // 0.05.
    ChangeValue(*value_ + (point.x - reference_.x) / width);
    // The pointer is already at the reference, as after being put back, so it is not moved again.
    if (point.x == reference_.x && point.y == reference_.y)
        return;
    // When the pointer stays where it is, the next distance must start here, or this one would be
    // added a second time.
    if (!SetCursorPosition(reference_.x + content.left, reference_.y + content.top))
        reference_ = point;
}

void NSignalGeneratorViewer::OnDragEnded() {
    dragging_ = false;
}
