/*
 * Checks how the two content policies turn an object into a preset element and back, using small
 * test classes and no library file. Settings content needs a name from the global dialog hook
 * unless the caller keeps the old one, while envelope content does not ask and passes on the
 * result of the owner's own functions.
 */
#include "presets/NPresetContent.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

namespace {

/// Stands for a class that keeps its settings as XML.
struct XMLSettings {
    int loads = 0;
    void LoadFromXML(NXMLItem& item) {
        ++loads;
        EXPECT_EQ(Narrow(item.GetAttributeOr(NString("Shape"), NString())), "3");
    }
    bool SaveToXML(NXMLItem& item) {
        item.SetAttribute(NString("Shape"), NString("3"));
        return true;
    }
};

/// Stands for the owner of an envelope; its preset functions are found beside it.
struct EnvelopeOwner {
    bool hasEnvelope = true;
};
// Declared after the header that calls it, so the template can find it only through the argument's
// namespace; both functions must stay in the namespace of EnvelopeOwner.
bool NLoadEnvelopePreset(EnvelopeOwner& owner, NXMLItem&) {
    return owner.hasEnvelope;
}
bool NStoreEnvelopePreset(EnvelopeOwner& owner, NXMLItem& item) {
    item.SetAttribute(NString("minx"), NString("0"));
    return owner.hasEnvelope;
}

bool Confirm(const NString&, NString& text, NObject*) {
    text = NString("Named");
    return true;
}

} // namespace

TEST(PresetContent, SettingsPresetsAskForANameUnlessKeptAndAlwaysLoad) {
    XMLSettings settings;
    using Content = NSettingsPresetContent<XMLSettings>;
    NXMLItem item(NString("preset"));
    NSetPresetNameDialog(nullptr);
    EXPECT_FALSE(Content::Store(settings, item, 0, nullptr, false)) << "nobody to ask";
    // A refused store must leave the item untouched, so not even Shape is written before the name
    // is settled.
    EXPECT_EQ(item.GetAttributes().GetCount(), 0);
    EXPECT_TRUE(Content::Store(settings, item, 0, nullptr, true));
    // With the last argument true no dialog is needed, and the name is left to the caller.
    EXPECT_EQ(item.FindAttribute(NString("name")), nullptr);
    NSetPresetNameDialog(Confirm);
    EXPECT_TRUE(Content::Store(settings, item, 0, nullptr, false));
    NSetPresetNameDialog(nullptr);
    EXPECT_EQ(Narrow(item.GetAttributeOr(NString("name"), NString())), "Named");
    EXPECT_TRUE(Content::Load(settings, item, nullptr));
    EXPECT_EQ(settings.loads, 1);
}

TEST(PresetContent, EnvelopePresetsNeverAskAndFollowTheOwner) {
    using Content = NEnvelopePresetContent<EnvelopeOwner>;
    EnvelopeOwner owner;
    NXMLItem item(NString("preset"));
    NSetPresetNameDialog(nullptr);
    EXPECT_TRUE(Content::Store(owner, item, 3, nullptr, false));
    EXPECT_EQ(item.FindAttribute(NString("name")), nullptr);
    EXPECT_TRUE(Content::Load(owner, item, nullptr));
    owner.hasEnvelope = false;
    EXPECT_FALSE(Content::Load(owner, item, nullptr));
}
