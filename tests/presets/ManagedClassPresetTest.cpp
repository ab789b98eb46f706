/*
 * Checks that presets of two real classes, a signal generator and an envelope, survive the trip
 * through a library file on disk. Both tests empty the library, store with AddPreset, then load
 * and compare with what was stored. The generator test answers the name prompt through the global
 * dialog hook and clears the hook again; the envelope test stores without a dialog and reads with
 * a second manager that shares only the library name.
 */
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopePreset.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "presets/NPresetManagerT.h"

#include "PresetTestSupport.h"
#include "data/files/NFileSystem.h"
#include "foundation/threads/NLock.h"

#include <gtest/gtest.h>

namespace {

std::string SettingsText(NSignalGenerator& generator) {
    NXMLItem item(NString("preset"));
    generator.SaveToXML(item);
    NMemoryStream stream;
    item.WriteDocument(stream, true, NString("utf-8"));
    return std::string(reinterpret_cast<const char*>(stream.GetData().Data()),
                       static_cast<size_t>(stream.GetSize()));
}

bool NameIt(const NString&, NString& text, NObject*) {
    text = NString("Mine");
    return true;
}

class EnvelopeOwner final : public NEnvelopePresetBase {
public:
    NEnvelope* GetEnvelope() override { return &envelope; }
    NSynchronizer* GetLock() override { return &lock; }
    void NotifyChanged() override { ++changes; }

    NEnvelope envelope;
    NLock lock;
    int changes = 0;
};

template <class Manager> void StartEmpty(Manager& manager, const char* name) {
    manager.SetLibraryName(NString(name));
    // The path depends on the library name, so the name is set first; a file left by an earlier
    // run would put its old preset at index 0.
    const NString path = manager.GetPresetFilePath();
    if (NPathExists(path))
        NDeleteFile(path);
}

} // namespace

TEST(ManagedClassPreset, SignalGeneratorSettingsComeBackFromTheLibrary) {
    NSignalGenerator generator;
    NPresetManagerT<NSignalGenerator, NSettingsPresetContent<NSignalGenerator>> manager;
    manager.SetManagedObject(&generator);
    StartEmpty(manager, "NSignalGenerator");
    const std::string stored = SettingsText(generator);

    NSetPresetNameDialog(NameIt);
    ASSERT_TRUE(manager.AddPreset());
    NSetPresetNameDialog(nullptr);
    NXMLItem changed(NString("preset"));
    generator.SaveToXML(changed);
    // The edits start from a full save, so these two attributes are the only difference.
    changed.SetAttribute(NString("Smoothness"), NString("0.5"));
    changed.SetAttribute(NString("EnvelopeDepth"), NString("0.25"));
    generator.LoadFromXML(changed);
    // Without a real difference here the last comparison would pass even if loading did nothing.
    ASSERT_NE(SettingsText(generator), stored);
    ASSERT_TRUE(manager.LoadPresetByIndex(nullptr, 0));
    EXPECT_EQ(SettingsText(generator), stored);
}

TEST(ManagedClassPreset, EnvelopePresetsStayPlainAndLoadThePoints) {
    EnvelopeOwner owner;
    owner.envelope.AddPoint(0.25, 0.5, 0.0);
    owner.envelope.AddPoint(0.75, 1.0, 0.0);
    NPresetManagerT<EnvelopeOwner, NEnvelopePresetContent<EnvelopeOwner>> manager;
    manager.SetManagedObject(&owner);
    StartEmpty(manager, "nenvelope");
    ASSERT_TRUE(manager.AddPreset()) << "no name is asked for";
    EXPECT_EQ(ReadTextFile(manager.GetPresetFilePath()).find("compressed"), std::string::npos);

    EnvelopeOwner other;
    NPresetManagerT<EnvelopeOwner, NEnvelopePresetContent<EnvelopeOwner>> loader;
    loader.SetManagedObject(&other);
    loader.SetLibraryName(NString("nenvelope"));
    // The library holds one preset, so a step of 0 lands on index 0 whatever index the loader
    // starts with.
    ASSERT_TRUE(loader.StepPreset(nullptr, 0));
    EXPECT_EQ(other.envelope.GetPointCount(), owner.envelope.GetPointCount());
    EXPECT_EQ(other.changes, 1);
}
