#include "GainDelayPlugin.h"

#include "foundation/events/NEventProcessor.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

struct EditorRecord {
    int32_t prepared = 0;
    NEditorSize minimalClientSize;
    int32_t cleared = 0;
    int32_t focused = 0;
    int32_t destroyed = 0;
    int32_t repainted = 0;
};

class FakeEditor : public NAudioPluginEditor {
public:
    explicit FakeEditor(EditorRecord& record) : record_(record) {}
    ~FakeEditor() override { ++record_.destroyed; }
    NEditorSize GetSize() const override { return size_; }
    void SetSize(NEditorSize size) override { size_ = size; }
    void Repaint() override { ++record_.repainted; }
    void ClearContents() override { ++record_.cleared; }
    void PrepareForHost(NEditorSize minimalClientSize) override {
        ++record_.prepared;
        record_.minimalClientSize = minimalClientSize;
    }
    void ResetSize() override { size_ = {}; }
    NEditorSize ComputeMinimalSize() override { return {100, 100}; }
    void FocusInitialControl() override { ++record_.focused; }
    bool RunAfterHandlers(std::function<void()>) override { return false; }

private:
    EditorRecord& record_;
    NEditorSize size_;
};

class FakeLink : public NAudioPluginEditorLink {
public:
    bool HasWindowSystem() const override { return windowSystem; }
    bool InitializeWindowSystem() override { return windowSystem = canInitialise; }
    void RequestExecuteEvents() override {}
    std::unique_ptr<NAudioPluginEditor> CreateEditor(NAudioPlugin&) override {
        return std::make_unique<FakeEditor>(record);
    }
    bool GetTabletMode() const override { return false; }
    void SetTabletMode(bool) override {}
    std::optional<int32_t> GetWorkAreaWidth() const override { return std::nullopt; }

    std::atomic<bool> windowSystem{false};
    bool canInitialise = true;
    EditorRecord record;
};

class EditorPlugin : public NAudioPlugin {
public:
    int32_t builds = 0;
    int32_t releases = 0;

protected:
    void BuildEditor() override { ++builds; }
    void ReleaseEditor() override { ++releases; }
};

class CountingAdapter : public NAudioPlugin::AutomationAdapter {
public:
    void UpdateControl() override { ++updates; }
    std::atomic<int32_t> updates{0};
};

/// Installs a link for one test and removes it again.
class AudioPluginEditor : public ::testing::Test {
protected:
    void SetUp() override { NSetAudioPluginEditorLink(&link_); }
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
    for (const auto direction : {NStoreContext::Direction::Store, NStoreContext::Direction::Load}) {
        NStoreContext context(direction, state);
        plugin.Store(context);
    }
    EXPECT_EQ(link_.record.repainted, 1);

    plugin.ApplyDefaultSize();
    EXPECT_TRUE(plugin.IsEditorInitialised());
    EXPECT_EQ(link_.record.minimalClientSize, (NEditorSize{550, 400}));
    EXPECT_EQ(link_.record.focused, 1);

    ASSERT_TRUE(plugin.RebuildEditor());
    EXPECT_EQ(plugin.releases, 1);
    EXPECT_EQ(link_.record.cleared, 1);
    EXPECT_EQ(plugin.builds, 2);

    plugin.DestroyEditor();
    plugin.DestroyEditor();
    EXPECT_EQ(plugin.releases, 2);
    EXPECT_EQ(link_.record.destroyed, 1);
    EXPECT_FALSE(plugin.HasEditor());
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
    CountingAdapter& adapter = *owned;
    plugin.AddAutomationAdapter(std::move(owned));
    plugin.RebuildParameterIndex();
    ASSERT_TRUE(plugin.CreateEditor());
    for (int32_t i = 0; i < 10; ++i)
        plugin.NeedUpdateEditor(&adapter);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (adapter.updates == 0 && std::chrono::steady_clock::now() < deadline) {
        gEventProcessor.ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Later posts find the list empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    gEventProcessor.ProcessEvents();
    EXPECT_EQ(adapter.updates, 1);
    plugin.DestroyEditor();
}
