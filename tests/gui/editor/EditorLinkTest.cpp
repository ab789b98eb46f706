// The toolkit's editor link and the editor root: a plug-in gets its editor in a window of its own, the
// root's tick reaches the plug-in only while the host shows the editor, sizes go on to the host, repaints
// come from any thread, and the toolkit's threads stop with the last instance and start with the next
// editor.
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/system/NControlInvalidator.h"
#include "gui/system/NToolkitEditorLink.h"
#include "plugin/NAudioPluginConfiguration.h"
#include "plugin/audio/NAudioPlugin.h"
#include "support/NGuiFixture.h"
#include "support/NSizeRecordingAdapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

/// A panel that needs a fixed content area.
class Panel : public NControl {
public:
    using NControl::NControl;
    void GetMinimalContentSize(int32_t& width, int32_t& height) override {
        width = 300;
        height = 200;
    }
};

class EditorPlugin : public NAudioPlugin {
public:
    void ProcessUpdate() override { ++updates; }
    NPluginEditorWindow* Root() const { return dynamic_cast<NPluginEditorWindow*>(GetEditor()); }

    int32_t updates = 0;
    NControlWatch panel;

protected:
    void BuildEditor() override { panel = Root()->AddChild<Panel>("panel").Watch(); }
};

/// The windowless desktop, counting the calls for a window that reach it off the GUI thread: on Windows
/// each of them reads the window's system data, which the GUI thread may replace meanwhile.
class ThreadCheckingDesktop final : public NWindowSystemWindowless {
public:
    void InvalidateWindowRect(NControl& control, const NRect& rectangle, bool now) override {
        CountOffGUIThread();
        NWindowSystemWindowless::InvalidateWindowRect(control, rectangle, now);
    }
    void UpdateWindow(NControl& control) override {
        CountOffGUIThread();
        NWindowSystemWindowless::UpdateWindow(control);
    }
    void ShowWindow(NControl& control) override {
        CountOffGUIThread();
        NWindowSystemWindowless::ShowWindow(control);
    }
    void EndModal(NControl& control, int32_t result) override {
        CountOffGUIThread();
        NWindowSystemWindowless::EndModal(control, result);
    }

    std::atomic<int32_t> callsOffGUIThread{0};

private:
    void CountOffGUIThread() {
        if (!IsGUIThread())
            ++callsOffGUIThread;
    }
};

/// The toolkit's link installed over the fixture's window manager.
class EditorLink : public NGuiFixture {
protected:
    EditorLink() : NGuiFixture(std::make_unique<ThreadCheckingDesktop>()) {
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
    }
    ~EditorLink() override { NSetAudioPluginEditorLink(nullptr); }

    ThreadCheckingDesktop& CheckingDesktop() const { return static_cast<ThreadCheckingDesktop&>(Desktop()); }

    /// A plug-in with its editor made and sized as a host would.
    NPluginEditorWindow& OpenEditor(EditorPlugin& plugin) {
        EXPECT_TRUE(plugin.CreateEditor());
        plugin.SetDefaultEditorSize({550, 400});
        plugin.ApplyDefaultSize();
        return *plugin.Root();
    }
};

std::unique_ptr<NModule> MakeModule() {
    auto module = std::make_unique<NModule>();
    module->SetName("Editor Link Test");
    return module;
}

/// With the library's module, whose configuration keeps the default size of the editor of "Link Test",
/// on a work area of 1280 x 800.
class EditorLinkWithConfiguration : public EditorLink {
protected:
    EditorLinkWithConfiguration() {
        NSetModuleFactory(&MakeModule);
        NCreateModuleInstance();
        plugin.SetProductName("Link Test");
        Desktop().SetWorkAreas({NRect{0, 0, 1279, 799}});
    }
    ~EditorLinkWithConfiguration() override {
        if (const NModule* module = NGetModule())
            Configuration(*module).ResetDefaultSize();
        NDestroyModuleInstance();
        NSetModuleFactory(nullptr);
    }
    NAudioPluginConfiguration Configuration(const NModule& module) const {
        return NAudioPluginConfiguration(module, plugin.GetProductKey(), NEditorMode::Sliders);
    }

    EditorPlugin plugin;
};

TEST(EditorLinkWithoutWindowManager, OffersNothingButTheTabletMode) {
    ASSERT_EQ(NGetWindowManager(), nullptr);
    NToolkitEditorLink& link = NGetToolkitEditorLink();
    EXPECT_FALSE(link.HasWindowSystem());
    EXPECT_EQ(link.GetWorkAreaWidth(), std::nullopt);
    EditorPlugin plugin;
    EXPECT_THROW(link.CreateEditor(plugin), NException);
    link.RequestExecuteEvents();
    link.Shutdown();
    const bool before = link.GetTabletMode();
    link.SetTabletMode(!before);
    EXPECT_EQ(link.GetTabletMode(), !before);
    link.SetTabletMode(before);
}

TEST_F(EditorLink, APlugInGetsItsRootInAWindowOfItsOwn) {
    NToolkitEditorLink& link = NGetToolkitEditorLink();
    EXPECT_TRUE(link.HasWindowSystem());
    EXPECT_EQ(link.GetWorkAreaWidth(), 1920);

    EditorPlugin plugin;
    ASSERT_TRUE(plugin.CreateEditor());
    NPluginEditorWindow* root = plugin.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(&root->GetPlugin(), &plugin);
    EXPECT_EQ(root->GetWindow(), root);
    EXPECT_TRUE(root->GetState().hasSystemWindow);
    EXPECT_EQ(root->GetOwner(), nullptr);
    EXPECT_TRUE(root->GetState().documentedByModuleName) << "its documentation is titled with the product";
    EXPECT_TRUE(Manager().IsTopLevelControl(root));
    EXPECT_NE(plugin.panel.Get(), nullptr);

    plugin.SetDefaultEditorSize({550, 400});
    plugin.ApplyDefaultSize();
    EXPECT_EQ(root->GetCaptionFlags(), kCaptionHelp);
    EXPECT_EQ(root->GetMinimalClientSize(), (NSize{550, 400}));
    EXPECT_FALSE(root->GetState().autoSaveState);
    const NEditorSize minimal = root->ComputeMinimalSize();
    EXPECT_GE(minimal.width, 300);
    EXPECT_GE(minimal.height, 200);

    // A rebuild clears the root and fills it anew, at the size its new contents allow.
    const NControlWatch first = plugin.panel;
    ASSERT_TRUE(plugin.RebuildEditor());
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_NE(plugin.panel.Get(), nullptr);
    EXPECT_GE(root->GetWidth(), 300);

    const NControlWatch rootWatch = root->Watch();
    plugin.DestroyEditor();
    EXPECT_EQ(rootWatch.Get(), nullptr);
    EXPECT_FALSE(Manager().IsTopLevelControl(root));
}

TEST_F(EditorLink, TheTickReachesThePlugInOnlyWhileTheHostShowsTheEditor) {
    EditorPlugin plugin;
    NPluginEditorWindow& root = OpenEditor(plugin);
    root.ShowWindow();
    Pump();
    Desktop().AdvanceClock(3 * NPluginEditorWindow::kUpdateInterval);
    Pump();
    EXPECT_EQ(plugin.updates, 0);
    plugin.SetEditorOpen(true);
    Desktop().AdvanceClock(3 * NPluginEditorWindow::kUpdateInterval);
    Pump();
    EXPECT_GE(plugin.updates, 1);
    plugin.DestroyEditor();
}

struct DefaultSizeCase {
    const char* what;
    NEditorSize stored;
    /// A side of 0 is the contents' minimal one.
    NEditorSize opened;
};

TEST_F(EditorLinkWithConfiguration, AStoredDefaultSizeOpensTheEditorWithinItsContentsAndTheWorkArea) {
    const DefaultSizeCase cases[] = {
        {"larger than the contents", {700, 500}, {700, 500}},
        {"narrower than the contents", {100, 500}, {0, 500}},
        {"lower than the contents", {700, 50}, {700, 0}},
        {"taller than the work area", {700, 5000}, {700, 800 - 32}},
        {"wider than the work area", {5000, 500}, {1280 - 32, 500}},
    };
    ASSERT_NE(NGetModule(), nullptr);
    for (const DefaultSizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Configuration(*NGetModule()).SetDefaultSize(c.stored);
        ASSERT_TRUE(plugin.CreateEditor());
        plugin.ApplyDefaultSize();
        NPluginEditorWindow& root = *plugin.Root();
        root.ShowWindow();
        Pump();
        const NEditorSize minimal = root.ComputeMinimalSize();
        ASSERT_GE(minimal.width, 300);
        ASSERT_GE(minimal.height, 200);
        const NEditorSize expected{c.opened.width > 0 ? c.opened.width : minimal.width,
                                   c.opened.height > 0 ? c.opened.height : minimal.height};
        EXPECT_EQ(root.GetSize().width, expected.width);
        EXPECT_EQ(root.GetSize().height, expected.height);
        plugin.DestroyEditor();
    }
}

TEST_F(EditorLink, SizesGoOnToTheHost) {
    EditorPlugin plugin;
    NSizeRecordingAdapter adapter;
    plugin.SetHostAdapter(&adapter);
    NPluginEditorWindow& root = OpenEditor(plugin);
    adapter.sizes.clear();
    root.SetSize(NEditorSize{640, 480});
    EXPECT_EQ(root.GetSize(), (NEditorSize{640, 480}));
    ASSERT_FALSE(adapter.sizes.empty());
    EXPECT_EQ(adapter.sizes.back(), (NEditorSize{640, 480}));
    plugin.DestroyEditor();
    plugin.SetHostAdapter(nullptr);
}

TEST_F(EditorLink, ARepaintFromAnotherThreadWaitsForTheInvalidatorAndTouchesNoWindow) {
    EditorPlugin plugin;
    NPluginEditorWindow& root = OpenEditor(plugin);
    root.ShowWindow();
    Pump();
    int32_t painted = Desktop().GetPaintCount(root);
    std::thread([&root] { root.Repaint(); }).join();
    EXPECT_EQ(CheckingDesktop().callsOffGUIThread, 0);
    EXPECT_FALSE(NRectIsEmpty(root.GetInvalidator().GetDirtyRectangle()));
    NGetControlInvalidatorThread().ProcessAll();
    Pump();
    EXPECT_GT(Desktop().GetPaintCount(root), painted) << "the invalidator's round repaints the editor";

    // On the GUI thread the request goes to the window system at once, not to the invalidator's round.
    painted = Desktop().GetPaintCount(root);
    root.Repaint();
    EXPECT_TRUE(NRectIsEmpty(root.GetInvalidator().GetDirtyRectangle()));
    Pump();
    EXPECT_GT(Desktop().GetPaintCount(root), painted);

    // A request still on its way when the editor goes paints nothing (the sanitizers' build sees any
    // touch of the editor that is gone).
    std::thread([&root] { root.Repaint(); }).join();
    NGetControlInvalidatorThread().ProcessAll();
    plugin.DestroyEditor();
    Pump();
    EXPECT_EQ(CheckingDesktop().callsOffGUIThread, 0);
}

TEST_F(EditorLink, ThreadsStopAtShutdownAndStartWithTheNextEditor) {
    NWindow& window = MakeWindow();
    Show(window);
    NControlInvalidator invalidator(&window);
    // Whether the invalidator thread hands a marked area to the GUI thread within `milliseconds`.
    const auto handedOver = [&invalidator](int32_t milliseconds) {
        invalidator.Invalidate(NRect{0, 0, 9, 9});
        for (int32_t waited = 0; waited <= milliseconds; waited += 10) {
            gEventProcessor.ProcessEvents();
            if (NRectIsEmpty(invalidator.GetDirtyRectangle()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    ASSERT_TRUE(handedOver(5000));
    NGetToolkitEditorLink().Shutdown();
    // Three rounds of the thread would have passed.
    EXPECT_FALSE(handedOver(150));
    EditorPlugin plugin;
    ASSERT_TRUE(plugin.CreateEditor());
    EXPECT_TRUE(handedOver(5000));
    plugin.DestroyEditor();
}

} // namespace
