#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NControlValue.h"
#include "support/NPostCounter.h"
#include "values/NValueList.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using NIntValue = NValueNumber<int>;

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
    NControlValue range(nullptr, "range", low.get(), high.get());
    // The ends crossed: they are exchanged and the lower one comes first.
    EXPECT_EQ(ShownText(range), "30 .. 70");
    EXPECT_EQ(low->Get(), 30);
    EXPECT_EQ(high->Get(), 70);
    EXPECT_EQ(range.GetContent()->GetTextFormat(), 25);

    NControlValue single(nullptr, "single", low.get());
    EXPECT_EQ(ShownText(single), "30");

    NControlValue none(nullptr, "none", nullptr);
    none.Actualise();
    EXPECT_EQ(ShownText(none), "");
    EXPECT_EQ(none.GetContent()->GetTextFormat(), NContentData::kBuilderTextFormat);
}

TEST(ControlValue, ChangesMoveTheChosenValueAndPostOnlyRealChanges) {
    auto low = MakeInt(20);
    auto high = MakeInt(60);
    NControlValue control(nullptr, "range", low.get(), high.get());
    NPostCounter changes(control);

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
    NControlValue single(nullptr, "single", low.get());
    NPostCounter singleChanges(single);
    single.StepValue(1, true);
    single.SetNormalizedValue(1.0, true);
    EXPECT_EQ(low->Get(), 10);
    EXPECT_EQ(singleChanges.Delivered(), 0);

    NControlValue none(nullptr, "none", nullptr);
    none.StepValue(1, false);
    none.ResetToDefault();
    none.SetNormalizedValue(1.0, false);
    EXPECT_FALSE(none.IsDiscrete());
}

TEST(ControlValue, DiscreteStepsWrapAtBothEnds) {
    NValueList<const char*> steps(NValueRef<int>(), kSteps, 3);
    NControlValue control(nullptr, "steps", &steps);
    NPostCounter changes(control);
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
    NControlValue range(nullptr, "range", low.get(), high.get());
    EXPECT_FALSE(range.IsDiscrete());
    range.StepDiscrete(1);
    EXPECT_EQ(low->Get(), 1);
}

TEST(ControlValue, StateKeepsBothEndsOfARange) {
    auto low = MakeInt(20);
    auto high = MakeInt(80);
    NControlValue saved(nullptr, "range", low.get(), high.get());
    NXMLItem state("ControlState");
    EXPECT_TRUE(saved.SaveState(state));
    ASSERT_NE(state.FindSubItem("MaxValue"), nullptr);

    auto loadedLow = MakeInt(0);
    auto loadedHigh = MakeInt(0);
    NControlValue loaded(nullptr, "range", loadedLow.get(), loadedHigh.get());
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

    // Saving again into the same item rewrites the upper end's item rather than adding one behind it.
    high->Set(70);
    EXPECT_TRUE(saved.SaveState(state));
    EXPECT_EQ(state.GetSubItemCount(), 1);
    loaded.LoadState(state);
    EXPECT_EQ(loadedHigh->Get(), 70);

    // A single value writes no upper end; a state without the value's attribute gives the default.
    NControlValue single(nullptr, "single", low.get());
    NXMLItem singleState("ControlState");
    single.SaveState(singleState);
    EXPECT_EQ(singleState.FindSubItem("MaxValue"), nullptr);

    low->SetDefaultValue(5);
    high->SetDefaultValue(95);
    saved.LoadState(NXMLItem("ControlState"));
    EXPECT_EQ(low->Get(), 5);
    EXPECT_EQ(high->Get(), 95);
}

namespace {

/// An integer value that counts the live values of its kind.
class CountedInt : public NIntValue {
public:
    explicit CountedInt(int value) : NIntValue(NValueRef<int>(), 0, 100) {
        Set(value);
        ++alive;
    }
    ~CountedInt() override { --alive; }

    static inline int alive = 0;
};

/// A value-element loader for the test: type "int" with "max" and "value", type "counted" a `CountedInt`
/// with "value"; any other type is none.
std::unique_ptr<NValue> LoadIntElement(const NXMLItem& element) {
    const int value = static_cast<int>(element.GetAttributeOr("value", "0").ToInteger());
    if (element.GetAttributeOr("type", "") == NString("counted"))
        return std::make_unique<CountedInt>(value);
    if (element.GetAttributeOr("type", "") != NString("int"))
        return nullptr;
    auto made = MakeInt(0, 0, static_cast<int>(element.GetAttributeOr("max", "100").ToInteger()));
    made->Set(value);
    return made;
}

} // namespace

TEST(ControlValue, DeletesOnlyTheValuesItOwnsWhateverItsOptions) {
    CountedInt borrowed(40);
    {
        NOwnedPointer<NValue> upper;
        upper.Borrow(&borrowed);
        NControlValue control(nullptr, "owner", NOwnedPointer<NValue>(std::make_unique<CountedInt>(1)),
                              std::move(upper));
        ASSERT_EQ(CountedInt::alive, 2);
        // Options are behaviour only: no setting of them lets go of the owned value or claims the other.
        control.SetOptions(0);
        control.SetOptions(0xFF);
    }
    EXPECT_EQ(CountedInt::alive, 1);
    EXPECT_EQ(borrowed.Get(), 40);

    // Values a description gives are owned from then on, also in place of a borrowed one, and a second
    // description deletes the ones the first gave.
    NSetValueElementLoader(&LoadIntElement);
    {
        NControlValue control(nullptr, "knob", &borrowed);
        NXMLItem element("knob");
        element.AddSubItem("value")->SetAttribute("type", "counted");
        element.AddSubItem("maxvalue")->SetAttribute("type", "counted");
        control.LoadFromXml(element);
        control.SetOptions(0);
        control.LoadFromXml(element);
        EXPECT_EQ(CountedInt::alive, 3);
    }
    NSetValueElementLoader(nullptr);
    EXPECT_EQ(CountedInt::alive, 1);
}

TEST(ControlValue, DescriptionsGiveTheControlValuesOfItsOwn) {
    NSetValueElementLoader(&LoadIntElement);
    auto borrowed = MakeInt(5);
    NControlValue control(nullptr, "knob", borrowed.get());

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

    // Without a "value" element the value stays; one of no known type leaves the control without one.
    NXMLItem again("knob");
    again.AddSubItem("maxvalue")->SetAttribute("type", "unknown");
    control.LoadFromXml(again);
    EXPECT_EQ(ShownText(control), "7");
    EXPECT_EQ(control.GetSecondValue(), nullptr);
    NSetValueElementLoader(nullptr);
}
