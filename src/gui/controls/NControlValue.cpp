/*
 * Ties a control's text content to one value, or to two that form a range. Edits by fine step,
 * position, typed text or menu choice take the control's write lock, change the value, then let
 * Actualise rewrite the content and PostChange report the edit. SetValue and both loading methods
 * refresh the text but post no change. Actualise takes the write lock itself and is often called
 * with it already held, so that lock has to admit the same thread again.
 */
#include "gui/controls/NControlValue.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "foundation/threads/NERWLock.h"
#include "foundation/threads/NSynchronizationObject.h"
#include "graphics/NDrawer.h"
#include "gui/system/NWindowServices.h"
#include "gui/system/NWindows.h"
#include "values/NValue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

/// The text format of a value's text: centred, single line, vertically centred.
constexpr uint8_t kValueTextFormat = 25;
/// A value of at most this many steps is measured at every step for its widest text; any other at its
/// ends and the tenths between them.
constexpr int32_t kMeasuredSteps = 64;
constexpr int32_t kMeasuredPositions = 10;
// SaveState writes the upper end under this name and LoadState looks for it there, so another name
// would make states saved earlier load the upper end's default.
constexpr const char* kSecondValueItem = "MaxValue";

// The release store in NSetValueElementLoader pairs with the acquire load in LoadFromXml: a thread
// that sees the loader also sees everything written before it was installed.
std::atomic<NValueElementLoader> valueElementLoader{nullptr};

/// The input kind the text-entry dialog checks: a pointer to the value type, which lives as long as the
/// library.
const void* InputKindOf(NValueType type) noexcept {
    // The type's number is the index, so the order here has to be that of NValueType, and a new
    // type needs an entry or the look-up runs past the end. The array is static because the
    // returned pointer is used after this function has ended.
    static constexpr NValueType kKinds[] = {NValueType::Floating, NValueType::Integer, NValueType::Choice};
    return &kKinds[static_cast<int>(type)];
}

/// The attributes of a state item, in an item of its own: values read their attribute through the item's
/// look-up cache, which a const item cannot give them.
NXMLItem AttributesOf(const NXMLItem& item) {
    // Only the name and the attributes are taken over, not the sub-items; LoadState therefore
    // looks for the upper end in the original item.
    NXMLItem copy(item.Name());
    for (int32_t i = 0; i < item.GetAttributes().GetCount(); ++i)
        copy.SetAttribute(item.GetAttributes()[i]->name, item.GetAttributes()[i]->value);
    return copy;
}

} // namespace

void NSetValueElementLoader(NValueElementLoader loader) noexcept {
    valueElementLoader.store(loader, std::memory_order_release);
}

// A null `value` leaves the content empty even when `second` is given, as a range needs both.
// Called from a constructor, Actualise is this class's version, not that of a derived class.
NControlValue::NControlValue(NControl* parent, NString id, NValue* value, NValue* second)
    : NControlContent(parent, std::move(id), NMakeEmptyContent()) {
    value_.Borrow(value);
    second_.Borrow(second);
    if (value_.Get() != nullptr)
        Actualise();
}

NControlValue::NControlValue(NControl* parent, NString id, NOwnedPointer<NValue> value,
                             NOwnedPointer<NValue> second)
    : NControlContent(parent, std::move(id), NMakeEmptyContent()), value_(std::move(value)),
      second_(std::move(second)) {
    if (value_.Get() != nullptr)
        Actualise();
}

NControlValue::~NControlValue() {
    // Both windows are deleted in the body, while the control's other members still exist, because
    // they hold handlers that lead back to this control.
    editDialog_.reset();
    // A menu that is open closes as it goes, and that close is no choice to take.
    if (stepMenu_ != nullptr)
        stepMenu_->closeEvent.RemoveTarget(this);
    stepMenu_.reset();
}

void NControlValue::LoadFromXml(const NXMLItem& element) {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    NControlContent::LoadFromXml(element);
    // The pointer is read once into a local, so a loader removed meanwhile cannot become null
    // between this test and the two calls.
    if (const NValueElementLoader loader = valueElementLoader.load(std::memory_order_acquire)) {
        auto take = [&](const char* name, NOwnedPointer<NValue>& value) {
            if (const NXMLItem* described = element.FindSubItem(name))
                value.Own(loader(*described));
        };
        take("value", value_);
        take("maxvalue", second_);
    }
    Actualise();
}

void NControlValue::OnPlacementChanged() {
    NControlContent::OnPlacementChanged();
    Actualise();
}

void NControlValue::GetMinimalContentSize(int32_t& width, int32_t& height) {
    NControlContent::GetMinimalContentSize(width, height);
    if (value_.Get() == nullptr)
        return;
    // The values of `measuredWith_` compete with the lower end alone, so they have to be compared
    // before the separator and the upper end are appended.
    NString widest = WidestText(*value_.Get());
    for (const NValue* other : measuredWith_)
        if (other != nullptr)
            widest = Wider(std::move(widest), WidestText(*other));
    if (second_.Get() != nullptr) {
        widest += " .. ";
        widest += WidestText(*second_.Get());
    }
    const NSize size = MeasureTextContent(widest, kValueTextFormat);
    // This is the width of the text alone, kept before the maximum with the base class's width is
    // taken.
    widestTextWidth_ = size.width;
    width = std::max(width, size.width);
    height = std::max(height, size.height);
}

NString NControlValue::WidestText(const NValue& value) {
    std::vector<NString> texts;
    const int32_t steps = value.GetStepCount();
    // With 64 steps all 64 texts are measured; with 65, or with none for a continuous value, the
    // eleven positions 0.0, 0.1 and so on to 1.0 are.
    if (steps > 0 && steps <= kMeasuredSteps) {
        for (int32_t i = 0; i < steps; ++i)
            texts.push_back(value.GetStepText(i));
    } else {
        for (int32_t i = 0; i <= kMeasuredPositions; ++i)
            texts.push_back(value.GetTextAtPosition(static_cast<double>(i) / kMeasuredPositions));
    }
    NString widest;
    // Starting at -1 lets the first text win even when its width is 0; of equally wide texts the
    // first stays.
    int32_t widestWidth = -1;
    for (const NString& text : texts) {
        const int32_t textWidth = MeasureTextContent(text, kValueTextFormat).width;
        if (textWidth > widestWidth) {
            widestWidth = textWidth;
            widest = text;
        }
    }
    return widest;
}

NString NControlValue::Wider(NString first, NString second) {
    return MeasureTextContent(second, kValueTextFormat).width >
                   MeasureTextContent(first, kValueTextFormat).width
               ? std::move(second)
               : std::move(first);
}

// The bar is drawn before the content, so the text lies on top of it.
void NControlValue::Paint(NDrawer& drawer) {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    if (valueBarOpacity_ != 0 && value_.Get() != nullptr) {
        // The bar runs along the whole client area, of which the ancestors may show only a part.
        const NRect& client = GetClientRectangle();
        double position = value_->GetNormalized();
        // A position that is not a number or is infinite counts as 0; converting such a result to
        // an integer below would be undefined.
        position = std::isfinite(position) ? std::clamp(position, 0.0, 1.0) : 0.0;
        // Rounds to the nearest pixel, halves upwards: a client area from 10 to 60 at position
        // 0.25 gives 10 + 12.5 + 0.5, so 23.
        const double end = std::floor(client.left + position * (client.right - client.left) + 0.5);
        // The upper bound is at least `client.left`, because std::clamp needs ordered bounds and a
        // rectangle may have its right side left of its left side.
        const int32_t right =
            std::clamp(static_cast<int32_t>(end), client.left, std::max(client.left, client.right));
        NColor color = GetStyleColor(NStdColor::Shape);
        // Scales the colour's own alpha by the bar's opacity. The + 1 makes full strength exact:
        // 255 * 256 >> 8 is 255, while opacity 128 with alpha 127 gives 128 * 128 >> 8, which is
        // 64.
        color.alpha = static_cast<uint8_t>(valueBarOpacity_ * (color.alpha + 1) >> 8);
        drawer.FillRectangle(client.left, client.top, right, client.bottom, color, NColorOp::Alphablend);
    }
    NControlContent::Paint(drawer);
}

void NControlValue::SetValue(NOwnedPointer<NValue> value) {
    {
        // Paint reads the value under the read lock, so replacing it under the write lock keeps an
        // owned value from being deleted while it is being painted.
        NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
        value_ = std::move(value);
    }
    Actualise();
}

void NControlValue::SetValue(NValue* value) {
    NOwnedPointer<NValue> borrowed;
    borrowed.Borrow(value);
    SetValue(std::move(borrowed));
}

void NControlValue::Actualise() {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    {
        NSynchronizerLocker contentLock(GetContentLock());
        NContentRef& content = *GetContentPointer();
        if (value_.Get() != nullptr && second_.Get() != nullptr) {
            const double low = value_->GetNormalized();
            const double high = second_->GetNormalized();
            // Both positions were read before either is written. With the value at 0.7 and the
            // upper end at 0.2, the value goes to 0.2 and the upper end to 0.7, so the text reads
            // upwards again. The exchange posts no change of its own.
            if (high < low) {
                value_->SetNormalized(high);
                second_->SetNormalized(low);
            }
            NString text = value_->GetText();
            text += " .. ";
            text += second_->GetText();
            NContentData& data = content.MakePrivate();
            data.SetText(text);
            data.SetTextFormat(kValueTextFormat);
        } else if (value_.Get() != nullptr) {
            NContentData& data = content.MakePrivate();
            data.SetText(value_->GetText());
            data.SetTextFormat(kValueTextFormat);
        } else {
            // Reached without a first value, also when an upper end is held: the text becomes
            // empty.
            NContentData& data = content.MakePrivate();
            data.SetText(NString());
            data.SetTextFormat(NContentData::kBuilderTextFormat);
        }
    }
    // The content lock has been let go by here; the control's write lock is still held.
    InvalidateInWindow();
}

bool NControlValue::SaveState(NXMLItem& item) {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    // In the lines below, Store stands left of the `||` so that it always runs; with `recorded`
    // first, an earlier success would skip the storing.
    bool recorded = NControlContent::SaveState(item);
    if (value_.Get() != nullptr)
        recorded = value_->Store(item) || recorded;
    if (value_.Get() != nullptr && second_.Get() != nullptr) {
        // An existing sub-item is reused, so saving twice into the same item does not add a second
        // one.
        NXMLItem* upper = item.FindSubItem(kSecondValueItem);
        if (upper == nullptr)
            upper = item.AddSubItem(kSecondValueItem);
        recorded = second_->Store(*upper) || recorded;
    }
    return recorded;
}

void NControlValue::LoadState(const NXMLItem& item) {
    {
        // The block ends this lock before the callbacks run, so they see the loaded values and
        // shown text without the lock taken here.
        NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
        NControlContent::LoadState(item);
        if (value_.Get() != nullptr) {
            NXMLItem attributes = AttributesOf(item);
            value_->Load(attributes);
            if (second_.Get() != nullptr) {
                // A state without the upper end's item gives it its default, as a missing attribute does.
                const NXMLItem* stored = item.FindSubItem(kSecondValueItem);
                NXMLItem upper = stored != nullptr ? AttributesOf(*stored) : NXMLItem(kSecondValueItem);
                second_->Load(upper);
            }
        }
        Actualise();
    }
    stateLoadedCallbacks.Invoke(NOnNotifyParams{nullptr, this});
}

void NControlValue::StepValue(int32_t steps, bool second) {
    NValue* target = second ? second_.Get() : value_.Get();
    if (value_.Get() == nullptr || target == nullptr || steps == 0)
        return;
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    // StepFine tells whether the value moved; when it did not, nothing is redrawn or posted.
    if (target->StepFine(steps)) {
        Actualise();
        PostChange();
    }
}

void NControlValue::ResetToDefault() {
    if (value_.Get() == nullptr)
        return;
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    // Both ends are reset before the single refresh and post, so listeners get one change for the
    // whole range.
    bool changed = value_->SetDefault();
    if (second_.Get() != nullptr)
        changed = second_->SetDefault() || changed;
    if (changed) {
        Actualise();
        PostChange();
    }
}

void NControlValue::SetNormalizedValue(double position, bool second) {
    NValue* target = second ? second_.Get() : value_.Get();
    if (value_.Get() == nullptr || target == nullptr)
        return;
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    if (target->SetNormalized(std::clamp(position, 0.0, 1.0))) {
        Actualise();
        PostChange();
    }
}

bool NControlValue::IsDiscrete() const {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    return value_.Get() != nullptr && second_.Get() == nullptr && value_->GetStepCount() > 0;
}

void NControlValue::StepDiscrete(int32_t delta) {
    if (!IsDiscrete())
        return;
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    const int64_t count = value_->GetStepCount();
    // The remainder of a negative number is negative in C++, hence the second addition and
    // remainder: with 5 steps, index 0 and delta -1 give (-1 + 5) % 5 = 4, and index 4 with delta
    // 1 gives 0. The 64-bit sum cannot overflow for a large delta.
    const int64_t next = ((value_->GetDiscreteIndex() + static_cast<int64_t>(delta)) % count + count) % count;
    if (value_->SetStep(static_cast<int>(next)))
        Actualise();
    // Posting and repainting do not depend on SetStep's result, unlike in OnStepMenuItem; with a
    // single step the index stays 0 and the change is still posted.
    PostChange();
    Repaint();
}

std::vector<NString> NControlValue::GetStepTexts() const {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    std::vector<NString> texts;
    if (!IsDiscrete())
        return texts;
    const int32_t count = value_->GetStepCount();
    if (count > kMaxMenuSteps)
        return texts;
    texts.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        texts.push_back(value_->GetStepText(i));
    return texts;
}

void NControlValue::PromptNewValue(bool second) {
    NValue* target = second ? second_.Get() : value_.Get();
    NWindows* windows = NGetWindowManager();
    NTextEntryDialogs* dialogs = windows != nullptr ? windows->GetTextEntryDialogs() : nullptr;
    if (target == nullptr || dialogs == nullptr)
        return;
    NContentRef title = NMakeTextContent(NTranslate(second ? "Enter new maximum value" : "Enter new value"),
                                         NContentData::kBuilderTextFormat);
    // The two lambdas have different types; the unary plus turns each into a plain function
    // pointer, which gives the conditional one common type.
    const NTextEntryDialogs::Handler onEntered =
        second ? +[](NEventTarget& control,
                     NOnStringParams&
                         params) { static_cast<NControlValue&>(control).OnSecondValueTextEntered(params); }
               : +[](NEventTarget& control, NOnStringParams& params) {
                     static_cast<NControlValue&>(control).OnValueTextEntered(params);
                 };
    // Showing the dialog may work off posted events, whose handlers may delete this control.
    const NControlWatch self = Watch();
    std::unique_ptr<NControl> dialog(dialogs->OpenEditTextDialog(std::move(title), target->GetText(), *this,
                                                                 *this, onEntered,
                                                                 InputKindOf(target->GetValueType()), 0));
    // When the control is gone no member may be touched; the local `dialog` deletes the new window
    // on return.
    if (!self.IsAlive())
        return;
    // The previous dialog goes only once the new one is open.
    editDialog_ = std::move(dialog);
}

void NControlValue::OnValueTextEntered(NOnStringParams& params) {
    if (value_.Get() == nullptr)
        return;
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    // Text that does not read as another value changes nothing; the shown text is refreshed either way.
    const bool changed = value_->SetText(params.text);
    Actualise();
    if (changed)
        PostChange();
}

void NControlValue::OnSecondValueTextEntered(NOnStringParams& params) {
    if (second_.Get() == nullptr)
        return;
    // Actualise may exchange the ends afterwards: with the lower end at 0.4, a typed upper end
    // that lands at 0.1 becomes the lower one.
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    // Text that does not read as another value changes nothing; the shown text is refreshed either way.
    const bool changed = second_->SetText(params.text);
    Actualise();
    if (changed)
        PostChange();
}

void NControlValue::OnStepMenuItem(NOnItemParams<int32_t>& params) {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    // The menu is modeless, and SetValue may have replaced the value since it opened, so the id is
    // checked against the step count of the value held now.
    if (value_.Get() == nullptr || params.item < 0 || params.item >= value_->GetStepCount())
        return;
    if (!value_->SetStep(params.item))
        return;
    Actualise();
    PostChange();
    Repaint();
}

void NControlValue::SetStepMenu(std::unique_ptr<NControl> menu) {
    stepMenu_ = std::move(menu);
}
