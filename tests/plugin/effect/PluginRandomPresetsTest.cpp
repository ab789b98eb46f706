/*
 * Checks that randomizing an effect can load random presets into its signal generators and into
 * declarations that have a preset manager of their own. A test first writes a library file with
 * two equal presets, then randomizes an effect and looks at a field that the preset sets. Since
 * both copies are equal, the outcome does not depend on which is drawn. Library files and the
 * runtime's random generator outlive a single test, so the libraries are written anew each time
 * and the test of the chance sets its own seed.
 */
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/NException.h"
#include "foundation/NRuntime.h"
#include "plugin/effect/NPlugin.h"
#include "presets/NPresetManagerT.h"

#include <gtest/gtest.h>

namespace {

/// Writes one prepared item as a preset of the signal generators' library.
struct PreparedPreset {
    NXMLItem item{"preset"};
};

// Content policy for a manager that is used for writing only: Store copies the prepared item as it
// is, and Load reports failure.
struct PreparedContent {
    static bool Load(PreparedPreset&, NXMLItem&, NObject*) { return false; }
    static bool Store(PreparedPreset& preset, NXMLItem& item, int32_t, NObject*, bool) {
        for (const NAttribute* attribute : preset.item.GetAttributes())
            item.SetAttribute(attribute->name, attribute->value);
        // Sub-items are copied one level deep with name and text only, which is enough for
        // "CustomSample".
        for (int32_t i = 0; i < preset.item.GetSubItemCount(); ++i) {
            const NXMLItem& sub = *preset.item.GetSubItemAt(i);
            item.AddSubItem(sub.Name(), sub.Text());
        }
        return true;
    }
};

/// Makes the generators' library hold two copies of `preset` (a random preset mixes at least two).
void WriteLibrary(PreparedPreset& preset) {
    // The library name is set before the path is asked for, since the file belongs to that
    // library. The old file is deleted because presets from an earlier test could otherwise be
    // drawn as well.
    NPresetManagerT<PreparedPreset, PreparedContent> writer;
    writer.SetLibraryName("NSignalGenerator");
    writer.SetManagedObject(&preset);
    const NString path = writer.GetPresetFilePath();
    if (NPathExists(path))
        NDeleteFile(path);
    // ASSERT_TRUE returns from the enclosing function when it fails, so this helper has to return
    // void.
    ASSERT_TRUE(writer.AddPreset());
    ASSERT_TRUE(writer.AddPreset());
}

/// An effect with one signal generator as its special declaration.
class GeneratorEffect : public NPlugin {
public:
    // The special declaration points at the member generator and the info at the member
    // declaration, so the object must not move after construction.
    GeneratorEffect() {
        special.kind = NSpecialParameterKind::SignalGenerator;
        special.object = &generator;
        GetInfo().specialDeclarations = &special;
        GetInfo().specialDeclarationCount = 1;
    }
    NSignalGenerator generator;
    NSpecialParameterDeclaration special;
};

// Smoothness 0.5 differs from the 0.0 of a fresh generator, so this one field shows whether the
// preset was loaded.
PreparedPreset SmoothPreset() {
    PreparedPreset preset;
    preset.item.SetAttribute("name", "Smooth");
    preset.item.SetAttribute("Mode", "Normal");
    preset.item.SetAttribute("Smoothness", "0.5");
    return preset;
}

} // namespace

// A generator preset is loaded at full amount only; 0.99 still leaves smoothness at 0.0. Each
// amount gets a new effect, so that 0.5 from the first round cannot pass for a result of the
// second.
TEST(PluginRandomPresets, FullRandomizationLoadsAGeneratorPreset) {
    PreparedPreset preset = SmoothPreset();
    WriteLibrary(preset);
    // Amounts above 1 count as full, as they do for the values.
    for (double amount : {1.0, 1.5}) {
        GeneratorEffect effect;
        effect.Randomize(amount);
        EXPECT_EQ(effect.generator.smoothness, 0.5) << amount;
    }
    GeneratorEffect partial;
    partial.Randomize(0.99);
    EXPECT_EQ(partial.generator.smoothness, 0.0);
}

// The preset holds a valid Smoothness of 0.5 beside the damaged sample. That the generator still
// has 0.0 after the exception shows that no part of a failing preset is kept.
TEST(PluginRandomPresets, DamagedGeneratorPresetLeavesTheGeneratorAsItWas) {
    PreparedPreset preset = SmoothPreset();
    // Packed data far shorter than a table.
    preset.item.AddSubItem("CustomSample", "00");
    WriteLibrary(preset);
    GeneratorEffect effect;
    EXPECT_THROW(effect.RandomizePresets(), NException);
    EXPECT_EQ(effect.generator.smoothness, 0.0);
    EXPECT_FALSE(effect.generator.customSamplePresent);
}

TEST(PluginRandomPresets, EverySpecialDeclarationDrawsOnceAndTheChanceDecides) {
    PreparedPreset preset = SmoothPreset();
    WriteLibrary(preset);
    const auto step = [](uint32_t x) { return x * 214013u + 2531011u; };
    // The ADSR and the envelope graph draw first; the generator's draw is the third.
    const auto third = [&](uint32_t seed) { return step(step(step(seed))); };
    for (bool hit : {true, false}) {
        // Searches for a seed whose third draw decides as wanted; with a chance of 2, an even draw
        // is a hit. Seed 0 gives 54006 there, a hit. Seeds 1 to 3 give even numbers too, and seed
        // 4 gives 59927, the first miss.
        uint32_t seed = 0;
        while (((third(seed) >> 16) % 2 == 0) != hit)
            ++seed;
        GeneratorEffect effect;
        NSpecialParameterDeclaration specials[3];
        specials[0].kind = NSpecialParameterKind::ADSR;
        specials[1].kind = NSpecialParameterKind::EnvelopeGraph;
        specials[2].kind = NSpecialParameterKind::SignalGenerator;
        specials[2].object = &effect.generator;
        specials[2].randomPresetChance = 2;
        effect.GetInfo().specialDeclarations = specials;
        effect.GetInfo().specialDeclarationCount = 3;
        // Seeded after the effect is built, so that nothing done during construction can use up a
        // draw.
        NRuntime::Get().Random32().Seed(seed);
        effect.RandomizePresets();
        EXPECT_EQ(effect.generator.smoothness, hit ? 0.5 : 0.0) << hit;
        // After a miss the state is exactly three steps on, one for each declaration. A hit is
        // left out, since choosing the preset may draw further numbers.
        if (!hit) {
            EXPECT_EQ(NRuntime::Get().Random32().Peek(), third(seed));
        }
    }
}

namespace {

/// A band whose presets hold its "level"; it counts the presets loaded into it.
struct Band {
    // Notes only that "level" is present, not its value.
    bool LoadPreset(NXMLItem& item, NObject*) {
        ++loads;
        level = item.FindAttribute("level") != nullptr;
        return true;
    }
    bool StoreNewPreset(NXMLItem& item, int32_t, NObject*, bool) {
        item.SetAttribute("name", "Wide");
        item.SetAttribute("level", "3");
        return true;
    }
    int32_t loads = 0;
    bool level = false;
};

} // namespace

TEST(PluginRandomPresets, DeclarationsWithTheirOwnPresetsLoadARandomOne) {
    Band band;
    auto manager = std::make_unique<NPresetManagerT<Band>>();
    manager->SetLibraryName("NTestBands");
    manager->SetManagedObject(&band);
    const NString path = manager->GetPresetFilePath();
    if (NPathExists(path))
        NDeleteFile(path);
    ASSERT_TRUE(manager->AddPreset());
    ASSERT_TRUE(manager->AddPreset());
    // Restarts the count, so that only loads caused by the randomization are measured.
    band.loads = 0;

    NParameterDeclaration declarations[2];
    // The declaration takes over the manager, which still points at the band; the band is declared
    // first and so outlives both. The other declaration has no manager and is passed over, which
    // leaves exactly one load.
    declarations[1].SetOwnPresetManager(std::move(manager));
    NPlugin effect;
    effect.GetInfo().declarations = declarations;
    effect.GetInfo().declarationCount = 2;
    effect.RandomizeParameterPresets();
    EXPECT_EQ(band.loads, 1);
    EXPECT_TRUE(band.level);
}
