#include "values/NEnumParsers.h"
#include "values/NValueEnum.h"
#include "values/NValueList.h"

#include "ValueTestSupport.h"
#include "foundation/containers/NStringList.h"

#include <gtest/gtest.h>

namespace {

enum class WindowType { Rectangular, Hamming, Hann, Blackman, Cosine, Lanczos, Bartlett, Gauss, Kaiser };
enum class ModalValue { None, Ok, Cancel, Yes, No };

} // namespace

template <> struct NEnumTraits<WindowType> {
    static const NEnumNames& Names() { return NEnumNamesOf(NEnumKind::SignalWindowType); }
};
template <> struct NEnumTraits<ModalValue> {
    static const NEnumNames& Names() { return NEnumNamesOf(NEnumKind::ModalValue); }
};

TEST(EnumValue, ConstructionClampsIntoTheItems) {
    EXPECT_EQ(NValueEnum<WindowType>(42).Get(), 8);
    EXPECT_EQ(NValueEnum<WindowType>(-3).Get(), 0);
    int owner = 12;
    NValueEnum<WindowType> bound(NValueRef<int>::Bind(owner));
    EXPECT_EQ(owner, 8);
    EXPECT_EQ(bound.GetDefaultValue(), 8);
    EXPECT_EQ(bound.GetValueType(), NValueType::Choice);
}

TEST(EnumValue, NamesAreItsTexts) {
    NValueEnum<WindowType> window(2);
    EXPECT_EQ(Utf8(window.GetText()), "Hann");
    EXPECT_EQ(Utf8(window.GetStorageText()), "Hann");
    EXPECT_TRUE(window.SetText("KAISER"));
    EXPECT_EQ(window.Get(), 8);
    EXPECT_TRUE(window.SetText("Hanning")); // unknown: the fallback item
    EXPECT_EQ(window.Get(), 0);
    EXPECT_EQ(Utf8(window.GetStepText(3)), "Blackman");
    EXPECT_EQ(Utf8(window.GetTextAtPosition(1)), "Kaiser");
}

TEST(EnumValue, ThreadPrioritiesAreNamedWithoutTraitsOfTheirOwn) {
    NValueEnum<NThread::Priority> priority(static_cast<int>(NThread::Priority::Normal));
    EXPECT_EQ(Utf8(priority.GetText()), "Normal");
    EXPECT_EQ(priority.GetStepCount(), 7);
    EXPECT_TRUE(priority.SetText("highest"));
    EXPECT_EQ(priority.Get(), static_cast<int>(NThread::Priority::Highest));
}

TEST(EnumValue, PositionsMapEvenlyOntoTheItems) {
    NValueEnum<ModalValue> modal(2);
    EXPECT_DOUBLE_EQ(modal.GetNormalized(), 0.5);
    EXPECT_EQ(modal.GetStepCount(), 5);
    EXPECT_FALSE(modal.SetNormalized(0.6));
    EXPECT_EQ(modal.Get(), 2);
    EXPECT_TRUE(modal.SetNormalized(0.65));
    EXPECT_EQ(modal.Get(), 3);
    EXPECT_EQ(modal.GetDiscreteIndex(), 3);
    modal.SetNormalized(7);
    EXPECT_EQ(modal.Get(), 4);
}

TEST(EnumValue, StepsStayOnTheItems) {
    NValueEnum<ModalValue> modal(4);
    EXPECT_FALSE(modal.StepFine(10));
    EXPECT_EQ(modal.Get(), 4);
    EXPECT_TRUE(modal.StepAccelerated(-2, 9));
    EXPECT_EQ(modal.Get(), 2);
    EXPECT_TRUE(modal.SetStep(99)); // kept on the last item
    EXPECT_EQ(modal.Get(), 4);
    modal.SetStep(1);
    EXPECT_TRUE(modal.SetDefault()); // back on the index it was built with
    EXPECT_EQ(modal.Get(), 4);
}

TEST(ListValue, ConstructionClampsIntoTheList) {
    const char* const items[] = {"Low", "Medium", "High"};
    EXPECT_EQ(NValueList<const char*>(7, items, 3).Get(), 2);
    EXPECT_EQ(NValueList<const char*>(-1, items, 3).Get(), 0);
    NValueList<const char*> empty(5, items, 0);
    EXPECT_EQ(empty.Get(), 0);
    EXPECT_TRUE(empty.GetText().IsEmpty());
    NValueList<const char*> none(2, nullptr, 4);
    EXPECT_EQ(none.GetStepCount(), 0);
    EXPECT_TRUE(none.GetText().IsEmpty());
}

TEST(ListValue, TextFindsTheFirstEqualItemInAnyCase) {
    const char* const items[] = {"Low", "Medium", "medium", "High"};
    NValueList<const char*> list(0, items, 4);
    EXPECT_TRUE(list.SetText("MEDIUM"));
    EXPECT_EQ(list.Get(), 1);
    EXPECT_FALSE(list.SetText("Extreme"));
    EXPECT_EQ(list.Get(), 1);
    EXPECT_FALSE(list.SetText("Med"));
    EXPECT_EQ(Utf8(list.GetText()), "Medium");
}

TEST(ListValue, PositionsOfFewItems) {
    const char* const items[] = {"A", "B", "C"};
    NValueList<const char*> three(1, items, 3);
    EXPECT_DOUBLE_EQ(three.GetNormalized(), 0.5);
    EXPECT_EQ(Utf8(three.GetTextAtPosition(0.8)), "C");
    NValueList<const char*> one(0, items, 1);
    EXPECT_EQ(one.GetNormalized(), 0);
    EXPECT_EQ(one.GetDiscreteIndex(), 0);
}

TEST(ListValue, StringListItemsAreReadWhereTheyLive) {
    NStringList names;
    names.Add("first");
    names.Add("second");
    names.Add("third");
    int owner = 1;
    NValueList<NString> list(NValueRef<int>::Bind(owner), names, names.GetCount());
    EXPECT_EQ(Utf8(list.GetText()), "second");
    list.StepFine(5);
    EXPECT_EQ(owner, 2);
    EXPECT_EQ(Utf8(list.GetStepText(0)), "first");
    // An owner that shrinks its list gets empty texts rather than reads past the end.
    names.RemoveAt(2);
    EXPECT_TRUE(list.GetText().IsEmpty());
}
