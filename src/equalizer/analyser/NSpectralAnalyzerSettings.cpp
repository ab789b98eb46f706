/*
 * Moves the analyser's settings between their members and an XML item, and hands out bounded
 * copies of them for use. One routine serves saving and loading: the small helpers ask the context
 * for its direction and either write an attribute or read it back, so a key name is spelled once
 * for both. Loaded numbers stay in the members largely as found, and range limits are applied
 * later, when an accessor is called. Where a setting has two keys, the order of reading matters,
 * because the later key overrides the earlier. The constructor supplies the values that flags and
 * colours keep when their keys are absent.
 */
#include "equalizer/analyser/NSpectralAnalyzerSettings.h"

#include "data/xml/NXMLItem.h"
#include "equalizer/analyser/NSpectralAnalyzerAdvanced.h"
#include "foundation/NNumericConstants.h"
#include "foundation/text/NFormatter.h"
#include "values/NEnumParsers.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

/// The attributes in which an envelope keeps its ranges.
constexpr const char* kRangeKeys[] = {"MinX", "MinY", "MaxX", "MaxY"};

// NColor is filled in the order blue, green, red, alpha, so this lets callers write red first:
// Rgba(0, 0, 255, 255) becomes NColor{255, 0, 0, 255}, an opaque blue.
NColor Rgba(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return NColor{blue, green, red, alpha};
}

/// A number limited to low … high; a NaN or infinity gives `fallback`.
double Limited(double value, double low, double high, double fallback) noexcept {
    // The finite test has to come first: std::clamp hands a NaN straight back, and would turn an
    // infinity into an end of the range instead of the fallback.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// The stored forms. Each works in both directions on the context's item.

/// Written always; a missing key leaves the flag as it is. Any number whose low byte is not 0 reads as on.
void StoreFlag(NStoreContext& context, const char* name, bool& flag) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        item.SetAttributeInt(name, flag ? 1 : 0);
        return;
    }
    // HasAttribute also selects the attribute that the argument-less GetAttribute then reads, so
    // no other lookup on this item may come between the two. As only the low byte counts, 256
    // reads as off and 257 as on.
    if (item.HasAttribute(name))
        flag = (item.GetAttribute().ToInteger(10) & 0xFF) != 0;
}

/// Written only when on; a missing key reads as off.
void StoreFlagIfOn(NStoreContext& context, const char* name, bool& flag) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        // The key is removed rather than just not written, since the item may still hold a 1 from
        // an earlier save, which would load as on.
        if (flag)
            item.SetAttributeInt(name, 1);
        else
            item.RemoveAttribute(name);
        return;
    }
    flag = item.HasAttribute(name) && (item.GetAttribute().ToInteger(10) & 0xFF) != 0;
}

/// Written unless it equals the default (then removed); a missing key reads as the default, and so does a
/// number too large for a double, which could not be written back.
void StoreDouble(NStoreContext& context, const char* name, double& value, double fallback) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        // The comparison has a tolerance, so a value within kNegligible of the default is dropped
        // and comes back as exactly the default.
        if (std::fabs(value - fallback) < kNegligible)
            item.RemoveAttribute(name);
        else
            item.SetAttributeDouble(name, value);
        return;
    }
    value = item.HasAttribute(name) ? item.GetAttribute().ToDouble() : fallback;
    if (!std::isfinite(value))
        value = fallback;
}

/// As `StoreDouble`, for integers.
void StoreInteger(NStoreContext& context, const char* name, int32_t& value, int32_t fallback) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        if (value == fallback)
            item.RemoveAttribute(name);
        else
            item.SetAttributeInt(name, value);
        return;
    }
    value = item.HasAttribute(name) ? static_cast<int32_t>(item.GetAttribute().ToInteger(10)) : fallback;
}

/// The older form of an exponent: the stored size itself. The exponent is the number of halvings that
/// bring it to 1 or less. Loading only.
void LoadExponentFromSize(NXMLItem& item, const char* name, int32_t& exponent) {
    // Without the key the exponent stays as the caller left it, which lets this run after the
    // newer key has been read.
    if (!item.HasAttribute(name))
        return;
    int64_t size = item.GetAttribute().ToInteger(10);
    int32_t halvings = 0;
    // Integer halving rounds down to a power of two: 4096 gives 12, while 3000 gives 11 (1500,
    // 750, 375, 187, 93, 46, 23, 11, 5, 2, 1). Zero and negative sizes skip the loop and give 0.
    while (size > 1) {
        size /= 2;
        ++halvings;
    }
    exponent = halvings;
}

void StoreColor(NStoreContext& context, const char* name, NColor& color) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring())
        item.SetAttribute(name, NColorToHexText(color));
    else if (item.HasAttribute(name))
        color = NColorFromHexText(item.GetAttribute());
}

// Shared by the constructor and by loading, so both start from the same axes. The x axis is
// logarithmic: 1.301 to 4.301 covers exactly three decades.
void SetInitialPrefilterRanges(NEnvelope& prefilter) noexcept {
    prefilter.SetRangeX(kAnalyzerLog10MinFrequency, kAnalyzerLog10MaxFrequency);
    prefilter.SetRangeY(kPrefilterMinDb, kPrefilterMaxDb);
}

/// The prefilter envelope with its ranges. A file written without any of the four range keys loads the
/// initial ranges: the envelope's own defaults (0 … 1) would squeeze every point into a corner.
void StorePrefilter(NStoreContext& context, NEnvelope& prefilter) {
    if (context.IsStoring()) {
        prefilter.Store(context);
        return;
    }
    const NXMLItem& item = context.GetItem();
    // One key out of the four is enough for the envelope to be asked to read its ranges itself.
    const bool ranged = std::any_of(std::begin(kRangeKeys), std::end(kRangeKeys),
                                    [&](const char* key) { return item.FindAttribute(key) != nullptr; });
    // The ranges are set before the envelope loads, so that they are already in place when range
    // storing is switched off for an item without range keys.
    SetInitialPrefilterRanges(prefilter);
    prefilter.SetStoreRanges(ranged);
    prefilter.Store(context);
    // Switched back on whatever the item held, because the saving branch above relies on the flag
    // being set to write the ranges.
    prefilter.SetStoreRanges(true);
}

/// The graph settings after "Enabled": flags always written, the colour always written and kept when
/// missing.
void StoreGraphLook(NStoreContext& context, NSpectralGraphSettings& graph) {
    StoreFlag(context, "Fill", graph.fill);
    StoreFlag(context, "Peaks", graph.peaks);
    StoreFlag(context, "ShowColorValues", graph.showColorValues);
    StoreFlag(context, "ShowColorValuesFill", graph.showColorValuesFill);
    StoreFlag(context, "OverrideColor", graph.overrideColor);
    StoreColor(context, "Color", graph.color);
}

/// Works on the sub-item `name` of the context's item, made when missing (also when loading).
template <class Step> void InSubItem(NStoreContext& context, const char* name, Step step) {
    // The sub-context takes over the direction, so helpers called inside the step save or load
    // just as the outer ones do.
    NStoreContext sub(context.GetDirection(), *context.GetItem().GetOrCreateSubItem(name));
    step(sub);
}

} // namespace

NSpectralAnalyzerSettings::NSpectralAnalyzerSettings() {
    SetInitialPrefilterRanges(prefilter);
    prefilter.SetStoreRanges(true);
    prefilter.AddEndPoints(0.0, 0.0);

    for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind) {
        NSpectralGraphSettings& graph = processors[kind];
        // Only the first processor, the plain average, starts switched on, with its fill, peak
        // labels and colour strip.
        const bool first = kind == 0;
        graph.enabled = first;
        graph.fill = first;
        graph.peaks = first;
        graph.showColorValues = first;
        graph.showColorValuesFill = false;
        // The first graph follows the style's colour, while the others need their own to be told
        // apart. The colour is still set for all four, so turning the override on for the first
        // has a default to show.
        graph.overrideColor = !first;
        graph.color = kDefaultColors[kind];
    }
    // The comparison in amber: a hue none of the processors (nor their chain-B shades, which keep the hue)
    // takes.
    comparison.overrideColor = true;
    comparison.color = kDefaultComparisonColor;
    sonogramColors.colors = {Rgba(0, 0, 0, 0), Rgba(0, 0, 0, 128), Rgba(0, 0, 255, 255), Rgba(0, 255, 0, 255),
                             Rgba(255, 0, 0, 255)};
}

void NSpectralAnalyzerSettings::Store(NStoreContext& context) {
    NXMLItem& item = context.GetItem();
    const bool loading = context.IsLoading();

    StoreFlag(context, "Enabled", enabled);
    StoreFlag(context, "UseSideChain", useSideChain);
    StoreFlag(context, "Pre", pre);
    // The last argument is what a missing key means. Files saved with that value omit the key, so
    // changing the number changes how those files load.
    StoreDouble(context, "Slope", slope, 3.0);
    StoreDouble(context, "Gain", gain, 0.0);
    StoreDouble(context, "Deharmonize", deharmonize, 0.0);
    StoreDouble(context, "Decay", decay, 0.0);

    const NEnumNames& modes = NEnumNamesOf(NEnumKind::SpectralAnalyzerChannelMode);
    // There is no test for a missing key here: the parser gets an empty text and its fallback
    // decides. Saving goes through AppliedChannelMode, so the name lookup gets an index in 0 … 3
    // even if the member holds another number.
    if (loading)
        channelMode = static_cast<NSpectralAnalyzerChannelMode>(
            NParseSpectralAnalyzerChannelMode(item.GetAttributeOr("AnalyzerChannelMode", NString())));
    else
        item.SetAttribute("AnalyzerChannelMode", modes.GetName(static_cast<int>(AppliedChannelMode())));

    // The reverse of StoreFlagIfOn, since this switch is on by default: a missing key means on,
    // and only the off state is written, as 0.
    if (loading) {
        normalize = !item.HasAttribute("Normalize") || (item.GetAttribute().ToInteger(10) & 0xFF) != 0;
    } else if (normalize) {
        item.RemoveAttribute("Normalize");
    } else {
        item.SetAttributeInt("Normalize", 0);
    }
    StoreFlagIfOn(context, "Freeze", freeze);
    StoreFlagIfOn(context, "SuperResolution", superResolution);
    StoreInteger(context, "ViewType", viewType, 0);

    StoreDouble(context, "Alpha", alpha, 1.0);
    StoreDouble(context, "AverageLength", averageLength, 0.1);
    StoreDouble(context, "Smoothness", smoothness, 0.01);
    StoreDouble(context, "TimeResolution", timeResolution, 0.0);
    StoreDouble(context, "PeakDetection", peakDetection, 0.0);
    StoreDouble(context, "PeakDetectionThreshold", peakDetectionThreshold, -40.0);
    StoreFlagIfOn(context, "MaximizedSmoothing", maximizedSmoothing);
    StoreFlag(context, "EnableWhenHidden", enableWhenHidden);

    StoreInteger(context, "ResolutiondB", resolutionDb, -60);
    StoreInteger(context, "FFTSizePow", fftSizePow, 12);
    // Must follow the read of "FFTSizePow", which sets 12 when that key is missing and would
    // otherwise wipe out the older value. An item with only "FFTSize" 8192 goes to 12 first and
    // then to 13. If both keys exist, the older one wins.
    if (loading)
        LoadExponentFromSize(item, "FFTSize", fftSizePow);
    StoreInteger(context, "OverlapPow", overlapPow, 2);
    // Same order as for the FFT size: an "Overlap" of 4 becomes exponent 2, which is an overlap of
    // 1 − 1/4, or 75 %.
    if (loading)
        LoadExponentFromSize(item, "Overlap", overlapPow);

    const NEnumNames& windows = NEnumNamesOf(NEnumKind::SignalWindowType);
    // The applied type is used for the name, so an out-of-range member is saved as Hann and never
    // indexes past the names.
    if (!loading)
        item.SetAttribute("WindowType", windows.GetName(static_cast<int>(AppliedWindowType())));
    else if (item.HasAttribute("WindowType"))
        windowType = static_cast<NSignalWindowType>(NParseSignalWindowType(item.GetAttribute()));
    else
        windowType = NSignalWindowType::Hann;

    InSubItem(context, "Prefiltering", [&](NStoreContext& sub) {
        StorePrefilter(sub, prefilter);
        StoreDouble(sub, "Depth", prefilterDepth, 1.0);
    });
    for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind) {
        // The enumeration's number is part of the key, so reordering the processor kinds would
        // attach saved looks to the wrong ones.
        const NString name = NString("Processor") + NIntToString(kind);
        NStoreContext sub(context.GetDirection(), *item.GetOrCreateSubItem(name));
        // Stored here and not in StoreGraphLook, because the comparison shares that function but
        // is switched by comparisonEnable.
        StoreFlag(sub, "Enabled", processors[kind].enabled);
        StoreGraphLook(sub, processors[kind]);
    }

    StoreFlagIfOn(context, "ComparisonEnable", comparisonEnable);
    // When present, this key overrides "ComparisonEnable", also to switch the comparison off. It
    // has to be settled before the test below, which decides whether the sub-item is visited at
    // all.
    if (loading && item.HasAttribute("ShowComparison"))
        comparisonEnable = (item.GetAttribute().ToInteger(10) & 0xFF) != 0;
    // When loading with the comparison off, the spectrum and its look keep their present contents.
    if (comparisonEnable)
        InSubItem(context, "Comparison", [&](NStoreContext& sub) {
            NSpectralAnalyzerAdvanced::StoreSpectrum(comparisonSpectrum.data(), sub);
            StoreGraphLook(sub, comparison);
        });

    InSubItem(context, "Sonogram", [&](NStoreContext& sub) {
        StoreFlag(sub, "Enabled", sonogramEnabled);
        StoreDouble(sub, "Alpha", sonogramAlpha, 0.5);
    });
    InSubItem(context, "Colors", [&](NStoreContext& sub) { sonogramColors.Store(sub); });
}

// Super-resolution overrides the user's exponent without changing it, so the choice returns when
// the switch goes off. The result never exceeds 18, which keeps the shift in AppliedFftSize at
// 262144 or less.
int32_t NSpectralAnalyzerSettings::AppliedFftSizePow() const noexcept {
    return superResolution ? 11 : std::clamp(fftSizePow, 10, 18);
}

int32_t NSpectralAnalyzerSettings::AppliedOverlapPow() const noexcept {
    return std::clamp(overlapPow, 0, 12);
}

// Loading already replaces non-finite numbers, but the member is public and can be set directly,
// so the check is repeated on use: 5 gives 1, a NaN gives 0.1.
double NSpectralAnalyzerSettings::AppliedAverageLength() const noexcept {
    return Limited(averageLength, 0.0, 1.0, 0.1);
}

double NSpectralAnalyzerSettings::AppliedTimeResolution() const noexcept {
    return Limited(timeResolution, 0.0, 1.0, 0.0);
}

double NSpectralAnalyzerSettings::AppliedPeakDetection() const noexcept {
    return Limited(peakDetection, 0.0, 1.0, 0.0);
}

double NSpectralAnalyzerSettings::AppliedPeakDetectionThreshold() const noexcept {
    return Limited(peakDetectionThreshold, -100.0, 0.0, -40.0);
}

double NSpectralAnalyzerSettings::AppliedSmoothness() const noexcept {
    return Limited(smoothness, 0.0, 0.2, 0.01);
}

double NSpectralAnalyzerSettings::AppliedDeharmonize() const noexcept {
    return Limited(deharmonize, 0.0, 1.0, 0.0);
}

double NSpectralAnalyzerSettings::AppliedDecay() const noexcept {
    return Limited(decay, 0.0, 1.0, 0.0);
}

// The fallback is the upper end here, so a non-finite depth applies the prefilter curve in full.
double NSpectralAnalyzerSettings::AppliedPrefilterDepth() const noexcept {
    return Limited(prefilterDepth, 0.0, 1.0, 1.0);
}

int32_t NSpectralAnalyzerSettings::AppliedResolutionDb() const noexcept {
    return std::clamp(resolutionDb, -180, -30);
}

int32_t NSpectralAnalyzerSettings::AppliedViewType() const noexcept {
    return std::clamp(viewType, 0, 2);
}

// The table is indexed by the limited view type, so it needs an entry for every value
// AppliedViewType can return. 20 Hz to 20 kHz is just under ten octaves, hence 10 bands of an
// octave or 30 of a third.
int32_t NSpectralAnalyzerSettings::BandCount() const noexcept {
    constexpr int32_t kBands[] = {0, 30, 10};
    return kBands[AppliedViewType()];
}

NSpectralAnalyzerChannelMode NSpectralAnalyzerSettings::AppliedChannelMode() const noexcept {
    const auto mode = static_cast<int32_t>(channelMode);
    // An unknown mode becomes Mix rather than the nearest valid one: clamping 7 would have given
    // LeftAndRight.
    return mode >= 0 && mode <= 3 ? channelMode : NSpectralAnalyzerChannelMode::Mix;
}

// The upper bound follows kSignalWindowTypeCount, so the accepted range grows with that count.
NSignalWindowType NSpectralAnalyzerSettings::AppliedWindowType() const noexcept {
    const auto type = static_cast<int32_t>(windowType);
    return type >= 0 && type < kSignalWindowTypeCount ? windowType : NSignalWindowType::Hann;
}
