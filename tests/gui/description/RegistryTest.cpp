// The registry of element and value-type names, and the values that value elements describe. Nothing here
// needs a window manager, so these cases also run in the emulated 32-bit build.
#include "DescriptionTestSupport.h"

#include "foundation/NException.h"
#include "gui/description/NGuiDescriptionLoader.h"
#include "support/NTestText.h"
#include "values/NEnumParsers.h"
#include "values/NValueEnum.h"
#include "values/NValueNumber.h"
#include "values/NValueUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

/// `text` with its letters alternately upper and lower case, from upper: "gRiD" for "grid".
std::string MixedCase(const std::string& text, bool upperFirst) {
    // Works on a copy and changes only the letters a to z. Other characters stay as they are and
    // do not advance the alternation: "int16" becomes "InT16" from upper and "iNt16" from lower.
    std::string mixed = text;
    bool upper = upperFirst;
    for (char& c : mixed) {
        if (c >= 'a' && c <= 'z') {
            if (upper)
                c = static_cast<char>(c - 'a' + 'A');
            upper = !upper;
        }
    }
    return mixed;
}

// Gives null for a type name that is unknown or empty, and lets the loader's exception through for
// a missing type or a malformed format. Callers that dereference the result at once therefore rely
// on a known type name.
std::unique_ptr<NValue> Describe(const char* xml) {
    return NGuiDescriptionLoader::CreateValue(*ParseDescription(xml));
}

// The 41 are ten layouts and 31 controls. The counts and the lookups together prove the exact set:
// each listed name finds a creator carrying that name, and the equal count leaves no room for an
// extra entry.
TEST(DescriptionRegistry, HoldsExactlyTheToolkitsNamesInAnyCase) {
    EXPECT_EQ(NGuiDescriptionLoader::GetCreatorCount(), 41);
    EXPECT_EQ(NGuiDescriptionLoader::GetValueCreatorCount(), 30);
    ASSERT_EQ(Words(kLayoutAndControlNames).size(), 41u);
    ASSERT_EQ(Words(kValueTypeNames).size(), 30u);
    for (const std::string& name : Words(kLayoutAndControlNames)) {
        // For "grid" the spellings are "grid", "GrId" and "gRiD". Whichever is looked up, the
        // creator must report the registered lower-case name.
        for (const std::string& spelling : {name, MixedCase(name, true), MixedCase(name, false)}) {
            const NGuiDescriptionLoader::Creator* creator =
                NGuiDescriptionLoader::FindCreator(NXMLItem(NString::FromNarrow(spelling.c_str())));
            ASSERT_NE(creator, nullptr) << spelling;
            EXPECT_EQ(Utf8(creator->GetName()), name);
        }
        // Elements and value types are looked up separately, so a name of one kind must not be
        // found as the other; the loop over value types checks the opposite direction.
        EXPECT_EQ(NGuiDescriptionLoader::FindValueCreator(NString::FromNarrow(name.c_str())), nullptr)
            << name << " is an element, not a value type";
    }
    for (const std::string& name : Words(kValueTypeNames)) {
        const std::string upper = MixedCase(name, true);
        const NGuiDescriptionLoader::ValueCreator* creator =
            NGuiDescriptionLoader::FindValueCreator(NString::FromNarrow(upper.c_str()));
        ASSERT_NE(creator, nullptr) << upper;
        EXPECT_EQ(Utf8(creator->GetName()), name);
        EXPECT_EQ(NGuiDescriptionLoader::FindCreator(NXMLItem(NString::FromNarrow(name.c_str()))), nullptr)
            << name << " as a tag is no element";
    }
    // "gri" and "grids" would be found by a lookup that compares only the common beginning.
    // "window" and "value" do appear as tags in descriptions, yet they have no creator in this
    // registry.
    for (const char* unknown : {"label", "value", "grids", "gri", "", "window", "menu", "scroller"})
        EXPECT_EQ(NGuiDescriptionLoader::FindCreator(NXMLItem(NString(unknown))), nullptr) << unknown;
}

// Fixtures register the elements once per test within one process, so repeated calls must leave
// the counts unchanged.
TEST(DescriptionRegistry, BuildingAgainAddsNothing) {
    NGuiDescriptionLoader::BuildRegistry();
    NRegisterGuiDescriptionElements();
    NRegisterGuiDescriptionElements();
    EXPECT_EQ(NGuiDescriptionLoader::GetCreatorCount(), 41);
    EXPECT_EQ(NGuiDescriptionLoader::GetValueCreatorCount(), 30);
}

/// A number value's state, whatever its stored type.
struct NumberState {
    // The starting values make an unread state fail: void is no value class, and NaN compares
    // unequal to everything, itself included. Zeros would pass by accident wherever a minimum or
    // default of 0 is expected.
    std::type_index type = typeid(void);
    double value = NAN;
    double fallback = NAN;
    double minimum = NAN;
    double maximum = NAN;
    double fine = NAN;
    double coarse = NAN;
};

// Succeeds only when the value stores its number as T; otherwise the state stays untouched for the
// next attempt. The braces fill NumberState by position, so their order must follow its fields.
// The recorded type is the object's actual class, such as NValueFrequency, and not the
// NValueNumber base that the cast went through.
template <class T> bool ReadNumber(const NValue& value, NumberState& state) {
    const auto* number = dynamic_cast<const NValueNumber<T>*>(&value);
    if (number == nullptr)
        return false;
    state = {typeid(value),
             static_cast<double>(number->Get()),
             static_cast<double>(number->GetDefaultValue()),
             static_cast<double>(number->GetMinimum()),
             static_cast<double>(number->GetMaximum()),
             static_cast<double>(number->GetFineStep()),
             static_cast<double>(number->GetCoarseStep())};
    return true;
}

NumberState NumberOf(const NValue& value) {
    NumberState state;
    // The chain stops at the first stored type that fits, and the overall result is dropped on
    // purpose. If none fits, the state keeps its NaN fields and the comparisons of the caller
    // fail.
    ReadNumber<double>(value, state) || ReadNumber<float>(value, state) || ReadNumber<int>(value, state) ||
        ReadNumber<short>(value, state) || ReadNumber<long long>(value, state);
    return state;
}

TEST(DescriptionValues, EachNumberTypeStartsWithItsClassAndRange) {
    struct Case {
        const char* type;
        std::type_index expected;
        double fallback;
        double minimum;
        double maximum;
    };
    // The elements carry no attribute but the type, so the current value must equal the default.
    // "Int32" is capitalised to show that type names ignore case, and it shares its class with
    // "int". The bounds of "frequencylog" are the base-ten logarithms of 20 and 20000, the bounds
    // of "frequency"; its default of 2 stands for 100.
    const Case cases[] = {
        {"int", typeid(NValueInt), 0, 0, 100},
        {"Int32", typeid(NValueInt), 0, 0, 100},
        {"int64", typeid(NValueInt64), 0, 0, 100},
        {"int16", typeid(NValueInt16), 0, 0, 100},
        {"float", typeid(NValueFloat), 0, 0, 100},
        {"double", typeid(NValueDouble), 0, 0, 100},
        {"stepdouble", typeid(NValueStepDouble), 0, 0, 100},
        {"percents", typeid(NValuePercents), 0, 0, 1},
        {"signalgeneratorshape", typeid(NValueSignalGeneratorShape), 5, 0, 15},
        {"frequency", typeid(NValueFrequency), 1000, 20, 20000},
        {"frequencylog", typeid(NValueFrequencyLog), 2, 1.3010299956639813, 4.301029995663981},
        {"frequencylinear", typeid(NValueFrequencyLinear), 1000, 20, 20000},
        {"volume", typeid(NValueVolume), 1, 0, 1},
        {"panorama", typeid(NValuePan), 0, -1, 1},
        {"pitch", typeid(NValuePitch), 1, 0.25, 4},
        {"timems", typeid(NValueTimeMS), 1, 0, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.type);
        const std::string xml = std::string("<value type=\"") + row.type + "\"/>";
        const std::unique_ptr<NValue> value = Describe(xml.c_str());
        ASSERT_NE(value, nullptr);
        const NumberState state = NumberOf(*value);
        EXPECT_EQ(state.type, row.expected);
        EXPECT_EQ(state.value, row.fallback);
        EXPECT_EQ(state.fallback, row.fallback);
        EXPECT_EQ(state.minimum, row.minimum);
        EXPECT_EQ(state.maximum, row.maximum);
    }
    const NumberState time = NumberOf(*Describe(R"(<value type="timems"/>)"));
    // These are the floats nearest to 0.001 and 0.01, widened to double. The comparison is exact,
    // so the plain double literals would not match.
    EXPECT_EQ(time.fine, 0.0010000000474974513);
    EXPECT_EQ(time.coarse, 0.009999999776482582);
    const auto step = Describe(R"(<value type="stepdouble"/>)");
    // Casting to a reference throws on a wrong class, which fails the test instead of leading to a
    // null dereference.
    EXPECT_EQ(dynamic_cast<const NValueStepDouble&>(*step).GetSnapStep(), 0.01);
    const auto shape = Describe(R"(<value type="signalgeneratorshape" value="5"/>)");
    EXPECT_EQ(Utf8(shape->GetText()), "Sine") << "the shape value names the generator's shapes";
}

TEST(DescriptionValues, EachEnumerationTypeNamesItsMembers) {
    struct Case {
        const char* type;
        int count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"stdicon", 53, "left", "phone"},
        {"stdbitmap", 5, "yes", "exclamation"},
        {"stdcursor", 14, "arrow", "hollow"},
        {"stdfont", 8, "normal", "large4"},
        {"stdcolor", 8, "text", "blue"},
        {"horizontalobjectlayout", 3, "Left", "Right"},
        {"verticalobjectlayout", 3, "Top", "Bottom"},
        {"language", 142, "Default", "Nynorsk"},
        {"country", 241, "Default", nullptr},
        {"threadpriority", 7, "Idle", "Critical"},
        {"controltype", 22, "empty", "menubar"},
        {"captiontype", 4, "none", "large"},
        {"modalvalue", 5, "none", "no"},
        {"checkboxstate", 3, "off", "grayed"},
    };
    // Items count from 0, so the last of the 53 icons is read at index 52. A null last name, as
    // for "country", leaves out the check of the final item. Without a value attribute both the
    // current and the default choice are item 0.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.type);
        const std::string xml = std::string("<value type=\"") + row.type + "\"/>";
        const std::unique_ptr<NValue> value = Describe(xml.c_str());
        const auto* choice = dynamic_cast<const NValueEnumBase*>(value.get());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->GetItemCount(), row.count);
        EXPECT_EQ(Utf8(choice->GetItemText(0)), row.first);
        if (row.last != nullptr) {
            EXPECT_EQ(Utf8(choice->GetItemText(row.count - 1)), row.last);
        }
        EXPECT_EQ(choice->Get(), 0);
        EXPECT_EQ(choice->GetDefaultValue(), 0);
    }
}

TEST(DescriptionValues, ElementsSetNumbersAndNamesByTheirRules) {
    struct Case {
        const char* what;
        const char* xml;
        double value;
        double fallback;
    };
    // A value without a default sets both, and so does a default without a value; only when both
    // are given do they differ. In the 16-bit row the maximum and the value both ask for 99999,
    // and the result is held at 32767, the largest number the type can store.
    const Case numbers[] = {
        {"a value alone is the default too", R"(<value type="int" value="7"/>)", 7, 7},
        {"a default and a value", R"(<value type="int" default="3" value="7"/>)", 7, 3},
        {"a default alone sets the value", R"(<value type="double" default="42.5"/>)", 42.5, 42.5},
        {"numbers stop at the first other character", R"(<value type="int" value="12abc"/>)", 12, 12},
        {"a range of the element's own", R"(<value type="frequency" min="100" max="10000" value="1000"/>)",
         1000, 1000},
        {"a 16-bit number is held to its type", R"(<value type="int16" max="99999" value="99999"/>)", 32767,
         32767},
    };
    for (const Case& row : numbers) {
        // NumberOf copies the figures out, so the described value may be destroyed at the end of
        // this statement.
        const NumberState state = NumberOf(*Describe(row.xml));
        EXPECT_EQ(state.value, row.value) << row.what;
        EXPECT_EQ(state.fallback, row.fallback) << row.what;
    }
    // On the logarithmic scale 100, 1000 and 10000 are 2, 3 and 4, so 1000 lies at (3 - 2) / (4 -
    // 2) = 0.5. A linear scale would give 900 / 9900, about 0.09.
    EXPECT_DOUBLE_EQ(
        Describe(R"(<value type="frequency" min="100" max="10000" value="1000"/>)")->GetNormalized(), 0.5)
        << "the logarithmic scale follows the element's range";
    EXPECT_EQ(NumberOf(*Describe(R"(<value type="int" inc="50"/>)")).coarse, 50)
        << "a fine step above the coarse one raises it";
    // A coarse step given by the element is kept even when it is smaller than the fine one; the
    // raising applies only where maxinc is absent.
    EXPECT_EQ(NumberOf(*Describe(R"(<value type="int" inc="50" maxinc="20"/>)")).coarse, 20);
    EXPECT_EQ(dynamic_cast<const NValueStepDouble&>(*Describe(R"(<value type="stepdouble" step="0.5"/>)"))
                  .GetSnapStep(),
              0.5);
    EXPECT_EQ(Utf8(Describe(R"(<value type="pitch" id="Tune"/>)")->GetStorageName()), "Tune");

    // The same Case serves here, with item indexes in the number fields. "No" is the last of the
    // five modal values, index 4, while its default "ok" is index 1. "zulu" is 140, one before the
    // last language.
    const Case names[] = {
        {"names ignore case", R"(<value type="checkboxstate" value="GRAYED"/>)", 2, 2},
        {"a name outside the list is the first member", R"(<value type="stdcursor" value="pointer"/>)", 0, 0},
        {"a default and a value by name", R"(<value type="modalvalue" default="ok" value="No"/>)", 4, 1},
        {"languages by name", R"(<value type="language" value="zulu"/>)", 140, 140},
    };
    for (const Case& row : names) {
        // The pointer is kept in a variable because the reference taken from it is used in the
        // lines that follow.
        const auto value = Describe(row.xml);
        const auto& choice = dynamic_cast<const NValueEnumBase&>(*value);
        EXPECT_EQ(choice.Get(), row.value) << row.what;
        EXPECT_EQ(choice.GetDefaultValue(), row.fallback) << row.what;
    }
}

TEST(DescriptionValues, TheTypeNamesTheClassOrNothingAndBadElementsFail) {
    EXPECT_EQ(std::type_index(typeid(*Describe(R"(<value type="INT32"/>)"))),
              std::type_index(typeid(NValueInt)));
    // An unknown type and an empty one give null without an exception, while leaving the attribute
    // out altogether is an error, as the first failure row shows.
    EXPECT_EQ(Describe(R"(<value type="bogus" value="3"/>)"), nullptr);
    EXPECT_EQ(Describe(R"(<value type=""/>)"), nullptr);
    const char* const failures[][2] = {
        {R"(<value value="3"/>)", "Could not find required attribute (type)."},
        {R"(<value type="double" format="{0.3x"/>)", "Formatting string ends in an argument specification."},
    };
    for (const auto& [xml, message] : failures) {
        try {
            Describe(xml);
            // Reached only when nothing was thrown. ADD_FAILURE records that and lets the loop go
            // on, so the remaining rows are still tried.
            ADD_FAILURE() << "no exception: " << xml;
        } catch (const NException& exception) {
            EXPECT_EQ(Utf8(exception.Message()), message);
        }
    }
}

} // namespace
