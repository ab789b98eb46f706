/*
 * Checks how NSignalGenerator is saved to and loaded from XML, and how the list helpers beneath it
 * treat single entries. Most tests parse a small text or save a prepared generator, load the item
 * into another generator, and compare fields and tables. Loading recomputes the table, so the
 * table is compared directly after LoadFromXML. The mode decides which settings an item carries,
 * and a missing key may keep the old value, clear it or set a default, depending on the key. The
 * tests also pin down what damaged input turns into and what state a failed load leaves behind.
 */
#include "dsp/siggen/NSignalGenerator.h"

#include "SignalGeneratorTestSupport.h"
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NStoreLists.h"
#include "foundation/NException.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

using namespace siggentest;

namespace {

// Writing leaves the stream at its end, so it must go back to the start before the item can read
// the text.
NXMLItem Parse(const std::string& text) {
    NMemoryStream stream;
    stream.Write(text.data(), static_cast<int32_t>(text.size()));
    stream.Seek(0, NSeekOrigin::Start);
    NXMLItem item;
    item.LoadFromStream(stream);
    return item;
}

NXMLItem Saved(NSignalGenerator& generator) {
    NXMLItem item("value");
    generator.SaveToXML(item);
    return item;
}

// Tells a missing attribute from one that is present with its default value, which GetAttributeOr
// cannot do.
bool Has(const NXMLItem& item, const char* name) {
    return item.FindAttribute(name) != nullptr;
}

// Runs to N inclusive, so the guard sample is compared too. A failed ASSERT leaves this helper but
// not the calling test.
void ExpectSameTable(const NSignalGenerator& a, const NSignalGenerator& b, float tolerance) {
    for (int i = 0; i <= N; ++i)
        ASSERT_NEAR(a.GetTable()[i], b.GetTable()[i], tolerance) << i;
}

/// A generator with every Normal-mode setting away from its default.
void ChangeNormalSettings(NSignalGenerator& g) {
    // The values are valid ones, inside their ranges, so a round trip must return them unchanged
    // and not a corrected value.
    g.shapePosition = 7.3;
    g.smoothness = 0.02;
    g.envelopeDepth = 0.4;
    g.envelope.GetPoint(1).y = 0.6;
    g.steps.count = 5;
    g.steps.depth = 0.3;
    g.steps.baseLowest = false;
    g.steps.values = {0.1f, -0.2f, 0.3f, -0.4f, 0.5f};
    g.steps.types = {0, 3, 0, 36, 12};
    // Must be set before UpdateTable below, which would otherwise reset the custom depth to 0.
    g.customSamplePresent = true;
    g.customDepth = 0.2;
    for (int i = 0; i < N; ++i)
        g.customSampleTable[i] = static_cast<float>(std::sin(3 * kTwoPi * i / N));
    g.operations.phase = 0.1;
    g.operations.skew = 0.2;
    g.operations.fullSkew = -0.1;
    g.operations.halve = 0.3;
    g.operations.harmonicAmplitudes[2] = 0.25;
    g.operations.harmonicPhases[2] = 0.125;
    g.operations.transformEnable = true;
    g.operations.amplitudeTransformEnable = true;
    g.operations.transform.GetPoint(1).y = 0.9;
    g.SetCurrentPresetIndex(7);
    // Brings the table in line with the fields, so that it can be compared with the table of a
    // generator that loaded the same settings.
    g.UpdateTable();
}

} // namespace

// The mode, the shape position under the key "value" and the preset index are written even at
// their defaults. The optional keys and the sub-items for the custom sample and the harmonics are
// left out.
TEST(SignalGeneratorXml, NewGeneratorWritesOnlyWhatDiffersFromTheDefaults) {
    NSignalGenerator generator;
    NXMLItem item = Saved(generator);
    EXPECT_EQ(item.GetAttributeOr("Mode", ""), NString("Normal"));
    EXPECT_EQ(item.GetAttributeOr("value", ""), NString("5"));
    EXPECT_EQ(item.GetAttributeOr("CurrentPresetIndex", ""), NString("-1"));
    EXPECT_EQ(item.FindSubItem("CustomSample"), nullptr);
    EXPECT_EQ(item.FindSubItem("Harmonics"), nullptr);
    const NXMLItem* step = item.FindSubItem("Step");
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(Has(*step, "StepBaseLowest"));
    for (int j = 0; j < 8; ++j) {
        const NString key = NString("Item") + NString::FromNarrow(std::to_string(j).c_str());
        ASSERT_TRUE(Has(*step, std::to_string(j).insert(0, "Item").c_str())) << j;
        // The eight default steps alternate between 1 and -1, beginning with 1. Their types are 0,
        // the default, and so are not written.
        EXPECT_EQ(step->GetAttributeOr(key, "").ToDouble(), j % 2 == 0 ? 1.0 : -1.0);
        EXPECT_FALSE(Has(*step, std::to_string(j).insert(0, "Types").c_str()));
    }
    // The entries stop at the step count, so with eight steps the last key is Item7.
    EXPECT_FALSE(Has(*step, "Item8"));
    const NXMLItem* ops = item.FindSubItem("Operations");
    ASSERT_NE(ops, nullptr);
    // Phase, skew, halve and the added harmonics are all at 0 and leave no attribute, but the item
    // itself and its two curves are written regardless.
    EXPECT_EQ(ops->GetAttributes().GetCount(), 0);
    EXPECT_NE(ops->FindSubItem("Transform"), nullptr);
    EXPECT_NE(ops->FindSubItem("AmplitudeTransform"), nullptr);
    EXPECT_NE(item.FindSubItem("Envelope"), nullptr);
}

TEST(SignalGeneratorXml, NormalSettingsRoundTripThroughTheirText) {
    NSignalGenerator source;
    ChangeNormalSettings(source);
    NXMLItem item = Saved(source);
    // Written twice into one item: the second write replaces the first.
    source.SaveToXML(item);

    NSignalGenerator loaded;
    // The target starts with other values than the source and has more steps, so anything the load
    // fails to overwrite shows up.
    loaded.shapePosition = 1.0;
    loaded.steps.count = 30;
    loaded.LoadFromXML(item);
    EXPECT_EQ(loaded.steps.count, 5);
    EXPECT_EQ(loaded.steps.types[3], 36);
    EXPECT_FALSE(loaded.steps.baseLowest);
    EXPECT_TRUE(loaded.customSamplePresent);
    // The custom samples must come back exactly, while the computed table below is allowed 1e-5.
    EXPECT_EQ(loaded.customSampleTable, source.customSampleTable);
    EXPECT_TRUE(loaded.operations.amplitudeTransformEnable);
    EXPECT_EQ(loaded.envelope.GetPoint(1).y, 0.6);
    EXPECT_EQ(loaded.GetCurrentPresetIndex(), 7);
    ExpectSameTable(loaded, source, 1e-5f);

    // Without a custom sample the sub-item goes, and loading marks the sample absent.
    source.customSamplePresent = false;
    // The item still holds the CustomSample written earlier, so saving has to remove it and not
    // merely skip it. A leftover would bring the sample back on the next load.
    source.SaveToXML(item);
    EXPECT_EQ(item.FindSubItem("CustomSample"), nullptr);
    loaded.LoadFromXML(item);
    EXPECT_FALSE(loaded.customSamplePresent);
    EXPECT_EQ(loaded.customDepth, 0.0);
}

// The generator starts with every relevant setting changed, so a kept value and a cleared one can
// be told apart.
TEST(SignalGeneratorXml, OmittedKeysKeepOrClearByTheirRules) {
    NSignalGenerator generator;
    ChangeNormalSettings(generator);
    NXMLItem item = Parse(R"(<value Mode="Normal"/>)");
    generator.LoadFromXML(item);
    // Kept.
    EXPECT_EQ(generator.shapePosition, 7.3);
    EXPECT_EQ(generator.smoothness, 0.02);
    EXPECT_EQ(generator.steps.count, 5);
    EXPECT_EQ(generator.steps.depth, 0.3);
    EXPECT_FALSE(generator.steps.baseLowest);
    EXPECT_EQ(generator.envelope.GetPoint(1).y, 0.6);
    EXPECT_EQ(generator.operations.transform.GetPoint(1).y, 0.9);
    EXPECT_EQ(generator.GetCurrentPresetIndex(), 7);
    // Cleared.
    EXPECT_EQ(generator.envelopeDepth, 0.0);
    EXPECT_FALSE(generator.customSamplePresent);
    EXPECT_EQ(generator.operations.phase, 0.0);
    EXPECT_EQ(generator.operations.halve, 0.0);
    EXPECT_EQ(generator.operations.harmonicAmplitudes[2], 0.0);
    EXPECT_FALSE(generator.operations.transformEnable);
    // Loading is not read-only for the item: the parsed text had no Operations, and the sub-item
    // exists afterwards.
    EXPECT_NE(item.FindSubItem("Operations"), nullptr);

    // A step item without its optional keys: base lowest, missing values 0, missing types 0.
    NXMLItem steps = Parse(R"(<value><Step StepItemCount="3" Item1="0.5" Types2="4"/></value>)");
    generator.LoadFromXML(steps);
    EXPECT_TRUE(generator.steps.baseLowest);
    EXPECT_EQ(generator.steps.values[0], 0.0f);
    EXPECT_EQ(generator.steps.values[1], 0.5f);
    EXPECT_EQ(generator.steps.types[1], 0);
    EXPECT_EQ(generator.steps.types[2], 4);
}

// Finite values outside a range go to the nearest limit, such as Smoothness 7 to 1 and Halve 5 to
// 1. NaN and infinity become 0 instead, so EnvelopeDepth 1e999, which overflows to infinity, gives
// 0 and not 1. Step types outside the known ones become 0.
TEST(SignalGeneratorXml, DamagedValuesLoadInsideTheirRanges) {
    NSignalGenerator generator;
    NXMLItem item = Parse(R"(<value Mode="Normal" value="nan" Smoothness="7" EnvelopeDepth="1e999">
        <Step StepItemCount="40" StepDepth="inf" Item0="1e300" Item1="abc" Types0="99" Types1="-3" Types2="300"
              Types3="36"/>
        <Operations Halve="5" Phase="1e308" Skew="-1e999" Harmonic2="nan" HarmonicPhase3="1e300"/>
        </value>)");
    generator.LoadFromXML(item);
    EXPECT_EQ(generator.steps.count, 32);
    EXPECT_EQ(generator.smoothness, 1.0);
    EXPECT_EQ(generator.envelopeDepth, 0.0);
    EXPECT_EQ(generator.steps.depth, 0.0);
    // 1e300 is finite as a double but does not fit a float, so it is treated like an infinite
    // value.
    EXPECT_EQ(generator.steps.values[0], 0.0f);
    EXPECT_EQ(generator.steps.values[1], 0.0f);
    EXPECT_EQ(generator.steps.types[0], 0);
    EXPECT_EQ(generator.steps.types[1], 0);
    EXPECT_EQ(generator.steps.types[2], 0); // 300 keeps its low byte, 44, a type without a shape.
    EXPECT_EQ(generator.steps.types[3], 36);
    EXPECT_EQ(generator.operations.halve, 1.0);
    EXPECT_EQ(generator.operations.skew, 0.0);
    // The key Harmonic2 belongs to entry 0, because the added harmonics are numbered from the
    // second.
    EXPECT_EQ(generator.operations.harmonicAmplitudes[0], 0.0);
    EXPECT_EQ(generator.shapePosition, 0.0);
    // Phase and HarmonicPhase3 are not compared one by one. Their huge values must merely leave
    // the table finite.
    for (int i = 0; i <= N; ++i)
        ASSERT_TRUE(std::isfinite(generator.GetTable()[i])) << i;

    NXMLItem negative = Parse(R"(<value><Step StepItemCount="-9"/><Operations Halve="-5"/></value>)");
    // The same generator had 32 steps and a halve of 1 from the load before, so the lower limits 0
    // and -1 can come only from this item.
    generator.LoadFromXML(negative);
    EXPECT_EQ(generator.steps.count, 0);
    EXPECT_EQ(generator.operations.halve, -1.0);
}

TEST(SignalGeneratorXml, PackedValuesThatAreNotFiniteLoadAsZero) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<float> packed(N, 0.5f);
    // The three special values sit at the front and the rest is 0.5, so one buffer serves for the
    // custom sample, the magnitudes and the phases.
    packed[0] = std::numeric_limits<float>::quiet_NaN();
    packed[1] = inf;
    packed[2] = -inf;
    NXMLItem normal("value");
    NXMLItem& custom = *normal.AddSubItem("CustomSample");
    custom.SetAttribute("Depth", "1");
    custom.SetTextDataFromBuffer(packed.data(), N * 4, true);
    NXMLItem harmonics("value");
    harmonics.SetAttribute("Mode", "Harmonics");
    NXMLItem& h = *harmonics.AddSubItem("Harmonics");
    h.SetAttribute("Count", "4");
    h.AddSubItem("Magnitudes")->SetTextDataFromBuffer(packed.data(), 16, true);
    // Starting one float later gives infinity, -infinity, 0.5, 0.5, so the phases load as 0, 0,
    // 0.5, 0.5. The 16 bytes are four floats, matching Count.
    h.AddSubItem("Phases")->SetTextDataFromBuffer(packed.data() + 1, 16, true);

    NSignalGenerator generator;
    generator.LoadFromXML(normal);
    EXPECT_EQ(generator.customSampleTable[0], 0.0f);
    EXPECT_EQ(generator.customSampleTable[1], 0.0f);
    EXPECT_EQ(generator.customSampleTable[2], 0.0f);
    EXPECT_EQ(generator.customSampleTable[3], 0.5f);
    // The surviving samples are 0.5, and normalising the table raises them to 1.
    EXPECT_EQ(generator.GetTable()[3], 1.0f);
    generator.LoadFromXML(harmonics);
    const float magnitudes[4] = {0, 0, 0, 0.5f};
    const float phases[4] = {0, 0, 0.5f, 0.5f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(generator.harmonics.magnitudes[k], magnitudes[k]) << k;
        EXPECT_EQ(generator.harmonics.phases[k], phases[k]) << k;
    }
    // The fourth harmonic alone, at half a period's phase.
    ExpectTable(generator, PeriodOf([](int i) { return -std::sin(kTwoPi * 4 * i / N); }), 1e-6L);
}

// A Harmonics item holds no Normal settings at all, so loading it must leave the target's own in
// place. The target's shape position and step count differ from the defaults, which would reveal a
// reset as well as an overwrite.
TEST(SignalGeneratorXml, HarmonicsRoundTripAndLeaveTheNormalSettings) {
    NSignalGenerator source;
    source.mode = NSignalGeneratorMode::Harmonics;
    auto& h = source.harmonics;
    h.count = 12;
    for (int k = 0; k < 12; ++k) {
        h.magnitudes[k] = 1.0f / (k + 1);
        h.phases[k] = k / 16.0f;
    }
    h.harmonicity = -0.3;
    // Nineteen digits are more than a double can hold exactly, so the seed survives only if it
    // stays a 64-bit integer on the way to text and back.
    h.seed = -1234567890123456789;
    h.sampleFilePath = "C:\\Samples\\voice.wav";
    h.postProcess.compress = 0.4;
    source.UpdateTable();
    NXMLItem item = Saved(source);
    EXPECT_EQ(item.GetAttributeOr("Mode", ""), NString("Harmonics"));
    EXPECT_FALSE(Has(item, "value"));
    EXPECT_EQ(item.FindSubItem("Step"), nullptr);
    const NXMLItem* harmonics = item.FindSubItem("Harmonics");
    ASSERT_NE(harmonics, nullptr);
    EXPECT_FALSE(Has(*harmonics, "PostProcess.Sharpen"));
    EXPECT_TRUE(Has(*harmonics, "PostProcess.Compress"));

    NSignalGenerator loaded;
    loaded.shapePosition = 9.0;
    loaded.steps.count = 3;
    loaded.LoadFromXML(item);
    EXPECT_EQ(loaded.mode, NSignalGeneratorMode::Harmonics);
    EXPECT_EQ(loaded.harmonics.count, 12);
    // Compares the whole array, including the entries after the twelfth, which neither generator
    // has changed from its default.
    EXPECT_EQ(loaded.harmonics.magnitudes, h.magnitudes);
    EXPECT_EQ(loaded.harmonics.seed, h.seed);
    EXPECT_EQ(loaded.harmonics.harmonicity, -0.3);
    EXPECT_EQ(loaded.harmonics.sampleFilePath, h.sampleFilePath);
    EXPECT_EQ(loaded.harmonics.postProcess.compress, 0.4);
    EXPECT_EQ(loaded.shapePosition, 9.0);
    EXPECT_EQ(loaded.steps.count, 3);
    // A tolerance of 0 demands identical samples, so magnitudes such as 1/3 must be stored without
    // any loss.
    ExpectSameTable(loaded, source, 0.0f);
}

TEST(SignalGeneratorXml, OlderHarmonicsKeysAreRead) {
    std::string text = R"(<value Mode="Harmonics"><Harmonics Count="32")";
    // Here magnitudes and phases are plain attributes, X and Y followed by the index, in place of
    // the packed sub-items. For k = 2 the text is X2="0.333333" Y2="0.031250". Rounding to six
    // decimals is off by at most 5e-7, which the tolerance of 1e-6 covers.
    for (int k = 0; k < 32; ++k)
        text += " X" + std::to_string(k) + "=\"" + std::to_string(1.0 / (k + 1)) + "\" Y" +
                std::to_string(k) + "=\"" + std::to_string(k / 64.0) + "\"";
    text += "/></value>";
    NXMLItem item = Parse(text);
    NSignalGenerator generator;
    generator.LoadFromXML(item);
    for (int k = 0; k < 32; ++k) {
        // Written with six decimals.
        EXPECT_NEAR(generator.harmonics.magnitudes[k], 1.0 / (k + 1), 1e-6) << k;
        EXPECT_NEAR(generator.harmonics.phases[k], k / 64.0, 1e-6) << k;
    }
    EXPECT_EQ(generator.harmonics.count, 32);

    // The count is limited to 256, and the attribute that is present is still read, although most
    // of the 256 entries have none.
    NXMLItem large = Parse(R"(<value Mode="Harmonics"><Harmonics Count="100000" X3="0.5"/></value>)");
    generator.LoadFromXML(large);
    EXPECT_EQ(generator.harmonics.count, 256);
    EXPECT_EQ(generator.harmonics.magnitudes[3], 0.5f);
}

// The first two items carry packed data of the wrong size, the third a list entry given as a
// sub-item without a value. The exception has to leave LoadFromXML before the table is recomputed,
// so the generator goes on playing the old period.
TEST(SignalGeneratorXml, ShortPackedDataThrowsAndLeavesTheTable) {
    const char* damaged[] = {
        R"(<value><CustomSample Depth="0.5">789C030000000001</CustomSample></value>)",
        R"(<value Mode="Harmonics"><Harmonics Count="4"><Magnitudes>789C030000000001</Magnitudes></Harmonics></value>)",
        R"(<value><Step StepItemCount="2"><Item1/></Step></value>)",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        NSignalGenerator generator;
        // GetTable returns a pointer into the generator, so the samples are copied out to have
        // something to compare with after the load.
        std::vector<float> before(generator.GetTable(), generator.GetTable() + N + 1);
        // Parsing stays outside EXPECT_THROW, so an exception from reading the text cannot pass
        // for one from loading.
        NXMLItem item = Parse(text);
        EXPECT_THROW(generator.LoadFromXML(item), NException);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), generator.GetTable()));
    }
}

TEST(StoreLists, EntriesComeFromSubItemsOrAttributes) {
    NXMLItem item = Parse(R"(<list B0="5" B2="-2" B3="257"><B1 value="-7"/><F1 value="0.25"/></list>)");
    NStoreContext load(NStoreContext::Direction::Load, item);
    int8_t bytes[5];
    // An entry comes from an attribute or from a sub-item's value, and a missing one takes the
    // default, here 9 for B4. Bytes keep the low eight bits: 257 is 256 + 1 and loads as 1.
    NStoreByteList(load, bytes, 5, "B", 0, 9);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[1], -7);
    EXPECT_EQ(bytes[2], -2);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(bytes[4], 9);
    float floats[3] = {4, 4, 4};
    NStoreFloatList(load, floats, 3, "F", 0);
    // F0 is missing and becomes 0, so the 4 that stood in the array does not survive.
    EXPECT_EQ(floats[0], 0.0f);
    EXPECT_EQ(floats[1], 0.25f);

    // Storing writes the entries that differ from the default and removes the others, so that every entry
    // loads back as it was.
    NXMLItem out("list");
    // These two entries match the default of their list when it is stored below, so the old
    // attributes must disappear. If T1 stayed, it would load back as 3 instead of 0.
    out.SetAttribute("T1", "3");
    out.SetAttribute("U11", "3");
    NStoreContext store(NStoreContext::Direction::Store, out);
    int8_t types[3] = {0, 0, -4};
    NStoreByteList(store, types, 3, "T", 0, 0);
    EXPECT_FALSE(Has(out, "T0"));
    EXPECT_FALSE(Has(out, "T1"));
    EXPECT_EQ(out.GetAttributeOr("T2", ""), NString("-4"));
    int8_t againstOne[3] = {0, 1, -4};
    // The keys start at U10 and the default is 1. The 0 therefore has to be written, although it
    // would be left out of a list whose default is 0, and the 1 is dropped.
    NStoreByteList(store, againstOne, 3, "U", 10, 1);
    EXPECT_EQ(out.GetAttributeOr("U10", ""), NString("0"));
    EXPECT_FALSE(Has(out, "U11"));
    EXPECT_EQ(out.GetAttributeOr("U12", ""), NString("-4"));
    int8_t reloaded[3] = {9, 9, 9};
    NStoreContext reload(NStoreContext::Direction::Load, out);
    // The same first index and default as in the store are needed here: U11 is missing, and only
    // the default of 1 restores it.
    NStoreByteList(reload, reloaded, 3, "U", 10, 1);
    EXPECT_TRUE(std::equal(reloaded, reloaded + 3, againstOne));
    float values[32] = {0.5f};
    NStoreFloatArray32(store, values, "V", 0);
    // This helper writes the zeros too. The initialiser sets the first value and leaves the other
    // 31 at 0, yet V31 is present.
    EXPECT_TRUE(Has(out, "V31"));
    EXPECT_EQ(out.GetAttributeOr("V0", "").ToDouble(), 0.5);
}

TEST(SignalGeneratorXml, WhatLoadsBeforeAFailureIsInRange) {
    NSignalGenerator generator;
    // A uniform value makes even a partial overwrite by the failed load visible.
    generator.harmonics.magnitudes.fill(0.5f);
    NXMLItem steps =
        Parse(R"(<value><Step StepItemCount="3" Types0="99" Types1="5"><Types2/></Step></value>)");
    // The empty Types2 stops the load after two types have been stored. Type 99 must already have
    // become 0 by then, so each entry is corrected as it is read; a correction pass after the loop
    // would be skipped by the exception. The entries read before the failure stay in the generator
    // and are not rolled back.
    EXPECT_THROW(generator.LoadFromXML(steps), NException);
    EXPECT_EQ(generator.steps.types[0], 0);
    EXPECT_EQ(generator.steps.types[1], 5);
    // Packed data cut short leaves the values as they were.
    NXMLItem harmonics = Parse(
        R"(<value Mode="Harmonics"><Harmonics Count="256"><Magnitudes>789C6360A03D0000000001</Magnitudes></Harmonics></value>)");
    EXPECT_THROW(generator.LoadFromXML(harmonics), NException);
    for (const float m : generator.harmonics.magnitudes)
        ASSERT_EQ(m, 0.5f);
}
