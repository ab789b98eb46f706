#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NControlValue.h"
#include "values/NValueList.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using NIntValue = NValueNumber<int>;

/// Counts the change events a control posts, once the processor has delivered them.
class ChangeCounter : public NEventTarget {
public:
    explicit ChangeCounter(NControl& control) {
        control.changeEvent.AddHandler(this, &ChangeCounter::OnChange);
    }
    int Delivered() {
        gEventProcessor.ProcessEvents();
        return std::exchange(count_, 0);
    }
    void OnChange(NOnNotifyParams&) { ++count_; }

private:
    int count_ = 0;
};

std::unique_ptr<NIntValue> MakeInt(int value, int minimum = 0, int maximum = 100) {
    auto made = std::make_unique<NIntValue>(NValueRef<int>(), minimum, maximum);
    made->Set(value);
    return made;
}

NString ShownText(NControlValue& control) {
    return control.GetContent()->GetText();
}

constexpr const char* kSteps[] = {"low", "middle", "high"};

} // namespace

TEST(ControlValue, ShowsTheValueOrTheRangeLowerEndFirst) {
    auto low = MakeInt(70);
    auto high = MakeInt(30);
    NControlValue range(nullptr, "range", low.get(), false, high.get(), false);
    // The ends crossed: they are exchanged and the lower one comes first.
    EXPECT_EQ(ShownText(range), "30 .. 70");
    EXPECT_EQ(low->Get(), 30);
    EXPECT_EQ(high->Get(), 70);
    EXPECT_EQ(range.GetContent()->GetTextFormat(), 25);

    NControlValue single(nullptr, "single", low.get(), false);
    EXPECT_EQ(ShownText(single), "30");

    NControlValue none(nullptr, "none", nullptr, false);
    none.Actualise();
    EXPECT_EQ(ShownText(none), "");
    EXPECT_EQ(none.GetContent()->GetTextFormat(), NContentData::kBuilderTextFormat);
}

TEST(ControlValue, ChangesMoveTheChosenValueAndPostOnlyRealChanges) {
    auto low = MakeInt(20);
    auto high = MakeInt(60);
    NControlValue control(nullptr, "range", low.get(), false, high.get(), false);
    ChangeCounter changes(control);

    // Integer values take a quarter of the steps, at least one.
    control.StepValue(8, false);
    EXPECT_EQ(low->Get(), 22);
    control.StepValue(-5, true);
    EXPECT_EQ(high->Get(), 59);
    EXPECT_EQ(ShownText(control), "22 .. 59");
    EXPECT_EQ(changes.Delivered(), 2);

    control.StepValue(0, false);
    control.SetNormalizedValue(0.22, false);
    EXPECT_EQ(changes.Delivered(), 0);

    struct Case {
        double position;
        bool second;
        int low;
        int high;
    };
    const Case cases[] = {{1.7, true, 22, 100}, {-3.0, false, 0, 100}, {0.5, false, 50, 100}};
    for (const Case& c : cases) {
        control.SetNormalizedValue(c.position, c.second);
        EXPECT_EQ(low->Get(), c.low) << c.position;
        EXPECT_EQ(high->Get(), c.high) << c.position;
    }
    EXPECT_EQ(changes.Delivered(), 3);

    low->SetDefaultValue(10);
    high->SetDefaultValue(90);
    control.ResetToDefault();
    EXPECT_EQ(low->Get(), 10);
    EXPECT_EQ(high->Get(), 90);
    EXPECT_EQ(ShownText(control), "10 .. 90");
    EXPECT_EQ(changes.Delivered(), 1);

    // Asking for an upper end that a single value does not have changes nothing.
    NControlValue single(nullptr, "single", low.get(), false);
    ChangeCounter singleChanges(single);
    single.StepValue(1, true);
    single.SetNormalizedValue(1.0, true);
    EXPECT_EQ(low->Get(), 10);
    EXPECT_EQ(singleChanges.Delivered(), 0);

    NControlValue none(nullptr, "none", nullptr, false);
    none.StepValue(1, false);
    none.ResetToDefault();
    none.SetNormalizedValue(1.0, false);
    EXPECT_FALSE(none.IsDiscrete());
}

TEST(ControlValue, DiscreteStepsWrapAtBothEnds) {
    NValueList<const char*> steps(NValueRef<int>(), kSteps, 3);
    NControlValue control(nullptr, "steps", &steps, false);
    ChangeCounter changes(control);
    ASSERT_TRUE(control.IsDiscrete());

    struct Case {
        int32_t delta;
        int expected;
    };
    const Case cases[] = {{-1, 2}, {1, 0}, {4, 1}, {-7, 0}};
    for (const Case& c : cases) {
        control.StepDiscrete(c.delta);
        EXPECT_EQ(steps.GetDiscreteIndex(), c.expected) << c.delta;
    }
    EXPECT_EQ(changes.Delivered(), 4);

    NOnItemParams<int32_t> chosen;
    chosen.item = 2;
    control.OnStepMenuItem(chosen);
    EXPECT_EQ(steps.GetDiscreteIndex(), 2);
    chosen.item = -1;
    control.OnStepMenuItem(chosen);
    EXPECT_EQ(steps.GetDiscreteIndex(), 2);
    EXPECT_EQ(changes.Delivered(), 1);

    // A range and a continuous value have no steps to cycle.
    auto low = MakeInt(1);
    auto high = MakeInt(2);
    NControlValue range(nullptr, "range", low.get(), false, high.get(), false);
    EXPECT_FALSE(range.IsDiscrete());
    range.StepDiscrete(1);
    EXPECT_EQ(low->Get(), 1);
}

TEST(ControlValue, StateKeepsBothEndsOfARange) {
    auto low = MakeInt(20);
    auto high = MakeInt(80);
    NControlValue saved(nullptr, "range", low.get(), false, high.get(), false);
    NXMLItem state("ControlState");
    EXPECT_TRUE(saved.SaveState(state));
    ASSERT_NE(state.FindSubItem("MaxValue"), nullptr);

    auto loadedLow = MakeInt(0);
    auto loadedHigh = MakeInt(0);
    NControlValue loaded(nullptr, "range", loadedLow.get(), false, loadedHigh.get(), false);
    int loadedCalls = 0;
    struct Listener : NEventTarget {
        int* calls;
        void OnLoaded(NOnNotifyParams&) { ++*calls; }
    } listener;
    listener.calls = &loadedCalls;
    loaded.stateLoadedCallbacks.AddHandler(&listener, &Listener::OnLoaded);
    loaded.LoadState(state);
    EXPECT_EQ(loadedLow->Get(), 20);
    EXPECT_EQ(loadedHigh->Get(), 80);
    EXPECT_EQ(ShownText(loaded), "20 .. 80");
    EXPECT_EQ(loadedCalls, 1);

    // A single value writes no upper end; a state without the value's attribute gives the default.
    NControlValue single(nullptr, "single", low.get(), false);
    NXMLItem singleState("ControlState");
    single.SaveState(singleState);
    EXPECT_EQ(singleState.FindSubItem("MaxValue"), nullptr);

    low->SetDefaultValue(5);
    high->SetDefaultValue(95);
    saved.LoadState(NXMLItem("ControlState"));
    EXPECT_EQ(low->Get(), 5);
    EXPECT_EQ(high->Get(), 95);
}

TEST(ControlValue, DeletesOnlyTheValuesItOwns) {
    auto borrowed = MakeInt(40);
    { const NControlValue control(nullptr, "owner", MakeInt(1).release(), true, borrowed.get(), false); }
    // The borrowed value outlives the control (a sanitizer run also sees the owned one go).
    EXPECT_EQ(borrowed->Get(), 40);
}

namespace {

/// A value-element loader for the test: type "int" with "max" and "value"; any other type is none.
std::unique_ptr<NValue> LoadIntElement(const NXMLItem& element) {
    if (element.GetAttributeOr("type", "") != NString("int"))
        return nullptr;
    auto value = MakeInt(0, 0, static_cast<int>(element.GetAttributeOr("max", "100").ToInteger()));
    value->Set(static_cast<int>(element.GetAttributeOr("value", "0").ToInteger()));
    return value;
}

} // namespace

TEST(ControlValue, DescriptionsGiveTheControlValuesOfItsOwn) {
    NSetValueElementLoader(&LoadIntElement);
    auto borrowed = MakeInt(5);
    NControlValue control(nullptr, "knob", borrowed.get(), false);

    NXMLItem element("knob");
    element.SetAttribute("font", "bold");
    NXMLItem* value = element.AddSubItem("value");
    value->SetAttribute("type", "int");
    value->SetAttribute("value", "7");
    NXMLItem* upper = element.AddSubItem("maxvalue");
    upper->SetAttribute("type", "int");
    upper->SetAttribute("value", "9");
    control.LoadFromXml(element);
    ASSERT_NE(control.GetValue(), nullptr);
    EXPECT_NE(control.GetValue(), borrowed.get());
    EXPECT_EQ(ShownText(control), "7 .. 9");
    EXPECT_EQ(control.GetContent()->GetFontId(), static_cast<int32_t>(NStdFont::Bold));
    EXPECT_EQ(control.GetOptions() & (NControlValue::kOwnsValue | NControlValue::kOwnsSecondValue),
              NControlValue::kOwnsValue | NControlValue::kOwnsSecondValue);

    // Without a "value" element the value stays; one of no known type leaves the control without one.
    NXMLItem again("knob");
    again.AddSubItem("maxvalue")->SetAttribute("type", "unknown");
    control.LoadFromXml(again);
    EXPECT_EQ(ShownText(control), "7");
    EXPECT_EQ(control.GetSecondValue(), nullptr);
    NSetValueElementLoader(nullptr);
}
