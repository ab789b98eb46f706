/*
 * Checks how the effect shell names its channels, offers and applies channel modes, and runs a
 * block in surround. The bus tests compare whole name lists for stereo and then for eight channels
 * per bus. The menu tests go from the list of modes to a choice, which the plug-in carries over to
 * its mode, its processing and the button's caption. Surround is switched on through one plug-in
 * and seen by others, so the tests that use it turn it off at their end. The last test plays
 * constant blocks and reads from the output level whether the effect reached a channel.
 */
#include "ShellTestSupport.h"
#include "data/module/NLibraryEntry.h"
#include "foundation/text/NTranslation.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using shelltest::Shell;

// Copying into a vector lets one EXPECT_EQ compare count, order and text together.
std::vector<NString> Names(const NStringList& list) {
    std::vector<NString> names;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list[i]);
    return names;
}

// The vector's range constructor makes an NString from each C string.
std::vector<NString> Texts(std::initializer_list<const char*> texts) {
    return std::vector<NString>(texts.begin(), texts.end());
}

TEST(ShellBuses, NameStereoChannelsAndSideChainsByBus) {
    struct Case {
        int32_t buses;
        std::vector<NString> inputs;
    };
    // A lone side chain carries no number; from two on, each is numbered from 1, after the channel
    // letter.
    const Case cases[] = {
        {1, Texts({"In L", "In R"})},
        {2, Texts({"In L", "In R", "Sidechain L", "Sidechain R"})},
        {3, Texts({"In L", "In R", "Sidechain L 1", "Sidechain R 1", "Sidechain L 2", "Sidechain R 2"})},
    };
    for (const Case& c : cases) {
        NNimbrelAudioEffectPlugin plugin;
        plugin.SetupBuses(c.buses);
        EXPECT_EQ(Names(plugin.GetInputChannelNames()), c.inputs) << c.buses;
        EXPECT_EQ(Names(plugin.GetOutputChannelNames()), Texts({"Out L", "Out R"})) << c.buses;
        EXPECT_EQ(plugin.GetChannelsPerGroup(), 2);
    }
}

TEST(ShellBuses, NameEightChannelsPerBusWithSurroundActivated) {
    // Declared first, so it is destroyed last, after both plug-ins below.
    const NModuleUser module; // the plug-in configuration is the module's
    NNimbrelAudioEffectPlugin plugin;
    ASSERT_TRUE(plugin.SetSurround(true));
    plugin.SetupBuses(2);
    const std::vector<NString> inputs = Names(plugin.GetInputChannelNames());
    ASSERT_EQ(inputs.size(), 16u);
    EXPECT_EQ(inputs[0], NString("In 0"));
    EXPECT_EQ(inputs[7], NString("In 7"));
    EXPECT_EQ(inputs[8], NString("Sidechain 0"));
    EXPECT_EQ(inputs[15], NString("Sidechain 7"));
    EXPECT_EQ(Names(plugin.GetOutputChannelNames()).back(), NString("Out 7"));
    EXPECT_EQ(plugin.GetChannelsPerGroup(), 8);

    // This instance never calls SetSurround itself, yet gets eight channels per bus: 3 * 8 = 24
    // names.
    NNimbrelAudioEffectPlugin three;
    three.SetupBuses(3);
    const std::vector<NString> more = Names(three.GetInputChannelNames());
    ASSERT_EQ(more.size(), 24u);
    // Side chains count from 1 and channels from 0, with the bus number first: index 8 is bus 1,
    // channel 0, and index 23 = 2 * 8 + 7 is bus 2, channel 7.
    EXPECT_EQ(more[8], NString("Sidechain 1 0"));
    EXPECT_EQ(more[23], NString("Sidechain 2 7"));
    ASSERT_TRUE(plugin.SetSurround(false));
}

TEST(ChannelModeMenu, ListsEveryModeWithItsHelpAndSurroundOnlyWhenActivated) {
    EXPECT_EQ(NChannelModeHelpText(5),
              NString("<p><b>Mid + Side</b><p>Processes mono & stereo contents separately."));
    // Mode ids run from 0 to 7, so 8 is the first without a text.
    EXPECT_TRUE(NChannelModeHelpText(8).IsEmpty());
    {
        // The description is translated, the mode's name shown as written.
        auto table = std::make_unique<NTranslationTable>();
        // The name gets a translation too, so its unchanged appearance in the help shows that it
        // is not looked up.
        for (const char* text : {"Mid + Side", "Processes mono & stereo contents separately."})
            table->Add(NString(text), NString(), NString("[") + NString(text) + NString("]"));
        NInstallTranslationTable(std::move(table));
        const NString help = NChannelModeHelpText(5);
        // Removed before the comparison, so the checks that follow see untranslated texts again.
        NDeleteTranslationTable();
        EXPECT_EQ(help, NString("<p><b>Mid + Side</b><p>[Processes mono & stereo contents separately.]"));
    }

    for (bool surround : {false, true}) {
        const NChannelModeMenu menu(surround);
        ASSERT_EQ(menu.GetItems().size(), 8u);
        for (int32_t id = 0; id < 8; ++id) {
            EXPECT_EQ(menu.GetItems()[size_t(id)].id, id);
            EXPECT_EQ(menu.GetItems()[size_t(id)].content, NChannelModeHelpText(id));
            // Entry 7 stays in the list without surround and is merely disabled, so ids keep
            // matching positions.
            EXPECT_EQ(menu.GetItems()[size_t(id)].enabled, id < 7 || surround) << id;
        }
    }
    NChannelModeMenu menu(false);
    EXPECT_FALSE(menu.Choose(7)); // surround cannot be chosen
    EXPECT_FALSE(menu.Choose(8));
    // Both refused choices leave the menu at -1, which stands for nothing chosen.
    EXPECT_EQ(menu.GetChosenId(), -1);
    EXPECT_TRUE(menu.Choose(3));
    EXPECT_EQ(menu.GetChosenId(), 3);
}

// Keeps the caption in memory and counts the writes, which tells a caption left alone from one
// written again with the same text.
class CaptionButton : public NChannelModeButton {
public:
    NString GetCaption() const override { return caption; }
    void SetCaption(const NString& text) override {
        caption = text;
        ++changes;
    }
    NString caption = "AAA";
    int changes = 0;
};

TEST(ChannelModeMenu, AChoiceSetsTheModeAndTheCaptionFollows) {
    Shell shell;
    CaptionButton button;
    shell.plugin->SetChannelModeButton(&button);
    shell.plugin->UpdateChannelModeButton();
    EXPECT_EQ(button.caption, NString("L+R"));

    // Nothing chosen: nothing happens.
    shell.plugin->MakeChannelModeMenu();
    shell.plugin->OnChannelModeMenu();
    EXPECT_EQ(shell.plugin->GetChannelMode(), NChannelMode::LeftRight);

    NChannelModeMenu& menu = shell.plugin->MakeChannelModeMenu();
    EXPECT_EQ(shell.plugin->GetChannelModeMenu(), &menu); // the second menu replaced the first
    ASSERT_TRUE(menu.Choose(5));
    shell.plugin->OnChannelModeMenu();
    EXPECT_EQ(shell.plugin->GetChannelMode(), NChannelMode::MidSide);
    EXPECT_EQ(shell.plugin->GetActiveChannelMode(), NChannelMode::MidSide); // processing was set up again
    EXPECT_EQ(button.caption, NString("M+S"));
    // One write from "AAA" to "L+R" and one to "M+S"; the call with nothing chosen added none.
    EXPECT_EQ(button.changes, 2);

    // The same mode again: the caption is left alone, also when it differs only in case.
    button.caption = "m+s";
    // The menu still holds choice 5, so this applies Mid + Side a second time.
    shell.plugin->OnChannelModeMenu();
    EXPECT_EQ(button.changes, 2);
    // The button is destroyed before the shell, being declared after it, so the plug-in lets go of
    // it first. The update that follows has to cope with having no button.
    shell.plugin->SetChannelModeButton(nullptr);
    shell.plugin->UpdateChannelModeButton();
}

} // namespace

namespace {

/// Ones through 8 host channels; each output channel's first sample.
std::array<float, 8> SurroundBlock(NNimbrelAudioEffectPlugin& plugin) {
    constexpr int32_t kFrames = 32;
    std::vector<float> in(kFrames, 1.0f);
    std::array<std::vector<float>, 8> out;
    std::array<const float*, 8> inputs{};
    std::array<float*, 8> outputs{};
    for (size_t c = 0; c < 8; ++c) {
        // An output the plug-in does not write keeps -9, which neither a passed-through 1 nor a
        // doubled 2 can be mistaken for.
        out[c].assign(kFrames, -9.0f);
        inputs[c] = in.data();
        outputs[c] = out[c].data();
    }
    plugin.ProcessAudio(inputs.data(), outputs.data(), kFrames, true);
    std::array<float, 8> first{};
    for (size_t c = 0; c < 8; ++c)
        first[c] = out[c][0];
    return first;
}

TEST(ShellSurround, OnlyEnabledChannelsThatArePresentReachTheEffectAndNoneMeansAllPassThrough) {
    const NModuleUser module;
    // Set through a temporary instance before the shell makes its plug-in, which then has eight
    // channels per group.
    ASSERT_TRUE(NNimbrelAudioEffectPlugin().SetSurround(true));
    Shell shell;
    NNimbrelAudioEffectPlugin& plugin = *shell.plugin;
    ASSERT_EQ(plugin.GetChannelsPerGroup(), 8);
    shell.SetGain(1.0); // the effect doubles
    plugin.SetChannelMode(NChannelMode::Surround);

    struct Case {
        int32_t hostChannels;
        std::array<bool, 8> enabled;
        // 2 means the effect processed the channel, 1 that it passed through, -9 that it was not
        // written.
        std::array<float, 8> expected; // first samples; channels beyond the host's stay untouched
    };
    const Case cases[] = {
        {8, {true, false, false, true, false, false, false, false}, {2, 1, 1, 2, 1, 1, 1, 1}},
        {8, {}, {1, 1, 1, 1, 1, 1, 1, 1}},
        // Flags beyond the channels present do not count: with none below them, all pass through.
        {2, {false, false, false, false, false, true, true, false}, {1, 1, -9, -9, -9, -9, -9, -9}},
    };
    for (const Case& c : cases) {
        // All eight flags are written for each case, so none carries over from the case before.
        for (int32_t i = 0; i < 8; ++i)
            plugin.SetSurroundChannelEnabled(i, c.enabled[size_t(i)]);
        plugin.SetChannelCounts(c.hostChannels, c.hostChannels);
        plugin.InitProcessing();
        // This block's output is dropped; the expected values are compared with the second block
        // after set-up.
        SurroundBlock(plugin);
        EXPECT_EQ(SurroundBlock(plugin), c.expected) << c.hostChannels << " host channels";
    }
    ASSERT_TRUE(plugin.SetSurround(false));
}

} // namespace
