/*
 * Checks content and value controls inside windows of the GUI fixture, comparing measurements and
 * painted pixels with figures computed from the test style. Typed input runs through a scripted
 * dialog service registered with the window manager: prompting a control opens a bare window, and
 * the test then calls the handler that came with the request. Change notifications arrive only
 * once the event processor has run, so tests drain it before counting.
 */
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControlContent.h"
#include "gui/controls/NControlValue.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowServices.h"
#include "support/NGuiFixture.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kChar = NTestStyle::kCharWidth;
constexpr int32_t kLine = NTestStyle::kLineHeight;
const int32_t kBorderX = NTestStyle::StdMetric(NStdMetric::XBorderInContent);
const int32_t kBorderY = NTestStyle::StdMetric(NStdMetric::YBorderInContent);

/// A content control that records the blocks `SetContent` hands it.
class RecordingContent : public NControlContent {
public:
    using NControlContent::NControlContent;
    // Records the block and does not call the base class. The recorded pointers hold no reference,
    // so they can identify content only while something else keeps it alive.
    void DetachContent(NContentRef& content) override { detached.push_back(content.GetBlock()); }
    std::vector<NSharedContent*> detached;
};

/// The text-entry dialogs of the window manager, scripted: each opened dialog is a bare window whose
/// handler the test calls.
class ScriptedTextEntry : public NTextEntryDialogs {
public:
    // Returns a parentless window and keeps only a watch on it, so closing it is left to the
    // caller. Title, text and owner are appended on each call; kind, target and handler are
    // overwritten and describe the latest opening.
    NControl* OpenEditTextDialog(NContentRef title, const NString& initialText, NControl& owner,
                                 NEventTarget& target, Handler onEntered, const void* inputKind,
                                 uint32_t) override {
        // The previous dialog is still open while the next one opens.
        previousAliveAtOpen = lastDialog.IsAlive();
        titles.push_back(title->GetText());
        initialTexts.push_back(initialText);
        owners.push_back(&owner);
        // The untyped pointer is read as an NValueType during the call and not kept. A null
        // pointer is recorded as Choice.
        kind = inputKind != nullptr ? *static_cast<const NValueType*>(inputKind) : NValueType::Choice;
        entryTarget = &target;
        handler = onEntered;
        auto* dialog = new NControl(nullptr, "dialog");
        // The watch is replaced only after previousAliveAtOpen was read from it; the other order
        // would report on the new dialog.
        lastDialog = dialog->Watch();
        // Runs with the dialog already watched but not yet returned, so the caller does not hold
        // it yet. A test can delete the calling control at this moment.
        if (whileOpening)
            whileOpening();
        return dialog;
    }
    // Plays the user confirming a text. It needs an earlier opening, as handler and target are
    // null before that. It does not close the dialog itself, so one dialog can take several texts.
    void Enter(const NString& text) {
        NOnStringParams params;
        params.text = text;
        handler(*entryTarget, params);
    }

    std::vector<NString> titles;
    std::vector<NString> initialTexts;
    std::vector<NControl*> owners;
    NValueType kind = NValueType::Choice;
    bool previousAliveAtOpen = false;
    NControlWatch lastDialog;
    NEventTarget* entryTarget = nullptr;
    Handler handler = nullptr;
    /// What the posted events worked off while the dialog shows do.
    std::function<void()> whileOpening;
};

class ContentControls : public NGuiFixture {
protected:
    /// The columns of row `y` of a control (own coordinates) whose pixel has `color`.
    int32_t CountInRow(const NControl& control, int32_t y, NColor color) {
        int32_t count = 0;
        for (int32_t x = 0; x < control.GetWidth(); ++x)
            count +=
                PixelAt(*control.GetWindow(), control.GetWindowX() + x, control.GetWindowY() + y) == color;
        return count;
    }
};

using NIntValue = NValueNumber<int>;

} // namespace

TEST_F(ContentControls, MeasureTheirContentWithTheStylesDrawer) {
    NWindow& window = MakeColumn({200, 100});
    auto& fixed = Add<NControlContent>(window, "fixed", NMakeTextContent("Hello"));
    auto& wrapped = Add<NControlContent>(window, "wrapped",
                                         NMakeTextContent("aaa bb cccc", NContentData::kDefaultTextFormat));
    wrapped.EditState().plastic = true;

    int32_t width = 0;
    int32_t height = 0;
    fixed.GetMinimalContentSize(width, height);
    EXPECT_EQ(NSize(width, height), (NSize{5 * kChar + 2 * kBorderX, kLine + 2 * kBorderY}));
    // A plastic control needs only its widest word, and its unwrapped height.
    wrapped.GetMinimalContentSize(width, height);
    EXPECT_EQ(NSize(width, height), (NSize{4 * kChar + 2 * kBorderX, kLine + 2 * kBorderY}));
    // Three lines at the widest word, and the width at which two lines do.
    EXPECT_EQ(wrapped.ComputePlasticSize(NExtent::Width, 4 * kChar + 2 * kBorderX), 3 * kLine + 2 * kBorderY);
    // At four characters of width "aaa bb" does not fit, so each word gets its own line. With two
    // lines the split is "aaa bb" over "cccc", and the first sets the width. The extent passed
    // names the given dimension; the result is the other one.
    EXPECT_EQ(wrapped.ComputePlasticSize(NExtent::Height, 2 * kLine + 2 * kBorderY),
              Style().GetStdFont(NStdFont::Normal, nullptr, 0)->GetTextWidth("aaa bb") + 2 * kBorderX);
}

TEST_F(ContentControls, ReplacedContentLeavesOtherHoldersAlone) {
    NWindow& window = MakeColumn({200, 100});
    NContentRef shared = NMakeTextContent("shared");
    auto& first = Add<RecordingContent>(window, "first", shared);
    auto& second = Add<NControlContent>(window, "second", shared);
    EXPECT_EQ(shared.GetBlock()->GetReferenceCount(), 3);

    const NContentRef replacement = NMakeTextContent("new");
    first.SetContent(replacement);
    EXPECT_EQ(first.GetContent()->GetText(), "new");
    EXPECT_EQ(second.GetContent()->GetText(), "shared");
    EXPECT_EQ(shared.GetBlock()->GetReferenceCount(), 2);
    ASSERT_EQ(first.detached.size(), 1U);
    // The override is called once, and what it is handed is the incoming content, not the one
    // being replaced.
    EXPECT_EQ(first.detached[0], replacement.GetBlock());
    EXPECT_EQ(first.GetContentPointer()->GetBlock(), replacement.GetBlock());
}

TEST_F(ContentControls, PaintTheirContentAndTheInvertedShapeWhenAsked) {
    NWindow& window = MakeColumn({200, 100});
    auto& label = Add<NControlContent>(window, "label", NMakeTextContent("###"));
    auto& inverted = Add<NControlContent>(window, "inverted", NMakeEmptyContent());
    inverted.EditState().colorInversion = true;
    ShowSized(window);

    // Text pixels lie inside the label's frame and content borders, three characters wide.
    const NColor fill = NTestStyle::FillColor(label.GetControlType());
    const NColor frame = NTestStyle::FrameColor(label.GetControlType());
    const int32_t first = NTestStyle::kBorder + kBorderX;
    int32_t marked = 0;
    int32_t outside = 0;
    for (int32_t y = 0; y < label.GetHeight(); ++y)
        for (int32_t x = 0; x < label.GetWidth(); ++x) {
            const NColor pixel = PixelAt(window, label.GetWindowX() + x, label.GetWindowY() + y);
            if (pixel == fill || pixel == frame)
                continue;
            ++marked;
            outside += x < first || x >= first + 3 * kChar ? 1 : 0;
        }
    // Without this check the next one would also pass for a label that painted no text at all.
    EXPECT_GT(marked, 0);
    EXPECT_EQ(outside, 0);

    NColor shape = NTestStyle::StdColor(NStdColor::Shape);
    // Inversion is taken per colour channel, so a channel of 40 becomes 215, while alpha stays as
    // it is.
    shape = NColor{static_cast<uint8_t>(255 - shape.blue), static_cast<uint8_t>(255 - shape.green),
                   static_cast<uint8_t>(255 - shape.red), shape.alpha};
    EXPECT_EQ(CountInRow(inverted, inverted.GetHeight() / 2, shape), inverted.GetWidth());

    // The hit test asks the style about a point of window coordinates.
    EXPECT_TRUE(label.ContainsPoint(label.GetWindowX(), label.GetWindowY()));
    EXPECT_FALSE(label.ContainsPoint(label.GetWindowX() + label.GetWidth(), label.GetWindowY()));
}

TEST_F(ContentControls, TheValueBarFollowsTheValueAndNeedsOne) {
    NWindow& window = MakeColumn({101, 100});
    NIntValue half(NValueRef<int>(), 0, 100);
    half.Set(50);
    auto& bar = Add<NControlValue>(window, "bar", &half);
    bar.SetValueBarOpacity(255);
    auto& empty = Add<NControlValue>(window, "empty", nullptr);
    empty.SetValueBarOpacity(255);
    ShowSized(window);

    const NColor shape = NTestStyle::StdColor(NStdColor::Shape);
    const NRect& client = bar.GetClientRectangle();
    // Half of the client width, rounded half up, and the end column included.
    const int32_t end =
        client.left + static_cast<int32_t>(std::floor(0.5 * (client.right - client.left) + 0.5));
    // For a client span of 99 the formula gives floor(49.5 + 0.5) = 50, so column left + 50 is
    // painted and left + 51 is not.
    EXPECT_EQ(PixelAt(window, bar.GetWindowX() + end, bar.GetWindowY() + client.bottom), shape);
    EXPECT_NE(PixelAt(window, bar.GetWindowX() + end + 1, bar.GetWindowY() + client.bottom), shape);
    EXPECT_EQ(CountInRow(empty, empty.GetHeight() - 1, shape), 0);
}

TEST_F(ContentControls, TypedValuesGoThroughTheTextEntryDialog) {
    ScriptedTextEntry dialogs;
    Manager().SetTextEntryDialogs(&dialogs);
    NWindow& window = MakeColumn({200, 100});
    NIntValue low(NValueRef<int>(), 0, 100);
    NIntValue high(NValueRef<int>(), 0, 100);
    low.Set(10);
    high.Set(20);
    auto& range = Add<NControlValue>(window, "range", &low, &high);
    ShowSized(window);
    struct ChangeCounter : NEventTarget {
        int changes = 0;
        void OnChange(NOnNotifyParams&) { ++changes; }
    } counter;
    range.changeEvent.AddHandler(&counter, &ChangeCounter::OnChange);
    // Changes are posted rather than called directly, so the queue is worked off first. Reading
    // resets the counter, and each call reports only what came since the previous one.
    auto delivered = [&] {
        gEventProcessor.ProcessEvents();
        return std::exchange(counter.changes, 0);
    };

    // The flag picks the end of the range: false the lower value, true the upper.
    range.PromptNewValue(false);
    ASSERT_EQ(dialogs.titles.size(), 1U);
    EXPECT_EQ(dialogs.titles[0], "Enter new value");
    EXPECT_EQ(dialogs.initialTexts[0], "10");
    EXPECT_EQ(dialogs.owners[0], &range);
    EXPECT_EQ(dialogs.kind, NValueType::Integer);
    dialogs.Enter("15");
    EXPECT_EQ(low.Get(), 15);
    EXPECT_EQ(range.GetContent()->GetText(), "15 .. 20");
    EXPECT_EQ(delivered(), 1);
    // Text that reads as the same value, or does not read at all, changes nothing and tells nobody.
    for (const char* same : {"15", "fifteen", ""}) {
        dialogs.Enter(same);
        EXPECT_EQ(low.Get(), 15) << same;
        EXPECT_EQ(range.GetContent()->GetText(), "15 .. 20") << same;
        EXPECT_EQ(delivered(), 0) << same;
    }

    // Copied because the next prompt overwrites lastDialog.
    const NControlWatch first = dialogs.lastDialog;
    range.PromptNewValue(true);
    EXPECT_TRUE(dialogs.previousAliveAtOpen);
    // The old dialog was still alive while the new one opened and is gone once the prompt returns,
    // so the control lets go of it only after the service was asked.
    EXPECT_FALSE(first.IsAlive());
    EXPECT_EQ(dialogs.titles[1], "Enter new maximum value");
    dialogs.Enter("30");
    EXPECT_EQ(high.Get(), 30);

    // The control closes the dialog it holds when it goes.
    const NControlWatch second = dialogs.lastDialog;
    DeleteWindow(window);
    EXPECT_FALSE(second.IsAlive());
    // The manager was given a pointer to a local object, so it has to let go before that object is
    // destroyed.
    Manager().SetTextEntryDialogs(nullptr);
}

TEST_F(ContentControls, AControlDeletedWhileItsDialogOpensLeavesNoDialogBehind) {
    ScriptedTextEntry dialogs;
    Manager().SetTextEntryDialogs(&dialogs);
    NWindow& window = MakeColumn({200, 100});
    NIntValue value(NValueRef<int>(), 0, 100);
    auto& control = Add<NControlValue>(window, "value", &value);
    ShowSized(window);

    // A handler run while the dialog shows closes the editor, and the control with it.
    dialogs.whileOpening = [&] { DeleteWindow(window); };
    // The window, and this control with it, is destroyed inside this call. The method therefore
    // has to notice that before it touches a member again, and still close the dialog it was
    // handed. Neither reference may be used from here on.
    control.PromptNewValue(false);
    EXPECT_FALSE(dialogs.lastDialog.IsAlive());
    Manager().SetTextEntryDialogs(nullptr);
}
