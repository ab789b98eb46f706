/*
 * Checks how the parameter wrappers translate between the host's normalised 0 to 1 values and the
 * typed fields of a declaration, in both directions and through text. `Wrapped` ties one wrapper
 * to a declaration of a `TestEffect`; tests set values through the wrapper and inspect the
 * declaration, or write the declaration and read the wrapper. Later cases follow the side effects
 * of a set: interpolation, notices to the effect, change callbacks and panel refreshes. The third
 * argument of `SetParameter` is the silent flag, which holds back the notice to the effect but not
 * the custom family's callbacks.
 */
#include "../PluginTestSupport.h"
#include "../effect/EffectTestSupport.h"

#include "foundation/text/NFormatter.h"
#include "plugin/params/NParameterPanel.h"
#include "plugin/params/NParameterTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using testsupport::TestEffect;
using testsupport::Utf8;

namespace {

/// A wrapper of the effect family over declaration `index` of a `TestEffect`.
template <template <class> class Wrapper> struct Wrapped {
    // No panel is attached here; the last test covers that link. The wrapper refers to the
    // effect's own declaration, so a change made through either one is seen by the other.
    explicit Wrapped(int32_t index) { wrapper.Attach(effect, effect.declarations[index], index, nullptr); }
    NParameterDeclaration& Declaration() { return wrapper.GetDeclaration(); }

    // Declared before the wrapper, so it is constructed first and destroyed last, and the
    // wrapper's reference to a declaration stays valid throughout.
    TestEffect effect;
    Wrapper<ParameterBase> wrapper;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(ParameterTypes, ListSelectsTheNearestEntryAndParsesNames) {
    // With five entries the index is the normalised value times 4, rounded: 0.3 gives 1.2 and so
    // entry 1, 0.99 gives 3.96 and so entry 4. Values outside 0 to 1, such as 7.0 and -3.0, end at
    // the last or first entry.
    Wrapped<ParameterEnumT> quality(TestEffect::kQuality);
    const std::pair<double, int32_t> sets[] = {{0.99, 4}, {0.5, 2}, {0.0, 0}, {0.3, 1},
                                               {1.0, 4},  {7.0, 4}, {-3.0, 0}};
    for (const auto& [normalised, index] : sets) {
        quality.wrapper.SetParameter(0, normalised, true);
        EXPECT_EQ(quality.Declaration().list.index, index) << normalised;
        EXPECT_EQ(Utf8(quality.wrapper.GetParameterValueNameFrom01(0, normalised)),
                  Utf8(quality.Declaration().GetListName(index)));
    }
    quality.Declaration().list.index = 2;
    EXPECT_EQ(quality.wrapper.GetParameter(0), 0.5);
    EXPECT_EQ(Utf8(quality.wrapper.GetParameterValueName(0)), "High");
    EXPECT_EQ(quality.wrapper.ParseParameterValueName(0, "extreme"), 1.0);
    // A name that is not in the list gives 0.0, the same as the first entry, so a caller cannot
    // tell the two apart from the result.
    EXPECT_EQ(quality.wrapper.ParseParameterValueName(0, "Ultra"), 0.0);
    EXPECT_EQ(quality.wrapper.GetParameterDefaultValue(0), 0.5);
    EXPECT_EQ(quality.wrapper.GetParameterType(0), 3);
}

TEST(ParameterTypes, SwitchIsOnFromOneHalfAndParsesItsOwnNames) {
    Wrapped<ParameterBoolT> bypass(TestEffect::kBypass);
    EXPECT_EQ(Utf8(bypass.wrapper.GetParameterValueNameFrom01(0, 0.3)), "Off");
    EXPECT_EQ(Utf8(bypass.wrapper.GetParameterValueNameFrom01(0, 0.5)), "On");
    bypass.wrapper.SetParameter(0, 0.5, true);
    EXPECT_TRUE(bypass.Declaration().toggle.value);
    EXPECT_EQ(Utf8(bypass.wrapper.GetParameterValueName(0)), "On");
    bypass.wrapper.SetParameter(0, 0.3, true);
    EXPECT_FALSE(bypass.Declaration().toggle.value);
    // Names match regardless of case and surrounding spaces. Other text is read as a number and
    // returned as it is: "0.25" stays 0.25 and is not snapped to off.
    const std::pair<const char*, double> texts[] = {
        {"On", 1.0}, {"off", 0.0}, {" ON ", 1.0}, {"1", 1.0}, {"0.25", 0.25}};
    for (const auto& [text, value] : texts)
        EXPECT_EQ(bypass.wrapper.ParseParameterValueName(0, text), value) << text;
    // A switch declared off resets to off.
    EXPECT_EQ(bypass.wrapper.GetParameterDefaultValue(0), 0.0);
}

TEST(ParameterTypes, IntegerRoundsHalfUpIntoItsRange) {
    Wrapped<ParameterIntT> steps(TestEffect::kSteps);
    // The range is -10 to 10, so 0.525 maps to 0.5 and rounds to 1, while 0.475 maps to -0.5 and
    // rounds up to 0. Rounding halves away from zero would give -1 there.
    const std::pair<double, int32_t> sets[] = {{0.525, 1}, {0.475, 0}, {0.0, -10},
                                               {1.0, 10},  {2.0, 10},  {-1.0, -10}};
    for (const auto& [normalised, value] : sets) {
        steps.wrapper.SetParameter(0, normalised, true);
        EXPECT_EQ(steps.Declaration().integer.value, value) << normalised;
    }
    steps.Declaration().integer.value = 5;
    // Back from the value: 5 lies 15 steps above the minimum of -10, and 15 / 20 is 0.75. The text
    // "-5" below lies 5 steps above it and gives 0.25.
    EXPECT_EQ(steps.wrapper.GetParameter(0), 0.75);
    EXPECT_EQ(Utf8(steps.wrapper.GetParameterValueName(0)), "5");
    EXPECT_EQ(Utf8(steps.wrapper.GetParameterValueNameFrom01(0, 0.525)), "1");
    EXPECT_EQ(steps.wrapper.ParseParameterValueName(0, "-5"), 0.25);
}

TEST(ParameterTypes, NumberMapsItsRangeFormatsAndIgnoresNaN) {
    Wrapped<ParameterFloatT> gain(TestEffect::kGain);
    gain.wrapper.SetParameter(0, 0.75, true);
    // The range is -24 to 24: 0.75 * 48 - 24 is 12. In the other direction "-6 dB" lies 18 above
    // the minimum, and 18 / 48 is 0.375.
    EXPECT_EQ(gain.Declaration().number.value, 12.0);
    EXPECT_EQ(gain.wrapper.GetParameter(0), 0.75);
    EXPECT_EQ(Utf8(gain.wrapper.GetParameterValueName(0)), "+12.00 dB");
    EXPECT_EQ(Utf8(gain.wrapper.GetParameterValueNameFrom01(0, 0.25)), "-12.00 dB");
    EXPECT_EQ(gain.wrapper.ParseParameterValueName(0, "-6 dB"), 0.375);
    EXPECT_EQ(gain.wrapper.GetParameterDefaultValue(0), 0.5);

    // NaN compares false with both limits, so ordinary range checks would let it through; the set
    // must leave the old 12 in place. Finite values out of range are clamped instead, as the next
    // two sets show.
    gain.wrapper.SetParameter(0, kNaN, true);
    EXPECT_EQ(gain.Declaration().number.value, 12.0);
    gain.wrapper.SetParameter(0, 1.5, true);
    EXPECT_EQ(gain.Declaration().number.value, 24.0);
    gain.wrapper.SetParameter(0, -0.5, true);
    EXPECT_EQ(gain.Declaration().number.value, -24.0);
    // Only local index 0 exists.
    gain.wrapper.SetParameter(1, 0.5, true);
    EXPECT_EQ(gain.Declaration().number.value, -24.0);
    EXPECT_EQ(gain.wrapper.GetParameter(-1), 0.0);
}

TEST(ParameterTypes, SquareAndFourthPowerMappingsGoBothWays) {
    Wrapped<ParameterFloatT> gain(TestEffect::kGain);
    gain.Declaration().number.minimum = 0.0;
    gain.Declaration().number.maximum = 100.0;
    // The normalised value is squared before scaling: 0.5 * 0.5 * 100 is 25, and reading back
    // takes the square root of 25 / 100. With the fourth power the same 0.5 gives 0.0625 * 100, or
    // 6.25.
    gain.Declaration().number.mapping = NValueMapping::Square;
    gain.wrapper.SetParameter(0, 0.5, true);
    EXPECT_DOUBLE_EQ(gain.Declaration().number.value, 25.0);
    EXPECT_DOUBLE_EQ(gain.wrapper.GetParameter(0), 0.5);
    gain.Declaration().number.mapping = NValueMapping::FourthPower;
    gain.wrapper.SetParameter(0, 0.5, true);
    EXPECT_DOUBLE_EQ(gain.Declaration().number.value, 6.25);
    EXPECT_DOUBLE_EQ(gain.wrapper.ParseParameterValueName(0, "6.25"), 0.5);
}

TEST(ParameterTypes, InterpolatingSetsGoToTheInterpolationValue) {
    Wrapped<ParameterFloatT> gain(TestEffect::kGain);
    gain.Declaration().SetFlag(NParameterFlag::kInterpolated, true);
    EXPECT_TRUE(gain.wrapper.IsParameterInterpolated(0));
    gain.Declaration().number.value = 6.0;
    // Starting interpolation copies the current value into the interpolation value, so the two
    // begin equal and nothing jumps before the first set.
    gain.wrapper.SetParameterInterpolating(0, true);
    EXPECT_EQ(gain.Declaration().number.interpolationValue, 6.0);
    gain.wrapper.SetParameter(0, 1.0, true);
    EXPECT_EQ(gain.Declaration().number.value, 6.0);
    EXPECT_EQ(gain.Declaration().number.interpolationValue, 24.0);
    // Reads still come from the current value while a set waits in the interpolation value: (6 +
    // 24) / 48 is 0.625, not the 1.0 just set.
    EXPECT_EQ(gain.wrapper.GetParameter(0), 0.625);
    // Ending interpolation puts the interpolation value back to the current 6, dropping the 24
    // that had not been taken over. Sets then write the value directly again.
    gain.wrapper.SetParameterInterpolating(0, false);
    EXPECT_EQ(gain.Declaration().number.interpolationValue, 6.0);
    gain.wrapper.SetParameter(0, 1.0, true);
    EXPECT_EQ(gain.Declaration().number.value, 24.0);

    Wrapped<ParameterEnumT> quality(TestEffect::kQuality);
    EXPECT_FALSE(quality.wrapper.IsParameterInterpolated(0));
}

namespace {

/// Formats as "level N" and parses "level N" back into the value, like an effect's own text function.
NString LevelText(NParameterDeclaration& declaration, const NString& text) {
    // Empty text asks for formatting; other text asks for parsing.
    if (text.IsEmpty())
        return "level " + NDoubleToString(declaration.number.value, 1);
    // Skips the six characters of "level " and leaves the result in the declaration, so the
    // returned string is empty. This write is why the wrapper has to call the function on a copy.
    declaration.number.value = text.Mid(6, 100).ToDouble();
    return NString();
}

} // namespace

TEST(ParameterTypes, TextFunctionFormatsAndParsesOnACopy) {
    Wrapped<ParameterFloatT> gain(TestEffect::kGain);
    gain.Declaration().textFunction = &LevelText;
    gain.Declaration().number.value = 3.0;
    EXPECT_EQ(Utf8(gain.wrapper.GetParameterValueName(0)), "level 3.0");
    EXPECT_EQ(Utf8(gain.wrapper.GetParameterValueNameFrom01(0, 1.0)), "level 24.0");
    // The function writes -12 into the declaration it is given, and (-12 + 24) / 48 is 0.25. The
    // real declaration must still hold 3.0 afterwards, otherwise merely parsing a text would
    // change the sound.
    EXPECT_EQ(gain.wrapper.ParseParameterValueName(0, "level -12"), 0.25);
    EXPECT_EQ(gain.Declaration().number.value, 3.0);
    EXPECT_EQ(Utf8(NParameterRecordTextThunk(gain.Declaration(), NString())), "level 3.0");
}

TEST(ParameterTypes, EffectFamilyNotifiesUnlessSilent) {
    Wrapped<ParameterFloatT> gain(TestEffect::kGain);
    gain.wrapper.SetParameter(0, 0.25, true);
    EXPECT_EQ(gain.effect.changes, 0);
    EXPECT_FALSE(gain.effect.GetInfo().TakeParametersChanged());
    gain.wrapper.SetParameter(0, 0.5, false);
    EXPECT_EQ(gain.effect.changes, 1);
    EXPECT_EQ(gain.effect.changedIndices[0], TestEffect::kGain);
    // Taking the flag also clears it, so the check at the end of this test can tell whether the
    // last set raised it anew.
    EXPECT_TRUE(gain.effect.GetInfo().TakeParametersChanged());

    // Without this flag a set still reaches the effect as a change, which brings the count to 2,
    // but no longer marks the parameters as changed in its info.
    gain.Declaration().SetFlag(NParameterFlag::kNeedsUpdate, false);
    gain.wrapper.SetParameter(0, 0.75, false);
    EXPECT_EQ(gain.effect.changes, 2);
    EXPECT_FALSE(gain.effect.GetInfo().TakeParametersChanged());
}

namespace {

// Keeps the sender of each notice, so a test can check both how often and from which wrapper the
// callbacks ran.
struct Listener : NEventTarget {
    void OnChange(NOnNotifyParams& params) { senders.push_back(params.sender); }
    std::vector<NObject*> senders;
};

} // namespace

TEST(ParameterTypes, CustomFamilyCallsItsCallbacksAlsoWhenSilent) {
    NParameterDeclaration enabled;
    NDeclareBoolParameter(enabled, "Enabled", "enabled", "", false, false);
    ParameterBoolT<ParameterBaseCustom> wrapper;
    wrapper.Attach(enabled);
    Listener listener;
    wrapper.GetChangeCallbacks().AddHandler(&listener, &Listener::OnChange);
    wrapper.SetParameter(0, 1.0, true);
    wrapper.SetParameter(0, 0.0, false);
    // Two entries, one per set: the silent flag on the first set did not suppress its callback.
    EXPECT_EQ(listener.senders, (std::vector<NObject*>{&wrapper, &wrapper}));
    EXPECT_FALSE(enabled.toggle.value);
    EXPECT_TRUE(wrapper.CanRandomize());
    // The wrapper looks the flag up in the declaration on each call, so a change after `Attach`
    // takes effect at once.
    enabled.SetFlag(NParameterFlag::kRandomizable, false);
    EXPECT_FALSE(wrapper.CanRandomize());
}

TEST(ParameterTypes, GroupSwitchWritesTheEffectsByteAndNamesJoinTheGroupPath) {
    Wrapped<ParameterGroupT> band(TestEffect::kBand);
    // 0.2 lies below one half and switches the band off. The state is written to the effect's own
    // `bandOn`, while the default stays at 1.0.
    band.wrapper.SetParameter(0, 0.2, true);
    EXPECT_FALSE(band.effect.bandOn);
    EXPECT_EQ(band.wrapper.GetParameter(0), 0.0);
    EXPECT_EQ(Utf8(band.wrapper.GetParameterValueName(0)), "Off");
    EXPECT_EQ(band.wrapper.GetParameterDefaultValue(0), 1.0);
    EXPECT_EQ(band.wrapper.GetParameterType(0), 4);

    band.wrapper.SetName("Band");
    band.wrapper.SetGroupText("Effect");
    band.wrapper.SetIDQualifier("Left");
    band.wrapper.SetGroupName("Bands");
    EXPECT_EQ(Utf8(band.wrapper.GetParameterGroup(0)), "Effect - Left - Bands");
    EXPECT_EQ(Utf8(band.wrapper.GetParameterName(0)), "Band");
    EXPECT_TRUE(band.wrapper.GetParameterName(1).IsEmpty());
    // Empty parts are left out of the path together with their separators, so "Bands" remains
    // without leading dashes.
    band.wrapper.SetGroupText("");
    band.wrapper.SetIDQualifier("");
    EXPECT_EQ(Utf8(band.wrapper.GetParameterGroup(0)), "Bands");
}

namespace {

// Logs single-control refreshes and whole-panel repaints separately, because the two kinds of
// wrapper are told apart by which one they ask for.
struct RecordingPanel : NParameterPanel {
    void RefreshParameterControl(int32_t declarationIndex) override { refreshed.push_back(declarationIndex); }
    void RepaintPanel() override { ++repaints; }
    void ApplyRequests(NParameterPanelRequests&) override {}
    std::vector<int32_t> refreshed;
    int repaints = 0;
};

} // namespace

TEST(ParameterTypes, ControlsAreRefreshedThroughThePanelWhileOneExists) {
    TestEffect effect;
    RecordingPanel panel;
    // The wrappers receive the address of this pointer, not a panel. They look through it at each
    // update, so updates do nothing while it is null and reach the panel once it is set, without
    // attaching again.
    NParameterPanel* field = nullptr;
    ParameterEnumT<ParameterBase> quality;
    quality.Attach(effect, effect.declarations[TestEffect::kQuality], TestEffect::kQuality, &field);
    ParameterGroupT<ParameterBase> band;
    band.Attach(effect, effect.declarations[TestEffect::kBand], TestEffect::kBand, &field);
    quality.UpdateControl();
    band.UpdateControl();
    field = &panel;
    quality.UpdateControl();
    band.UpdateControl();
    // The two updates made before the panel existed left no trace and were not caught up on. The
    // list refreshes its one control by index, whereas the group switch repaints the whole panel.
    EXPECT_EQ(panel.refreshed, (std::vector<int32_t>{TestEffect::kQuality}));
    EXPECT_EQ(panel.repaints, 1);
}
