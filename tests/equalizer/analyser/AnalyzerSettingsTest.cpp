// The analyser's settings: their stored form, older keys, and what loaded numbers may do.

#include "AnalyzerTestSupport.h"

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace analysertest;

namespace {

// Store serves both directions: the context's direction decides whether the settings are written
// to the item or read from it. Load below differs only in that, and its item cannot be const
// because loading adds the sub-items it looks for.
void Save(NSpectralAnalyzerAdvanced& analyser, NXMLItem& item) {
    NStoreContext context(NStoreContext::Direction::Store, item);
    analyser.Store(context);
}

void Load(NSpectralAnalyzerAdvanced& analyser, NXMLItem& item) {
    NStoreContext context(NStoreContext::Direction::Load, item);
    analyser.Store(context);
}

// Each character is cut to one char, which keeps plain ASCII only. That is enough for the keys,
// numbers and hexadecimal digits compared here.
std::string Text(const NString& text) {
    std::string out;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

std::string Attribute(const NXMLItem& item, const char* name) {
    return Text(item.GetAttributeOr(name, "<none>"));
}

/// The whole item as a compact document, for comparing two items.
std::string Document(const NXMLItem& item) {
    NMemoryStream stream;
    item.WriteDocument(stream, true, "utf-8");
    // `bytes` is kept in a variable so that the data stays alive while the string copies it. The
    // length comes from the stream, as the data need not end in a zero.
    const NSharedBytes bytes = stream.GetData();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(stream.GetSize()));
}

/// The analyser as the equalizer builds it: half opaque, the average in its own colour, switched off.
void AsTheEqualizerBuildsIt(NSpectralAnalyzerAdvanced& analyser) {
    analyser.Settings().alpha = 0.5;
    analyser.Settings().processors[0].overrideColor = true;
    analyser.Settings().enabled = false;
    // Configure comes last, so that the set-up is made from the settings above.
    analyser.Configure(44100.0, true);
}

} // namespace

TEST(AnalyzerState, AFreshAnalyserStoresOnlyWhatDiffersOrMustBeThere) {
    NSpectralAnalyzerAdvanced analyser;
    AsTheEqualizerBuildsIt(analyser);
    NXMLItem item("Analyzer");
    Save(analyser, item);

    // These are written whatever their value, because loading keeps the current switch when its
    // attribute is missing; leaving one out would let the earlier state of the loading analyser
    // show through.
    const std::pair<const char*, const char*> written[] = {
        {"Enabled", "0"},       {"UseSideChain", "0"},          {"Pre", "0"},
        {"Alpha", "0.5"},       {"AnalyzerChannelMode", "Mix"}, {"EnableWhenHidden", "1"},
        {"WindowType", "Hann"},
    };
    for (const auto& [name, value] : written)
        EXPECT_EQ(Attribute(item, name), value) << name;
    // These equal the values that loading assumes for a missing attribute, so leaving them out
    // loses nothing.
    for (const char* name :
         {"Slope", "Gain", "Deharmonize", "Decay", "Normalize", "Freeze", "SuperResolution", "ViewType",
          "AverageLength", "Smoothness", "TimeResolution", "PeakDetection", "PeakDetectionThreshold",
          "MaximizedSmoothing", "ResolutiondB", "FFTSizePow", "OverlapPow", "ComparisonEnable"})
        EXPECT_FALSE(item.HasAttribute(name)) << name;
    EXPECT_EQ(item.FindSubItem("Comparison"), nullptr);

    const char* colors[] = {"3071F2FF", "1E8C28FF", "F82828FF", "D214D2FF"};
    for (int kind = 0; kind < 4; ++kind) {
        const NXMLItem* processor =
            item.FindSubItem(NString("Processor") + NString::FromNarrow(std::to_string(kind).c_str()));
        ASSERT_NE(processor, nullptr) << kind;
        // A processor's sub-item is written in full, including the switches that are off, unlike
        // the attributes of the item itself.
        EXPECT_EQ(processor->GetAttributes().GetCount(), 7) << kind;
        EXPECT_EQ(Attribute(*processor, "Enabled"), kind == 0 ? "1" : "0");
        // Only processor 0 had this set by hand above. The other three have it from the start.
        EXPECT_EQ(Attribute(*processor, "OverrideColor"), "1");
        EXPECT_EQ(Attribute(*processor, "Color"), colors[kind]);
    }
    const NXMLItem* sonogram = item.FindSubItem("Sonogram");
    ASSERT_NE(sonogram, nullptr);
    EXPECT_EQ(Attribute(*sonogram, "Enabled"), "0");
    EXPECT_EQ(Attribute(*sonogram, "Alpha"), "1");
    const NXMLItem* scale = item.FindSubItem("Colors");
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(Attribute(*scale, "Color2"), "0000FFFF");
    const NXMLItem* prefilter = item.FindSubItem("Prefiltering");
    ASSERT_NE(prefilter, nullptr);
    // The depth still has its initial value and is left out, while the curve's points and ranges
    // are written even though nobody changed them.
    EXPECT_EQ(prefilter->FindAttribute("Depth"), nullptr);
    int points = 0;
    // Sub-items are counted by name, so one of another kind would not be taken for a point.
    for (int32_t i = 0; i < prefilter->GetSubItemCount(); ++i)
        points += prefilter->GetSubItemAt(i)->Name() == NString("Point") ? 1 : 0;
    EXPECT_EQ(points, 2);
    for (const char* name : {"MinX", "MinY", "MaxX", "MaxY"})
        EXPECT_NE(prefilter->FindAttribute(name), nullptr) << name;
}

TEST(AnalyzerState, ThePrefilterKeepsItsRangesAndAFileWithoutThemLoadsTheInitialOnes) {
    NSpectralAnalyzerAdvanced source;
    NEnvelope& curve = source.Settings().prefilter;
    // The range is wider than the initial one at the top as well, so the point at 25 dB inserted
    // below fits here but lies above the 20 dB of the initial range.
    curve.SetRangeY(-60.0, 30.0);
    NEnvelopePoint point;
    point.x = 3.0;
    point.y = 25.0;
    // Index 1 puts the point between the two the curve starts with. Its x is the logarithm of the
    // frequency, so 3.0 stands for 1 kHz.
    curve.InsertPoint(1, point);
    NXMLItem item("Analyzer");
    Save(source, item);

    NSpectralAnalyzerAdvanced copy;
    Load(copy, item);
    // The reference is used again after the second Load, which must therefore fill the curve in
    // place.
    const NEnvelope& loaded = copy.Settings().prefilter;
    EXPECT_EQ(loaded.GetMinY(), -60.0);
    EXPECT_EQ(loaded.GetMaxY(), 30.0);
    // Stored as text: close to the last digits written.
    EXPECT_NEAR(loaded.GetMinX(), kAnalyzerLog10MinFrequency, 1e-9);
    EXPECT_NEAR(loaded.GetMaxX(), kAnalyzerLog10MaxFrequency, 1e-9);
    ASSERT_EQ(loaded.GetPointCount(), 3);
    EXPECT_EQ(loaded.GetPoint(1).y, 25.0);

    // An older file has only the points: the ranges go back to the initial ones, the points stay.
    NXMLItem* prefilter = item.FindSubItem("Prefiltering");
    ASSERT_NE(prefilter, nullptr);
    for (const char* name : {"MinX", "MinY", "MaxX", "MaxY"})
        prefilter->RemoveAttribute(name);
    // The item goes into the same analyser, whose curve still has the range from -60 to 30.
    // Missing attributes must therefore set the initial ranges actively; leaving the curve alone
    // would fail the checks below.
    Load(copy, item);
    EXPECT_EQ(loaded.GetMinY(), kPrefilterMinDb);
    EXPECT_EQ(loaded.GetMaxY(), kPrefilterMaxDb);
    EXPECT_EQ(loaded.GetMinX(), kAnalyzerLog10MinFrequency);
    EXPECT_EQ(loaded.GetMaxX(), kAnalyzerLog10MaxFrequency);
    ASSERT_EQ(loaded.GetPointCount(), 3);
    // Only y is moved, from 25 to 20, because x was inside its range already.
    EXPECT_EQ(loaded.GetPoint(1).x, 3.0);
    EXPECT_EQ(loaded.GetPoint(1).y, 20.0) << "held to the initial range";
    // The curve goes on writing its ranges, so the next save turns an older file into one that has
    // them.
    EXPECT_TRUE(loaded.GetStoreRanges());
}

/// The contrast ratio of two opaque colours by their relative luminances (sRGB), 1 to 21.
double ContrastRatio(NColor a, NColor b) {
    // The channels are turned back from their sRGB encoding into linear light before they are
    // weighted. Alpha is not looked at, hence the need for opaque colours.
    const auto luminance = [](NColor c) {
        const auto linear = [](uint8_t channel) {
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
    };
    // The lighter colour always goes on top, so the order of the arguments does not matter: white
    // and black give 1.05 / 0.05 = 21, two equal colours give 1.
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(AnalyzerState, TheDefaultGraphColoursStandOutOnLightAndDarkBackgrounds) {
    const NSpectralAnalyzerSettings s;
    // The two backgrounds pull in opposite directions: a ratio of 3 needs a luminance of at most
    // 0.30 on white and at least about 0.13 on the dark one. A new default colour has to lie
    // between the two.
    const NColor backgrounds[] = {NColor{255, 255, 255, 255}, NColor{0x1C, 0x18, 0x15, 255}};
    for (const NColor background : backgrounds) {
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_GE(ContrastRatio(s.processors[kind].color, background), 3.0) << kind;
        EXPECT_GE(ContrastRatio(s.comparison.color, background), 3.0);
    }
}

/// The hue of an opaque colour in degrees, 0 to 360.
double HueOf(NColor c) {
    const double r = c.red / 255.0;
    const double g = c.green / 255.0;
    const double b = c.blue / 255.0;
    const double top = std::max({r, g, b});
    const double span = top - std::min({r, g, b});
    // Greys have no hue; returning 0 also avoids dividing by a span of 0.
    if (span <= 0.0)
        return 0.0;
    // The strongest channel picks the sector of the colour circle, 60 degrees to a step. With red
    // on top the quotient may be negative, so 6 is added before the remainder: (255, 0, 128) gives
    // -0.50, then 5.50, which is 330 degrees.
    const double sector = top == r   ? std::fmod((g - b) / span + 6.0, 6.0)
                          : top == g ? (b - r) / span + 2.0
                                     : (r - g) / span + 4.0;
    return 60.0 * sector;
}

// Shown together in "Left and right", the comparison must not be taken for a processor or for a
// processor's chain-B shade (a darker or lighter colour of the same hue).
TEST(AnalyzerState, TheDefaultComparisonColourHasAHueOfItsOwn) {
    const NSpectralAnalyzerSettings s;
    const double comparison = HueOf(s.comparison.color);
    for (int kind = 0; kind < 4; ++kind) {
        // The difference may run the long way round the circle: hues of 350 and 10 differ by 340
        // here, and the minimum below turns that into the true 20.
        const double distance = std::abs(HueOf(s.processors[kind].color) - comparison);
        EXPECT_GE(std::min(distance, 360.0 - distance), 25.0) << kind;
    }
}

TEST(AnalyzerState, AnEmptyItemLoadsTheDefaultsAndKeepsTheSwitches) {
    NSpectralAnalyzerAdvanced analyser;
    NSpectralAnalyzerSettings& s = analyser.Settings();
    // Each value differs from what a missing attribute loads, so the checks tell the settings that
    // are kept from those that are reset. The switches and the processors' own settings are kept;
    // slope, sizes, window and the like are reset.
    s.enabled = false;
    s.useSideChain = true;
    s.pre = true;
    s.enableWhenHidden = false;
    s.processors[2].enabled = true;
    s.processors[2].color = NColor{1, 2, 3, 4};
    s.slope = -4.0;
    s.normalize = false;
    s.fftSizePow = 15;
    s.windowType = NSignalWindowType::Kaiser;
    s.channelMode = NSpectralAnalyzerChannelMode::Left;
    s.sonogramAlpha = 1.0;
    s.smoothness = 0.1;
    NXMLItem item("Analyzer");
    Load(analyser, item);

    EXPECT_FALSE(s.enabled);
    EXPECT_TRUE(s.useSideChain);
    EXPECT_TRUE(s.pre);
    EXPECT_FALSE(s.enableWhenHidden);
    EXPECT_TRUE(s.processors[2].enabled);
    EXPECT_EQ(s.processors[2].color, (NColor{1, 2, 3, 4}));
    EXPECT_EQ(s.slope, 3.0);
    EXPECT_TRUE(s.normalize);
    EXPECT_EQ(s.fftSizePow, 12);
    EXPECT_EQ(s.windowType, NSignalWindowType::Hann);
    EXPECT_EQ(s.channelMode, NSpectralAnalyzerChannelMode::Mix);
    // A missing Alpha loads as 0.5, while a fresh analyser stores 1. The attribute therefore has
    // to be written even when nobody has changed it.
    EXPECT_EQ(s.sonogramAlpha, 0.5);
    EXPECT_EQ(s.smoothness, 0.01);
    // The smoothing follows the loaded value: 0.01 of 1024 points is a width of 10.
    EXPECT_EQ(analyser.SmoothingKernel().Radius(), 10);
    // Loading made the sub-items it looked for.
    for (const char* name : {"Prefiltering", "Processor0", "Processor3", "Sonogram", "Colors"})
        EXPECT_NE(item.FindSubItem(name), nullptr) << name;
}

TEST(AnalyzerState, EverySettingSurvivesARoundTrip) {
    NSpectralAnalyzerAdvanced source;
    NSpectralAnalyzerSettings& s = source.Settings();
    s.enabled = false;
    s.pre = true;
    s.slope = -2.5;
    s.gain = 12.25;
    s.deharmonize = 0.3;
    s.decay = 0.75;
    s.channelMode = NSpectralAnalyzerChannelMode::LeftAndRight;
    s.normalize = false;
    s.freeze = true;
    s.superResolution = true;
    s.viewType = 2;
    s.alpha = 0.25;
    s.averageLength = 0.6;
    s.smoothness = 0.05;
    s.timeResolution = 0.4;
    s.peakDetection = 0.2;
    s.peakDetectionThreshold = -70;
    s.maximizedSmoothing = true;
    s.enableWhenHidden = false;
    s.resolutionDb = -120;
    s.fftSizePow = 16;
    s.overlapPow = 5;
    s.windowType = NSignalWindowType::Lanczos;
    s.prefilter.AddPoint(3.0, -12.0, 0.0);
    // SortPoints puts the added point in its place by x, between the two the curve starts with.
    s.prefilter.SortPoints();
    ASSERT_EQ(s.prefilter.GetPointCount(), 3);
    s.prefilterDepth = 0.5;
    s.processors[3].enabled = true;
    s.processors[3].peaks = true;
    s.processors[3].color = NColor{10, 20, 30, 40};
    s.comparisonEnable = true;
    s.comparison.fill = true;
    // The exponent runs from 0 down to -39 and starts over, while the fraction i / 1024 makes each
    // value different. All are exact in a float, so the comparison after the round trip can ask
    // for equality: i = 41 gives 1.0400390625 × 2^-1.
    for (int i = 0; i < 1024; ++i)
        s.comparisonSpectrum[i] = std::ldexp(1.0f + i / 1024.0f, -i % 40);
    s.sonogramEnabled = true;
    s.sonogramAlpha = 0.8;
    s.sonogramColors.colors[4] = NColor{5, 6, 7, 8};

    NXMLItem first("Analyzer");
    Save(source, first);
    NSpectralAnalyzerAdvanced copy;
    Load(copy, first);
    NXMLItem second("Analyzer");
    Save(copy, second);
    // The copy is saved again and the two documents are compared as text, so a value that changes
    // on its way through its written form shows up, whichever attribute it belongs to.
    EXPECT_EQ(Document(second), Document(first));
    EXPECT_EQ(copy.Settings().comparisonSpectrum, s.comparisonSpectrum);
    EXPECT_EQ(copy.Settings().prefilter.GetPointCount(), 3);

    // The spectrum is 4096 bytes as 8192 upper-case digits, the first float 1.0 as 0000803F.
    const NXMLItem* comparison = first.FindSubItem("Comparison");
    ASSERT_NE(comparison, nullptr);
    const std::string digits = Text(comparison->Text());
    EXPECT_EQ(digits.size(), 8192u);
    // 1.0f has the bits 3F800000 and is written with its lowest byte first.
    EXPECT_EQ(digits.substr(0, 8), "0000803F");
    EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST(AnalyzerState, OlderKeysAndNamesLoadAsTheyDid) {
    struct Case {
        const char* attribute;
        const char* value;
        int fftSizePow, overlapPow;
        NSpectralAnalyzerChannelMode mode;
        NSignalWindowType window;
    };
    using Mode = NSpectralAnalyzerChannelMode;
    using Window = NSignalWindowType;
    // Older sizes become powers of two, rounded down: 1000 lies between 512 and 1024 and gives 9,
    // and a negative size gives 0. Names match without regard to case. An unknown channel mode
    // falls back to Mix, but an unknown or empty window name gives Rectangular and not the Hann
    // that a missing attribute loads.
    for (const Case c :
         {Case{"FFTSize", "8192", 13, 2, Mode::Mix, Window::Hann},
          Case{"FFTSize", "1000", 9, 2, Mode::Mix, Window::Hann},
          Case{"FFTSize", "-5", 0, 2, Mode::Mix, Window::Hann},
          Case{"Overlap", "1", 12, 0, Mode::Mix, Window::Hann},
          Case{"Overlap", "16", 12, 4, Mode::Mix, Window::Hann},
          Case{"AnalyzerChannelMode", "lEfT AnD RiGhT", 12, 2, Mode::LeftAndRight, Window::Hann},
          Case{"AnalyzerChannelMode", "Centre", 12, 2, Mode::Mix, Window::Hann},
          Case{"WindowType", "hann", 12, 2, Mode::Mix, Window::Hann},
          Case{"WindowType", "KAISER", 12, 2, Mode::Mix, Window::Kaiser},
          Case{"WindowType", "Triangle", 12, 2, Mode::Mix, Window::Rectangular},
          Case{"WindowType", "", 12, 2, Mode::Mix, Window::Rectangular}}) {
        NSpectralAnalyzerAdvanced analyser;
        NXMLItem item("Analyzer");
        // In the FFTSize cases both keys are present, and the expected 13, 9 and 0 show that the
        // older key wins over the 14.
        item.SetAttribute("FFTSizePow", "14");
        item.SetAttribute(c.attribute, c.value);
        // In the other cases the size has to come from the default of 12, so the newer key is
        // taken out again.
        if (std::string(c.attribute) != "FFTSize")
            item.RemoveAttribute("FFTSizePow");
        Load(analyser, item);
        const std::string label = std::string(c.attribute) + "=" + c.value;
        EXPECT_EQ(analyser.Settings().fftSizePow, c.fftSizePow) << label;
        EXPECT_EQ(analyser.Settings().overlapPow, c.overlapPow) << label;
        EXPECT_EQ(analyser.Settings().channelMode, c.mode) << label;
        EXPECT_EQ(analyser.Settings().windowType, c.window) << label;
    }
}

TEST(AnalyzerState, FlagsReadTheLowByteAndTheComparisonItsOlderSwitch) {
    struct Case {
        const char* attribute;
        const char* value;
        bool freeze, comparison;
    };
    // 256 is 0x100, whose low byte is 0 and reads as off; 257 is 0x101 and reads as on. Text that
    // is no number reads as 0. Either comparison key alone switches the comparison on.
    for (const Case c : {Case{"Freeze", "256", false, false}, Case{"Freeze", "257", true, false},
                         Case{"Freeze", "x", false, false}, Case{"ShowComparison", "1", false, true},
                         Case{"ComparisonEnable", "1", false, true}}) {
        NSpectralAnalyzerAdvanced analyser;
        NXMLItem item("Analyzer");
        item.SetAttribute(c.attribute, c.value);
        Load(analyser, item);
        EXPECT_EQ(analyser.Settings().freeze, c.freeze) << c.attribute << "=" << c.value;
        EXPECT_EQ(analyser.Settings().comparisonEnable, c.comparison) << c.attribute << "=" << c.value;
    }
}

TEST(AnalyzerState, AComparisonTextThatDoesNotDecodeLoadsSilenceAndTheRestLoads) {
    // Eight digits of 4 make the float 44444444, about 785, so a part that was decoded and kept by
    // mistake could not pass for silence.
    const std::string valid(8192, '4');
    std::string badDigit = valid;
    // The bad digit comes after 625 complete floats. A decoder that wrote straight into the
    // settings would leave those behind.
    badDigit[5000] = 'g';
    std::string space = valid;
    // The length stays 8192, so only the check of each digit can turn this text down.
    space[0] = ' ';
    // An odd count would decode 4096 bytes and drop the last digit.
    for (const std::string& digits : {std::string(8190, '4'), std::string(8194, '4'), std::string(8193, '4'),
                                      std::string(), badDigit, space}) {
        NSpectralAnalyzerAdvanced analyser;
        // The spectrum starts out non-zero, so silence afterwards means that loading cleared it
        // and did not merely leave it alone.
        analyser.Settings().comparisonSpectrum.fill(0.5f);
        NXMLItem item("Analyzer");
        item.SetAttribute("ComparisonEnable", "1");
        item.SetAttribute("Slope", "6");
        item.AddSubItem("Comparison", NString::FromNarrow(digits.c_str()));
        ASSERT_NO_THROW(Load(analyser, item)) << digits.size();
        for (const float value : analyser.Settings().comparisonSpectrum)
            ASSERT_EQ(value, 0.0f) << digits.size();
        // The failed text affects the spectrum only: the comparison stays switched on and the
        // slope is read as usual.
        EXPECT_TRUE(analyser.Settings().comparisonEnable);
        EXPECT_EQ(analyser.Settings().slope, 6.0);
    }
}

TEST(AnalyzerState, StoredNumbersOutsideTheirRangesAreLimitedWhereTheyAct) {
    // Every number as a hostile file could hold it; the analysis must set itself up within bounds.
    NSpectralAnalyzerAdvanced analyser;
    CountingDisplay display;
    analyser.SetDisplay(&display);
    NXMLItem item("Analyzer");
    // Some values overshoot, some undershoot, and 1e999 does not even fit a double. The channel
    // mode is a number where a name is expected.
    const std::pair<const char*, const char*> values[] = {
        {"FFTSizePow", "31"},
        {"OverlapPow", "-7"},
        {"AverageLength", "1e300"},
        {"ResolutiondB", "0"},
        {"ViewType", "7"},
        {"TimeResolution", "-3"},
        {"Smoothness", "1e999"},
        {"PeakDetection", "40"},
        {"PeakDetectionThreshold", "12"},
        {"Deharmonize", "-1"},
        {"AnalyzerChannelMode", "9"},
        {"WindowType", "Kaiser"},
    };
    for (const auto& [name, value] : values)
        item.SetAttribute(name, value);
    item.GetOrCreateSubItem("Prefiltering")->SetAttribute("Depth", "1e40");
    Load(analyser, item);
    // Loading alone does not size the analysis, so the limits on the frame size, overlap and
    // window are exercised by this call.
    analyser.Configure(48000.0, true);
    const NSpectralAnalyzerSettings& s = analyser.Settings();
    // The power of 31 is held to 18, and the overlap of -7 to 0, which makes the hop a full frame
    // and leaves nothing to keep.
    EXPECT_EQ(analyser.GetFftSize(), 1 << 18);
    EXPECT_EQ(analyser.GetChain(0).keep, 0);
    // The Applied... methods give the limited value that the analysis works with: 1e300 seconds
    // come down to 1.
    EXPECT_EQ(s.AppliedAverageLength(), 1.0);
    EXPECT_EQ(analyser.GetDisplayFloor(), -30.0);
    EXPECT_EQ(s.BandCount(), 10);
    // A time resolution of -3 acts as 0, which leaves the window at the full frame length.
    EXPECT_EQ(analyser.GetWindow().length, 1 << 18);
    // The overflowing number gives the default of 0.01, not the upper end of the range.
    EXPECT_EQ(s.AppliedSmoothness(), 0.01);
    EXPECT_EQ(s.AppliedPeakDetection(), 1.0);
    EXPECT_EQ(s.AppliedPeakDetectionThreshold(), 0.0);
    EXPECT_EQ(s.AppliedDeharmonize(), 0.0);
    EXPECT_EQ(s.AppliedPrefilterDepth(), 1.0);
    EXPECT_EQ(analyser.GetAppliedChannelMode(), static_cast<int>(NSpectralAnalyzerChannelMode::Mix));
    // One second of 262144-point frames without overlap at 48 kHz: averaging over its single frame.
    EXPECT_EQ(analyser.GetChain(0).levels[0].averagingFrames, 1);
    analyser.SetDisplay(nullptr);
}

TEST(AnalyzerState, ConfigureTellsTheDisplayAndRepaintsOnlyWhileSomethingRuns) {
    NSpectralAnalyzerAdvanced analyser;
    CountingDisplay display;
    analyser.SetDisplay(&display);
    analyser.Configure(44100.0, true);
    EXPECT_EQ(display.configured, 1);
    analyser.UpdateDisplay();
    EXPECT_EQ(display.invalidated, 1);
    // The switch is read on each UpdateDisplay, so turning the analyser off stops the repainting
    // at once, without another Configure. The sonogram is off here too and gives no reason to
    // repaint.
    analyser.Settings().enabled = false;
    analyser.UpdateDisplay();
    EXPECT_EQ(display.invalidated, 1);
    analyser.SetDisplay(nullptr);
}

TEST(AnalyzerState, ConfigureShowsTheGraphsOfTheShownProcessorsOnly) {
    // The sonogram runs chain A's average for itself: that neither shows the average's graph nor makes it
    // one of the processors whose graphs are computed.
    struct Case {
        const char* name;
        bool enabled, sonogram;
        uint32_t shownKinds;
        NSpectralAnalyzerChannelMode mode;
        uint32_t active;
        uint32_t runningInA;
        bool chainB;
    };
    using Mode = NSpectralAnalyzerChannelMode;
    // Bit k stands for kind k in all three masks. In the second case the sonogram adds bit 0, the
    // average, to what chain A runs (0b0011) but not to the active kinds (0b0010). In the third
    // the analyser is off, so none of the four chosen kinds is active, yet chain B is still set up
    // because the mode asks for it.
    for (const Case c :
         {Case{"two kinds", true, false, 0b0101, Mode::Mix, 0b0101, 0b0101, false},
          Case{"sonogram beside", true, true, 0b0010, Mode::LeftAndRight, 0b0010, 0b0011, true},
          Case{"sonogram alone", false, true, 0b1111, Mode::LeftAndRight, 0, 0b0001, true}}) {
        Rig rig(c.shownKinds);
        rig.Settings().enabled = c.enabled;
        rig.Settings().sonogramEnabled = c.sonogram;
        rig.Settings().channelMode = c.mode;
        rig.Configure(44100.0);
        const auto& visible = rig.analyser.GetGraphVisibility();
        EXPECT_EQ(rig.analyser.GetActiveProcessors(), c.active) << c.name;
        for (int kind = 0; kind < kSpectralProcessorKinds; ++kind) {
            // The shift binds tighter than the &, so this tests bit `kind` of the mask. The check
            // on the running processors below is built the same way.
            const bool shown = (c.active >> kind & 1u) != 0;
            EXPECT_EQ(visible.processors[kind][0], shown) << c.name << " " << kind;
            EXPECT_EQ(visible.processors[kind][1], shown && c.mode == Mode::LeftAndRight)
                << c.name << " " << kind;
            const auto k = static_cast<NSpectralProcessorKind>(kind);
            EXPECT_EQ(rig.analyser.GetChain(0).Processor(0, k) != nullptr, (c.runningInA >> kind & 1u) != 0)
                << c.name << " " << kind;
        }
        EXPECT_EQ(visible.sonogram, c.sonogram) << c.name;
        // A chain that is not set up has a frame size of 0 on its first level.
        EXPECT_EQ(rig.analyser.GetChain(1).levels[0].fftSize != 0, c.chainB) << c.name;
    }
}
