/*
 * Follows a plug-in's editor from creation to destruction without a real window. The plug-in
 * reaches the GUI through a link installed globally; the fixture puts in a FakeLink whose record
 * shows what was asked of it, and EditorPlugin counts its builds and releases. CreateEditor builds
 * the controls, ApplyDefaultSize completes the initialisation, and DestroyEditor ends it. Two
 * tests add threads or events, to check what a host thread sees and how control updates are
 * gathered.
 */
#include "EditorTestSupport.h"
#include "GainDelayPlugin.h"

#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NTranslation.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using audiotest::EditorPlugin;
using audiotest::FakeLink;

class CountingAdapter : public NAudioPlugin::AutomationAdapter {
public:
    void UpdateControl() override { ++updates; }
    std::atomic<int32_t> updates{0};
};

/// Installs a link for one test and removes it again.
class AudioPluginEditor : public ::testing::Test {
protected:
    void SetUp() override { NSetAudioPluginEditorLink(&link_); }
    // link_ goes with the fixture, so its address must not stay installed for the tests that run
    // afterwards, one of which needs no link at all.
    void TearDown() override { NSetAudioPluginEditorLink(nullptr); }
    FakeLink link_;
};

} // namespace

TEST(AudioPluginEditorWithoutLink, HasNoEditor) {
    EditorPlugin plugin;
    EXPECT_FALSE(plugin.CreateEditor());
    EXPECT_FALSE(plugin.HasEditor());
    EXPECT_FALSE(plugin.RebuildEditor());
    EXPECT_EQ(plugin.builds, 0);

    // The failure a command shows the user is translated.
    auto table = std::make_unique<NTranslationTable>();
    table->Add(NString("There is no editor."), NString(), NString("Kein Editor."));
    NInstallTranslationTable(std::move(table));
    NString failure;
    EXPECT_FALSE(plugin.SaveDefaultEditorSize(&failure));
    // The table is global and would translate texts in later tests. The message is already in
    // failure, so removing the table first does not affect the check.
    NDeleteTranslationTable();
    EXPECT_EQ(failure, NString("Kein Editor."));
}

TEST_F(AudioPluginEditor, IsMadeOnceBuiltSizedAndReleasedBeforeItGoes) {
    EditorPlugin plugin;
    plugin.SetDefaultEditorSize({550, 400});
    ASSERT_TRUE(plugin.CreateEditor());
    EXPECT_TRUE(link_.windowSystem);
    EXPECT_FALSE(plugin.CreateEditor());
    EXPECT_EQ(plugin.builds, 1);

    // A loaded state shows at once; a stored one changes nothing.
    NXMLItem state(NString("settings"));
    // Store comes first because it fills the item that Load then reads. One repaint after both
    // shows that only loading causes it.
    for (const auto direction : {NStoreContext::Direction::Store, NStoreContext::Direction::Load}) {
        NStoreContext context(direction, state);
        plugin.Store(context);
    }
    EXPECT_EQ(link_.record.repainted, 1);

    plugin.ApplyDefaultSize();
    EXPECT_TRUE(plugin.IsEditorInitialised());
    EXPECT_EQ(link_.record.minimalClientSize, (NEditorSize{550, 400}));
    EXPECT_EQ(link_.record.focused, 1);

    // Rebuilding releases and clears the old controls before it builds new ones; the editor itself
    // stays, as destroyed is still 1 at the end.
    ASSERT_TRUE(plugin.RebuildEditor());
    EXPECT_EQ(plugin.releases, 1);
    EXPECT_EQ(link_.record.cleared, 1);
    EXPECT_EQ(plugin.builds, 2);

    plugin.DestroyEditor();
    // The second call finds no editor and must do nothing: releases stays at 2, one from the
    // rebuild and one from the first call.
    plugin.DestroyEditor();
    EXPECT_EQ(plugin.releases, 2);
    EXPECT_EQ(link_.record.destroyed, 1);
    EXPECT_FALSE(plugin.HasEditor());
}

// A host thread sets processing up, and asks whether the editor is initialised, while the GUI thread
// opens the editor.
TEST_F(AudioPluginEditor, InitialisationIsSeenFromAHostThread) {
    EditorPlugin plugin;
    std::atomic<bool> done{false};
    std::atomic<bool> seen{false};
    std::thread host([&] {
        while (!done.load())
            seen = plugin.IsEditorInitialised() || seen.load();
        // Asks once more after done is set. The loop may have asked last just before the
        // initialisation, or not at all if the thread started late.
        seen = plugin.IsEditorInitialised() || seen.load();
    });
    ASSERT_TRUE(plugin.CreateEditor());
    plugin.ApplyDefaultSize();
    done = true;
    host.join();
    EXPECT_TRUE(seen.load());
}

TEST_F(AudioPluginEditor, IsNotMadeWhenTheWindowSystemCannotStart) {
    link_.canInitialise = false;
    EditorPlugin plugin;
    EXPECT_FALSE(plugin.CreateEditor());
    EXPECT_EQ(plugin.builds, 0);
}

TEST_F(AudioPluginEditor, ChangedParametersRefreshTheirControlsOnceOnTheGUIThread) {
    EditorPlugin plugin;
    auto owned = std::make_unique<CountingAdapter>();
    // Taken before the move, since owned is empty afterwards; the plug-in keeps the adapter alive.
    CountingAdapter& adapter = *owned;
    plugin.AddAutomationAdapter(std::move(owned));
    plugin.RebuildParameterIndex();
    ASSERT_TRUE(plugin.CreateEditor());
    for (int32_t i = 0; i < 10; ++i)
        plugin.NeedUpdateEditor(&adapter);
    // Limits the wait, so a lost update fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (adapter.updates == 0 && std::chrono::steady_clock::now() < deadline) {
        // Runs the posted events on this thread, which thereby plays the GUI thread.
        gEventProcessor.ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Later posts find the list empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    gEventProcessor.ProcessEvents();
    // Ten requests for one adapter are merged into a single update.
    EXPECT_EQ(adapter.updates, 1);
    plugin.DestroyEditor();
}
