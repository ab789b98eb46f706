// The editor's life in both host families: made on the host's first question, embedded, closed and kept,
// a host window destroyed under it, views in turn, sizes held, resizes refused by the host, and keys that
// reach the editor once.
#include "foundation/NRuntime.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/system/NGUIThreadCall.h"
#include "gui/system/NToolkitEditorLink.h"
#include "hosts/common/NHostEditor.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "hosts/vst3/NAudioPluginVST3Adapter.h"
#include "plugin/audio/NAudioPlugin.h"
#include "support/NGuiFixture.h"
#include "support/NTestHostWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using nt::vst2::EditorRect;
using nt::vst2::EffectOpcode;

/// One key or character event as the editor received it.
struct Received {
    // The kind is kept beside the number because one number can mean two things: 65 in a KeyDown
    // is the A key, while 65 in a Character event is the letter "A".
    NSystemEventType type;
    uint32_t code;
    // Member-wise equality lets a test compare whole vectors, so the number and the order of the
    // events are checked along with their contents.
    friend bool operator==(const Received&, const Received&) = default;
};

/// The editor root, recording the keys that reach it; it uses them all.
class RecordingRoot : public NPluginEditorWindow {
public:
    using NPluginEditorWindow::NPluginEditorWindow;
    // Keys and characters are swallowed here and never reach the base class. Returning true is
    // what makes the adapters answer the host that the key was used, so a test can match that
    // answer with what was recorded.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        if (event.type == NSystemEventType::KeyDown || event.type == NSystemEventType::KeyUp) {
            received.push_back({event.type, event.key});
            return true;
        }
        if (event.type == NSystemEventType::Character) {
            received.push_back({event.type, event.character});
            return true;
        }
        return NPluginEditorWindow::ProcessKeyboardEvent(event);
    }
    // The throw comes before the base class does its sizing, so a rebuild can be made to fail
    // after its contents have already been built.
    void PrepareForHost(NEditorSize minimalClientSize) override {
        if (failPrepare)
            throw NException(NString("no state"));
        NPluginEditorWindow::PrepareForHost(minimalClientSize);
    }
    // Events stay here in the order they arrived. The root outlives a close and a reopen, so a
    // test has to clear the list before the step it wants to observe.
    std::vector<Received> received;
    bool failPrepare = false;
};

// The plug-in under test. An adapter owns it and tests keep a plain pointer to it, so its end is
// counted in a static rather than asked of the object.
class EditorPlugin : public NAudioPlugin {
public:
    // Two channels in and two out. The 550 by 400 set here is the lower bound that the least-size
    // checks in both fixtures expect.
    EditorPlugin() {
        GetInputChannelNames().Add(NString("L"));
        GetInputChannelNames().Add(NString("R"));
        GetOutputChannelNames().Add(NString("L"));
        GetOutputChannelNames().Add(NString("R"));
        SetDefaultEditorSize({550, 400});
    }
    ~EditorPlugin() override { ++destroyed; }
    // The flag is set before the base class does its part. The modal-loop tests read it once the
    // dialog has returned, to see that the work was stopped while the plug-in was still alive.
    void StopBackgroundWork() noexcept override {
        stoppedWork = true;
        NAudioPlugin::StopBackgroundWork();
    }
    // Static so that it can be read after the instance has gone. It is not reset between tests, so
    // each use takes the value first and compares with it, or with that value plus one.
    static inline int destroyed = 0;
    bool stoppedWork = false;
    // Null until an editor has been made. Closing keeps the editor, so the same pointer comes back
    // over any number of opens, which the tests use to prove that nothing was rebuilt.
    RecordingRoot* Root() const { return dynamic_cast<RecordingRoot*>(GetEditor()); }
    // Read on each build, so a test can let one build fail and the next succeed on the same
    // instance.
    bool failBuild = false;
    /// Builds one control, "content", into the root.
    bool withContent = false;

protected:
    std::unique_ptr<NAudioPluginEditor> CreateEditorWindow() override {
        // Only the root is made here and the contents are added by BuildEditor. A rebuild can
        // therefore replace the children while pointers to the root stay valid.
        return std::make_unique<RecordingRoot>(*this);
    }
    /// A build that fails does so half-way, after its content.
    void BuildEditor() override {
        // The content is added before the possible throw, so a failing build leaves a child behind
        // that the caller has to remove again. A test checks for that with a child count of 0.
        if (RecordingRoot* root = Root(); root != nullptr && withContent)
            root->AddChild<NControl>(NString("content"));
        if (failBuild)
            throw NException(NString("no more contents"));
    }
};

/// A VST 2.4 host that answers `sizeWindow` as told.
struct Vst2Host {
    // For `sizeWindow` the index carries the width and the value the height: index 700 with value
    // 500 is stored as {700, 500}. The request is stored before it is answered, so refused sizes
    // can be examined too. Other opcodes are answered with 0.
    static intptr_t Callback(nt::vst2::Effect*, int32_t opcode, int32_t index, intptr_t value, void*, float) {
        if (opcode == static_cast<int32_t>(nt::vst2::HostOpcode::SizeWindow)) {
            sizes.push_back({index, static_cast<int32_t>(value)});
            return grantsSize ? 1 : 0;
        }
        return 0;
    }
    // Both members are static because the callback is a plain function without a pointer to a host
    // object. They carry over from one test to the next unless the fixture resets them.
    static inline bool grantsSize = true;
    static inline std::vector<NEditorSize> sizes;
};

// What both host families share. Derived fixtures add an adapter and look after its end.
class HostEditor : public NGuiFixture {
protected:
    // Base constructors run first, so the editor link and the offer of host windows are in place
    // before a derived fixture makes its plug-in and adapter.
    HostEditor() {
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        Desktop().SetOffersHostWindows(true);
    }
    // This runs after the derived fixture's destructor, so the link is still there while that one
    // closes its adapter, and is taken away only afterwards.
    ~HostEditor() override { NSetAudioPluginEditorLink(nullptr); }

    bool Visible(const NControl& control) { return Desktop().IsWindowVisible(control); }

    /// The user drags the editor's bottom-right corner by (dx, dy).
    void DragGrip(NControl& editor, int32_t dx, int32_t dy) {
        // The press lands two pixels inside the corner, where the grip is. For an editor of 550 by
        // 400 dragged by (120, 80) the pointer goes from (548, 398) to (668, 478). The start is
        // read once, before the editor changes its size under the pointer.
        const int32_t x = editor.GetWidth() - 2;
        const int32_t y = editor.GetHeight() - 2;
        MoveTo(editor, x, y);
        Desktop().PressButton(kModLeftButton);
        MoveTo(editor, x + dx, y + dy);
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
    }

    /// A dialog of the editor, as its handlers show one.
    static std::unique_ptr<NWindow> MakeDialog() {
        // The caller owns the dialog. It has to outlive ShowModal, so the modal-loop tests reset
        // it only after that call has returned.
        auto dialog = std::make_unique<NWindow>(nullptr, NString("question"), NString("Question"), true);
        dialog->EditState().autoSaveState = false;
        dialog->SetSize(200, 100);
        return dialog;
    }
};

// Drives one VST 2.4 instance through its dispatcher, as a host does.
class Vst2Editor : public HostEditor {
protected:
    Vst2Editor() {
        // The host's answers are static, so a refusal or a recorded size of an earlier test would
        // otherwise leak into this one.
        Vst2Host::grantsSize = true;
        Vst2Host::sizes.clear();
        MakeInstance();
    }
    // The adapter is never deleted by the tests: Close ends it together with its plug-in. A test
    // that closes the instance itself sets `adapter` to null, which keeps this destructor from
    // closing it a second time.
    ~Vst2Editor() override {
        if (adapter != nullptr)
            Dispatch(EffectOpcode::Close);
    }

    // The arguments mean what the opcode says. EditorGetRect takes the address of an EditorRect
    // pointer, EditorOpen the host window's handle, and the key opcodes take the character as
    // index and the VST key number as value. It goes through `adapter`, so it must not be called
    // once that is null.
    intptr_t Dispatch(EffectOpcode opcode, int32_t index = 0, intptr_t value = 0, void* pointer = nullptr) {
        return adapter->Dispatch(static_cast<int32_t>(opcode), index, value, pointer, 0.0f);
    }

    /// A new instance, as the host makes one.
    void MakeInstance() {
        // The plain pointer has to be taken before the move, which leaves `made` empty. It stays
        // usable for as long as the adapter keeps the plug-in.
        auto made = std::make_unique<EditorPlugin>();
        plugin = made.get();
        adapter = new NAudioPluginVSTAdapter(&Vst2Host::Callback, std::move(made));
    }

    // Not owned. It dangles once the instance has gone, so tests look at EditorPlugin::destroyed
    // then and not through this pointer.
    EditorPlugin* plugin = nullptr;
    NAudioPluginVSTAdapter* adapter = nullptr;
};

TEST_F(Vst2Editor, RectangleBeforeOpenMakesTheEditorAtItsLeastSize) {
    // The masked flag can be compared with 1 because it is the lowest bit. Whether it is set has
    // to agree with NHostOffersEditor, or the host would be promised an editor it cannot open.
    EXPECT_EQ(adapter->GetEffect()->flags & nt::vst2::kFlagHasEditor, NHostOffersEditor() ? 1 : 0);
    // Without an address for the rectangle there is nothing to fill in, so the answer is 0.
    EXPECT_EQ(Dispatch(EffectOpcode::EditorGetRect), 0);
    EditorRect* rect = nullptr;
    ASSERT_EQ(Dispatch(EffectOpcode::EditorGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    // Lower bounds and not equalities: the least size of the root may exceed the plug-in's default
    // of 550 by 400.
    EXPECT_GE(rect->right, 550);
    EXPECT_GE(rect->bottom, 400);
    // Asking for the size makes the editor but must not count as opening it, since hosts ask
    // before they have a window to offer.
    EXPECT_FALSE(plugin->IsEditorOpen());
}

TEST_F(Vst2Editor, TheRectangleIsTheSizeTheSystemReportsForTheEditorsWindow) {
    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    Pump();
    RecordingRoot* root = plugin->Root();
    ASSERT_NE(root, nullptr);
    // The system window made smaller than the editor's least size, which the control keeps.
    const NSize own{root->GetWidth(), root->GetHeight()};
    // This pulls the two sizes apart. If the control is 550 by 400, the system window becomes 450
    // by 340 while the control stays as it was, and the rectangle has to report 450 by 340.
    Desktop().SetWindowSize(*root, {own.width - 100, own.height - 60});
    ASSERT_EQ(root->GetWidth(), own.width);
    const NRect window = Desktop().GetWindowRect(*root);
    // Right and bottom are the last pixels inside the rectangle, hence the added 1: a window from
    // 0 to 449 is 450 wide.
    const NSize system{window.right - window.left + 1, window.bottom - window.top + 1};
    ASSERT_EQ(system.width, own.width - 100);
    EditorRect* rect = nullptr;
    ASSERT_EQ(Dispatch(EffectOpcode::EditorGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, system.width);
    EXPECT_EQ(rect->bottom, system.height);
    Dispatch(EffectOpcode::EditorClose);
}

TEST_F(Vst2Editor, OpenCloseAndOpenAgainShowTheKeptEditor) {
    NTestHostWindow host(Desktop());
    // Before the first open each of these calls is answered with 0, and so is an open that brings
    // no window handle.
    EXPECT_EQ(Dispatch(EffectOpcode::EditorClose), 0);
    EXPECT_EQ(Dispatch(EffectOpcode::EditorIdle), 0);
    EXPECT_EQ(Dispatch(EffectOpcode::EditorKeyDown, 'a'), 0);
    EXPECT_EQ(Dispatch(EffectOpcode::EditorOpen), 0);

    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    RecordingRoot* root = plugin->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(plugin->IsEditorOpen());
    EXPECT_TRUE(root->GetState().embedded);
    // A second open without a close between is accepted and keeps the same root.
    EXPECT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    EXPECT_EQ(plugin->Root(), root);
    Dispatch(EffectOpcode::EditorIdle);
    Pump();
    EXPECT_TRUE(Visible(*root));

    Dispatch(EffectOpcode::EditorClose);
    Pump();
    EXPECT_FALSE(plugin->IsEditorOpen());
    EXPECT_FALSE(Visible(*root));
    EXPECT_FALSE(root->GetState().embedded);
    EXPECT_EQ(plugin->Root(), root);
    // Nothing is open any more at this point. The loop below shows that the surplus close did not
    // keep the editor from opening again.
    Dispatch(EffectOpcode::EditorClose);

    // There is no Pump inside the loop, so work an open leaves in the queue may still be waiting
    // when the close comes. The same root must survive all twenty rounds.
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
        Dispatch(EffectOpcode::EditorIdle);
        Dispatch(EffectOpcode::EditorClose);
    }
    EXPECT_EQ(plugin->Root(), root);
}

TEST_F(Vst2Editor, AHostWindowDestroyedWithoutCloseLeavesAnEditorThatOpensAgain) {
    auto first = std::make_unique<NTestHostWindow>(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, first->Handle()), 1);
    RecordingRoot* root = plugin->Root();
    Pump();
    // The host's window takes the editor's system window with it, but the root control lives on
    // and only reports the loss. The next open has to give that same root a new system window.
    first->Destroy();
    EXPECT_TRUE(root->HasLostSystemWindow());
    Dispatch(EffectOpcode::EditorIdle);

    NTestHostWindow second(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, second.Handle()), 1);
    Pump();
    EXPECT_EQ(plugin->Root(), root);
    EXPECT_FALSE(root->HasLostSystemWindow());
    EXPECT_TRUE(Visible(*root));
    // A visible flag alone would not prove that the new system window has been drawn, so its image
    // is checked as well.
    EXPECT_FALSE(Desktop().GetWindowImage(*root).IsEmpty());
}

TEST_F(Vst2Editor, IdleAndSizingNoticeAHostWindowDestroyedWithoutCloseAndCloseTheEditor) {
    // The cases share one instance, so each round after the first also proves that the editor
    // opens again after the loss in the round before.
    struct Case {
        const char* name;
        std::function<void()> notice;
    };
    const Case cases[] = {
        {"idle", [this] { Dispatch(EffectOpcode::EditorIdle); }},
        {"sizing",
         [this] {
             // The call has to fail before the host is asked: the loop finds the list of requested
             // sizes empty afterwards.
             EXPECT_FALSE(adapter->ChangeEditorSize({700, 500}));
         }},
        {"keys", [this] { EXPECT_EQ(Dispatch(EffectOpcode::EditorKeyDown, 'a'), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = std::make_unique<NTestHostWindow>(Desktop());
        ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host->Handle()), 1);
        Pump();
        host->Destroy();
        // Both records are cleared after the window is destroyed, so whatever they hold later was
        // caused by the call under test and not by opening the editor.
        Vst2Host::sizes.clear();
        plugin->Root()->received.clear();
        c.notice();
        EXPECT_FALSE(plugin->IsEditorOpen());
        EXPECT_TRUE(Vst2Host::sizes.empty());
        EXPECT_TRUE(plugin->Root()->received.empty());
    }
}

TEST_F(Vst2Editor, OpeningInADestroyedHostWindowAnswersNoAndLeavesTheEditorWhereItWas) {
    NTestHostWindow dead(Desktop());
    dead.Destroy();
    // The handle is still a non-null value although its window has gone, so the adapter has to
    // find out that the window no longer exists and not merely test for null.
    EXPECT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, dead.Handle()), 0);
    EXPECT_FALSE(plugin->IsEditorOpen());

    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    RecordingRoot* root = plugin->Root();
    Pump();
    // The failure has to be noticed before the editor is taken out of its present window, or a
    // refused open would cost the host the editor it is showing.
    EXPECT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, dead.Handle()), 0);
    Pump();
    EXPECT_TRUE(plugin->IsEditorOpen());
    EXPECT_TRUE(Visible(*root));
    // Still inside the live window: destroying that one takes the editor's system window along.
    host.Destroy();
    EXPECT_TRUE(root->HasLostSystemWindow());
}

TEST_F(Vst2Editor, AFailedBuildLeavesNoEditorBehind) {
    plugin->failBuild = true;
    EditorRect* rect = nullptr;
    // The build throws while the first question is being answered. The exception becomes the
    // answer 0, the rectangle pointer stays untouched and the half-made editor is dropped, so the
    // next question builds a new one.
    EXPECT_EQ(Dispatch(EffectOpcode::EditorGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(rect, nullptr);
    EXPECT_FALSE(plugin->HasEditor());
    plugin->failBuild = false;
    EXPECT_EQ(Dispatch(EffectOpcode::EditorGetRect, 0, 0, &rect), 1);
    EXPECT_TRUE(plugin->HasEditor());
}

TEST_F(Vst2Editor, ARebuildFromAHandlerOfTheContentsWaitsUntilTheHandlerHasReturned) {
    plugin->withContent = true;
    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    RecordingRoot* root = plugin->Root();
    Pump();
    // The watch can be asked about the control after its destruction, which a plain pointer could
    // not survive.
    const NControlWatch content = root->GetChildren()[0]->Watch();
    std::unique_ptr<NWindow> dialog = MakeDialog();
    bool aliveAfterTheRebuild = false;
    bool aliveAfterTheQuestion = false;
    // A handler of the content switches the editor mode from its menu, then asks a question.
    NPostToGUIThread([&] {
        // The rebuild answers true although it is only noted at this point. Destroying the content
        // now would pull a control away from under its own running handler.
        EXPECT_TRUE(plugin->RebuildEditor());
        aliveAfterTheRebuild = content.IsAlive();
        // Posted before ShowModal, because that call does not return until the dialog closes. The
        // modal loop picks the closing up and so ends itself. The rebuild must not slip in while
        // that loop runs, which the second check of the watch proves.
        Desktop().Post([&] { dialog->CloseWindow(kModalCancelled); });
        dialog->ShowModal(root);
        aliveAfterTheQuestion = content.IsAlive();
    });
    Pump();
    EXPECT_TRUE(aliveAfterTheRebuild);
    EXPECT_TRUE(aliveAfterTheQuestion);
    // The handler has returned during the Pump, so the old content has gone and exactly one new
    // control with the same name has taken its place.
    EXPECT_FALSE(content.IsAlive());
    ASSERT_EQ(root->GetChildren().GetCount(), 1);
    EXPECT_EQ(root->GetChildren()[0]->GetID(), NString("content"));
    // Outside any handler the rebuild is made at once.
    const NControlWatch second = root->GetChildren()[0]->Watch();
    EXPECT_TRUE(plugin->RebuildEditor());
    EXPECT_FALSE(second.IsAlive());
}

TEST_F(Vst2Editor, ARebuildThatFailsLeavesAnEmptyEditorThatTellsTheHostItsSizesAndRebuildsAgain) {
    plugin->withContent = true;
    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    RecordingRoot* root = plugin->Root();
    Pump();
    // Sizing the rebuilt contents fails: the rebuild's hold on the sizes told to the host ends all the same.
    root->failPrepare = true;
    // The answer is true even though the preparation throws: a failed rebuild is not reported
    // through this value.
    EXPECT_TRUE(plugin->RebuildEditor());
    root->failPrepare = false;
    Vst2Host::sizes.clear();
    // If the hold were still on, this change would not reach the host and the list would stay
    // empty, where {720, 520} is expected.
    root->SetSize(NEditorSize{720, 520});
    EXPECT_EQ(Vst2Host::sizes, (std::vector<NEditorSize>{{720, 520}}));
    // Building them fails half-way: what was built goes again.
    plugin->failBuild = true;
    EXPECT_TRUE(plugin->RebuildEditor());
    // The content was added before the throw, so a count of 0 shows that the failed build was
    // cleared away and did not leave half an editor.
    EXPECT_EQ(root->GetChildren().GetCount(), 0);
    plugin->failBuild = false;
    EXPECT_TRUE(plugin->RebuildEditor());
    EXPECT_EQ(root->GetChildren().GetCount(), 1);
}

TEST_F(Vst2Editor, AResizeOfThePlugInAsksTheHostOnce) {
    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    Pump();
    Vst2Host::sizes.clear();
    EXPECT_TRUE(plugin->ResizeEditor({700, 500}));
    // Comparing the whole list proves a single request. The editor takes the new size as part of
    // the same resize, and that change must not go out to the host as a second one.
    EXPECT_EQ(Vst2Host::sizes, (std::vector<NEditorSize>{{700, 500}}));
    EXPECT_EQ(plugin->Root()->GetSize(), (NEditorSize{700, 500}));
}

TEST_F(Vst2Editor, PointerMovesHoverOverTheEditorWithoutActivatingIt) {
    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    RecordingRoot& root = *plugin->Root();
    Pump();
    // The activation is moved elsewhere first, so that hovering and activating can be told apart
    // in the checks that follow.
    Desktop().ActivateOtherApplication();
    ASSERT_FALSE(root.GetState().windowActive);
    MoveTo(root, root.GetWidth() / 2, root.GetHeight() / 2);
    Pump();
    EXPECT_TRUE(root.GetState().hovered) << "a hover label can show";
    EXPECT_FALSE(root.GetState().windowActive) << "the host keeps the focus";
}

TEST_F(Vst2Editor, ASizeTheHostRefusesIsRefusedWithoutHostWindows) {
    NTestHostWindow host(Desktop());
    // There is no open editor yet, so the size is refused although the host would grant it.
    EXPECT_FALSE(adapter->ChangeEditorSize({700, 500}));
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    EXPECT_TRUE(adapter->ChangeEditorSize({700, 500}));
    Vst2Host::grantsSize = false;
    // The windowless desktop's host windows cannot be resized directly: the editor must not take a size
    // its host window does not have.
    EXPECT_FALSE(adapter->ChangeEditorSize({800, 600}));
    Dispatch(EffectOpcode::EditorClose);
    EXPECT_FALSE(adapter->ChangeEditorSize({700, 500}));
}

/// A frame that grants or refuses and records what it was asked.
class Frame final : public vst3::IPlugFrame {
public:
    // The one interface a view needs from its host for resizing. It offers no others, and sets the
    // result to null as a failed query requires.
    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID, void** object) override {
        *object = nullptr;
        return vst3::kNoInterface;
    }
    // The counts are fixed because the frame lives on the test's stack: no number of releases may
    // destroy it.
    uint32_t NT_VST3_CALL addRef() override { return 2; }
    uint32_t NT_VST3_CALL release() override { return 1; }
    // The request is stored before it is granted or refused. When granted, onSize runs inside the
    // adapter's own resize call, so the view must cope with being entered again, and its answer is
    // passed on as the frame's.
    vst3::tresult NT_VST3_CALL resizeView(vst3::IPlugView* view, vst3::ViewRect* rect) override {
        asked.push_back(*rect);
        if (!grants)
            return vst3::kResultFalse;
        // A host resizes its window and tells the view, which may call back.
        return view->onSize(rect);
    }
    bool grants = true;
    std::vector<vst3::ViewRect> asked;
};

class Vst3Editor : public HostEditor {
protected:
    Vst3Editor() {
        auto made = std::make_unique<EditorPlugin>();
        plugin = made.get();
        // The new adapter starts with one reference, which belongs to the fixture and is given
        // back with `release`, not with delete.
        adapter = new NAudioPluginVST3Adapter(std::move(made));
        adapter->initialize(nullptr);
    }
    ~Vst3Editor() override {
        // Tests that give up the last reference themselves set `adapter` to null.
        if (adapter == nullptr)
            return;
        // The instance is terminated while the reference is still held, since the last release may
        // destroy it.
        adapter->terminate();
        adapter->release();
    }

    EditorPlugin* plugin = nullptr;
    NAudioPluginVST3Adapter* adapter = nullptr;
};

TEST_F(Vst3Editor, OnlyTheEditorNameMakesAViewThatCountsItsReferences) {
    // The name has to match exactly: a capital letter or a trailing blank is enough to get no
    // view.
    for (const char* name : {"Editor", "", "editor ", "view"})
        EXPECT_EQ(adapter->createView(name), nullptr) << name;
    EXPECT_EQ(adapter->createView(nullptr), nullptr);
    // Where hosts' windows cannot hold the editor (the native library's desktop), no view is offered.
    Desktop().SetOffersHostWindows(false);
    vst3::IPlugView* unoffered = adapter->createView("editor");
    EXPECT_EQ(unoffered != nullptr, NHostOffersEditor());
    if (unoffered != nullptr)
        unoffered->release();
    Desktop().SetOffersHostWindows(true);
    vst3::IPlugView* view = adapter->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported("HWND"), vst3::kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported("NSView"), vst3::kResultFalse);
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), vst3::kResultFalse);
    EXPECT_EQ(view->canResize(), vst3::kResultTrue);
    // A view is returned with one reference, the caller's. Hence 2 after addRef, then 1, then 0,
    // after which the view must not be used any more.
    EXPECT_EQ(view->addRef(), 2u);
    EXPECT_EQ(view->release(), 1u);
    EXPECT_EQ(view->release(), 0u);
}

TEST_F(Vst3Editor, BadCallsChangeNothing) {
    vst3::IPlugView* view = adapter->createView("editor");
    NTestHostWindow host(Desktop());
    // Removing a view that was never attached is answered with false.
    EXPECT_EQ(view->removed(), vst3::kResultFalse);
    EXPECT_EQ(view->getSize(nullptr), vst3::kInvalidArgument);
    EXPECT_EQ(view->onSize(nullptr), vst3::kInvalidArgument);
    EXPECT_EQ(view->checkSizeConstraint(nullptr), vst3::kInvalidArgument);
    EXPECT_EQ(view->setFrame(nullptr), vst3::kResultFalse);
    EXPECT_EQ(view->attached(nullptr, "HWND"), vst3::kResultFalse);
    // The window is a live one, so it is the platform type alone that makes this attach fail. The
    // next line fails for the lack of a type.
    EXPECT_EQ(view->attached(host.Handle(), "X11EmbedWindowID"), vst3::kResultFalse);
    EXPECT_EQ(view->attached(host.Handle(), nullptr), vst3::kResultFalse);
    EXPECT_FALSE(plugin->IsEditorOpen());
    EXPECT_EQ(view->onKeyDown(u'a', 0, 0), vst3::kResultFalse);
    view->release();
}

TEST_F(Vst3Editor, AttachingToADestroyedHostWindowAnswersFalseAndLeavesTheAttachedViewAlone) {
    NTestHostWindow host(Desktop());
    NTestHostWindow dead(Desktop());
    dead.Destroy();
    vst3::IPlugView* first = adapter->createView("editor");
    vst3::IPlugView* second = adapter->createView("editor");
    EXPECT_EQ(first->attached(dead.Handle(), "HWND"), vst3::kResultFalse);
    EXPECT_FALSE(plugin->IsEditorOpen());
    ASSERT_EQ(first->attached(host.Handle(), "HWND"), vst3::kResultTrue);
    // The second view may take the editor over only after its window has been found usable. If it
    // took it first, the failure would leave the first view without the editor.
    EXPECT_EQ(second->attached(dead.Handle(), "HWND"), vst3::kResultFalse);
    // The first view still holds the editor: its `removed` closes it.
    EXPECT_TRUE(plugin->IsEditorOpen());
    // That the editor closes here proves the first view was still its holder. A view that has lost
    // the editor no longer closes it.
    first->removed();
    EXPECT_FALSE(plugin->IsEditorOpen());
    second->release();
    first->release();
}

TEST_F(Vst3Editor, SizesAreHeldToTheMinimumAndTheLargestExtent) {
    vst3::IPlugView* view = adapter->createView("editor");
    // The size is asked before any attach, so this call makes the editor at its least size. Right
    // and bottom are used as width and height below.
    vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
    EXPECT_GE(size.right, 550);
    EXPECT_GE(size.bottom, 400);
    const int32_t minimalWidth = size.right;
    const int32_t minimalHeight = size.bottom;
    struct Case {
        vst3::ViewRect asked;
        vst3::ViewRect held;
    };
    constexpr int32_t kMax = NHostEditor::kMaxExtent;
    // Left and top are kept while right and bottom are moved to fit. With a least size of 550 by
    // 400, {10, 20, 5, 8} is -5 wide and becomes {10, 20, 560, 420}. The full 32-bit span is wider
    // than an int32_t can hold, so the width has to be worked out without overflow before it is
    // cut to kMax. Near INT32_MAX there is no room to grow to the right, so the right edge stays
    // at INT32_MAX and the left edge moves back by 550.
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 0, minimalWidth, minimalHeight}},
        {{10, 20, 5, 8}, {10, 20, 10 + minimalWidth, 20 + minimalHeight}},
        {{-50, -50, -60, -60}, {-50, -50, -50 + minimalWidth, -50 + minimalHeight}},
        {{0, 0, 900, 700}, {0, 0, 900, 700}},
        {{0, 0, 100000, 100000}, {0, 0, kMax, kMax}},
        {{INT32_MIN, 0, INT32_MAX, 700}, {INT32_MIN, 0, INT32_MIN + kMax, 700}},
        {{INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX},
         {INT32_MAX - minimalWidth, INT32_MAX - minimalHeight, INT32_MAX, INT32_MAX}},
    };
    for (const Case& c : cases) {
        // The view corrects the rectangle in place, so it gets a copy and the case keeps what was
        // asked.
        vst3::ViewRect rect = c.asked;
        EXPECT_EQ(view->checkSizeConstraint(&rect), vst3::kResultTrue);
        EXPECT_EQ(rect.left, c.held.left);
        EXPECT_EQ(rect.top, c.held.top);
        EXPECT_EQ(rect.right, c.held.right) << c.asked.left << "," << c.asked.right;
        EXPECT_EQ(rect.bottom, c.held.bottom);
    }
    // A host may size the view without having asked checkSizeConstraint first, so onSize has to
    // apply the same limits itself.
    vst3::ViewRect huge{0, 0, 100000, 100000};
    EXPECT_EQ(view->onSize(&huge), vst3::kResultTrue);
    EXPECT_EQ(plugin->GetEditor()->GetSize(), (NEditorSize{kMax, kMax}));
    vst3::ViewRect normal{0, 0, 800, 600};
    EXPECT_EQ(view->onSize(&normal), vst3::kResultTrue);
    EXPECT_EQ(plugin->GetEditor()->GetSize(), (NEditorSize{800, 600}));
    view->release();
}

TEST_F(Vst3Editor, ResizesAnswerWhatTheHostAnswered) {
    NTestHostWindow host(Desktop());
    Frame frame;
    vst3::IPlugView* view = adapter->createView("editor");
    // The frame is kept although the answer is "false", as the view answers every `setFrame`.
    EXPECT_EQ(view->setFrame(&frame), vst3::kResultFalse);
    // The frame is known but the view is not attached, so the size is refused without asking the
    // frame.
    EXPECT_FALSE(adapter->ChangeEditorSize({700, 500}));
    ASSERT_EQ(view->attached(host.Handle(), "HWND"), vst3::kResultTrue);
    EXPECT_TRUE(adapter->ChangeEditorSize({700, 500}));
    EXPECT_EQ(plugin->GetEditor()->GetSize(), (NEditorSize{700, 500}));
    frame.grants = false;
    EXPECT_FALSE(adapter->ChangeEditorSize({900, 650}));
    // Two requests: the granted 700 by 500 and the refused 900 by 650. The attempt before the
    // attach did not add a third.
    EXPECT_EQ(frame.asked.size(), 2u);
    view->removed();
    // The frame ends with this test, so the view is made to forget it before the view itself is
    // released.
    view->setFrame(nullptr);
    view->release();
}

TEST_F(Vst3Editor, ViewsTakeTheEditorInTurnAndAReleasedOneLeavesNothingAttached) {
    NTestHostWindow firstHost(Desktop());
    NTestHostWindow secondHost(Desktop());
    vst3::IPlugView* first = adapter->createView("editor");
    vst3::IPlugView* second = adapter->createView("editor");
    ASSERT_EQ(first->attached(firstHost.Handle(), "HWND"), vst3::kResultTrue);
    RecordingRoot* root = plugin->Root();
    // No `removed` comes first: attaching the second view takes the editor away from the first.
    // The late `removed` of the first view must then leave the editor open, since it belongs to
    // the other one.
    ASSERT_EQ(second->attached(secondHost.Handle(), "HWND"), vst3::kResultTrue);
    first->removed();
    EXPECT_TRUE(plugin->IsEditorOpen());
    EXPECT_TRUE(root->GetState().embedded);
    // The older view sizes the editor no more.
    const NEditorSize held = root->GetSize();
    vst3::ViewRect asked{0, 0, held.width + 100, held.height + 100};
    const vst3::ViewRect small{0, 0, 10, 10};
    vst3::ViewRect constrained = small;
    EXPECT_EQ(first->onSize(&asked), vst3::kResultFalse);
    // The refused call must leave the rectangle alone, so the right edge is still 10 and was not
    // raised to the least size.
    EXPECT_EQ(first->checkSizeConstraint(&constrained), vst3::kResultFalse);
    EXPECT_EQ(root->GetSize(), held);
    EXPECT_EQ(constrained.right, small.right);
    EXPECT_EQ(second->onSize(&asked), vst3::kResultTrue);
    EXPECT_EQ(root->GetSize(), (NEditorSize{held.width + 100, held.height + 100}));
    // Released while attached, without `removed`.
    EXPECT_EQ(second->release(), 0u);
    EXPECT_FALSE(plugin->IsEditorOpen());
    EXPECT_FALSE(root->GetState().embedded);
    first->release();

    // The editor has already left this window, so destroying it must not harm the kept root. The
    // loop then shows that root twenty more times in the other window.
    secondHost.Destroy();
    for (int cycle = 0; cycle < 20; ++cycle) {
        vst3::IPlugView* view = adapter->createView("editor");
        vst3::ViewRect size{};
        ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
        ASSERT_EQ(view->attached(firstHost.Handle(), "HWND"), vst3::kResultTrue);
        Pump();
        EXPECT_TRUE(Visible(*root));
        view->removed();
        view->release();
    }
    EXPECT_EQ(plugin->Root(), root);
}

TEST_F(Vst3Editor, TerminateClosesAnAttachedEditorAndLaterCallsAreHarmless) {
    NTestHostWindow host(Desktop());
    vst3::IPlugView* view = adapter->createView("editor");
    ASSERT_EQ(view->attached(host.Handle(), "HWND"), vst3::kResultTrue);
    // The host ends the instance while it still holds a view. The editor closes now, and the view
    // has to stay callable until its own release. The fixture's destructor terminates the adapter
    // once more, so a second terminate has to be harmless too.
    adapter->terminate();
    EXPECT_FALSE(plugin->IsEditorOpen());
    view->removed();
    vst3::ViewRect size{};
    EXPECT_EQ(view->getSize(&size), vst3::kResultTrue);
    view->release();
}

TEST_F(Vst2Editor, TheGripAsksTheHostAndKeepsOnlyASizeItsWindowTakes) {
    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    RecordingRoot& root = *plugin->Root();
    Pump();
    const NEditorSize start = root.GetSize();
    // Requests made while opening are dropped, so the last entry belongs to the drag.
    Vst2Host::sizes.clear();
    DragGrip(root, 120, 80);
    const NEditorSize grown = root.GetSize();
    EXPECT_NEAR(grown.width, start.width + 120, 2);
    EXPECT_NEAR(grown.height, start.height + 80, 2);
    ASSERT_FALSE(Vst2Host::sizes.empty());
    // The last size the host granted is exactly the size the editor took, so the two windows
    // agree.
    EXPECT_EQ(Vst2Host::sizes.back(), grown);

    // Refused by the host, and the windowless desktop has no host windows to resize directly: the editor
    // stays as it was.
    Vst2Host::grantsSize = false;
    DragGrip(root, 60, 40);
    // The host was asked for about 60 more in width, as the last entry shows, and refused. The
    // editor must then keep its size, or it would stick out of its window.
    EXPECT_NEAR(Vst2Host::sizes.back().width, grown.width + 60, 2);
    EXPECT_EQ(root.GetSize(), grown);

    // Contents that cover the corner leave the grip to the editor.
    Vst2Host::grantsSize = true;
    NControl& cover = root.AddChild<NControl>(NString("cover"));
    // The cover fills the whole root, so at the corner the pointer is over the cover. The drag
    // must resize the editor nevertheless.
    cover.SetSize(root.GetWidth(), root.GetHeight());
    Pump();
    const NEditorSize covered = root.GetSize();
    DragGrip(root, 30, 20);
    EXPECT_NEAR(root.GetSize().width, covered.width + 30, 2);
    EXPECT_NEAR(root.GetSize().height, covered.height + 20, 2);

    // Never below the least size, whatever the drag.
    DragGrip(root, -5000, -5000);
    EXPECT_EQ(root.GetSize(), root.ComputeMinimalSize());
}

TEST_F(Vst3Editor, TheGripResizesThroughTheHostsFrame) {
    NTestHostWindow host(Desktop());
    Frame frame;
    vst3::IPlugView* view = adapter->createView("editor");
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(host.Handle(), "HWND"), vst3::kResultTrue);
    RecordingRoot& root = *plugin->Root();
    Pump();
    const NEditorSize start = root.GetSize();
    // The path of the drag is grip, adapter, frame and from there back through the view's onSize,
    // which is where the editor takes the size.
    DragGrip(root, 100, 50);
    const NEditorSize grown = root.GetSize();
    EXPECT_NEAR(grown.width, start.width + 100, 2);
    EXPECT_NEAR(grown.height, start.height + 50, 2);
    ASSERT_FALSE(frame.asked.empty());
    EXPECT_EQ(frame.asked.back().right - frame.asked.back().left, grown.width);

    frame.grants = false;
    const size_t asked = frame.asked.size();
    DragGrip(root, 70, 70);
    // A drag may ask more than once on its way, so only an increase is checked and not an exact
    // number.
    EXPECT_GT(frame.asked.size(), asked);
    EXPECT_EQ(root.GetSize(), grown);
    view->removed();
    view->release();
}

TEST_F(Vst2Editor, AnInstanceClosedDuringAModalLoopGoesWhenTheLoopsHandlerHasUnwound) {
    // On the GUI thread the host's call returns at once with the editor closed; from a host thread the
    // closing waits on the GUI thread for the loop in the same way.
    for (const bool onAnotherThread : {false, true}) {
        SCOPED_TRACE(onAnotherThread ? "closed on a host thread" : "closed on the GUI thread");
        // The first round closes its instance and clears `adapter`, so the second round has to
        // start with a new one.
        if (adapter == nullptr)
            MakeInstance();
        NTestHostWindow host(Desktop());
        ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
        RecordingRoot* root = plugin->Root();
        Pump();
        // The counter goes on from earlier tests and from the first round, so the checks below are
        // relative to its value here.
        const int destroyed = EditorPlugin::destroyed;
        std::unique_ptr<NWindow> dialog = MakeDialog();
        int result = 0;
        bool aliveAfterTheLoop = false;
        bool aliveWhenTheHostsCallReturned = false;
        // A handler of the editor asks a question; the host closes the instance meanwhile.
        bool cutOffAfterTheLoop = false;
        // This handler blocks in ShowModal, and the one posted after it runs inside that modal
        // loop. Closing the instance there cancels the dialog, and ShowModal returns into a
        // handler whose plug-in and root must still exist.
        Desktop().Post([&] {
            result = dialog->ShowModal(root);
            aliveAfterTheLoop = EditorPlugin::destroyed == destroyed;
            // What a cancel handler does next (a restore, a re-initialisation) reaches no host any more.
            cutOffAfterTheLoop = plugin->stoppedWork && plugin->GetHostAdapter() == nullptr;
            // The dialog goes while the plug-in is still alive, since the instance is destroyed
            // only after this handler has returned.
            dialog.reset();
        });
        // Copied because `adapter` is set to null before the Pump runs the posted handlers. A
        // handler reading the member would find null.
        NAudioPluginVSTAdapter* closing = adapter;
        Desktop().Post([&] {
            const auto close = [closing] {
                return closing->Dispatch(static_cast<int32_t>(EffectOpcode::Close), 0, 0, nullptr, 0.0f);
            };
            if (onAnotherThread) {
                // The GUI thread is blocked in this join, so a Close on the host thread must
                // return without waiting for the GUI thread. Otherwise the two would wait for each
                // other for ever.
                std::thread(close).join();
                return;
            }
            // These checks are made here and not after the Pump, because the plug-in and its root
            // are gone by then.
            EXPECT_EQ(close(), 1);
            aliveWhenTheHostsCallReturned = EditorPlugin::destroyed == destroyed;
            EXPECT_FALSE(plugin->IsEditorOpen());
            EXPECT_FALSE(Visible(*root));
        });
        adapter = nullptr;
        Pump();
        EXPECT_EQ(result, kModalCancelled);
        // The round on the host thread leaves its handler before setting the flag, so the check
        // counts only for the closing on the GUI thread.
        EXPECT_TRUE(aliveWhenTheHostsCallReturned || onAnotherThread);
        EXPECT_TRUE(aliveAfterTheLoop);
        EXPECT_TRUE(cutOffAfterTheLoop);
        // Exactly one destruction: the closing that was put off has run, and it has run once.
        EXPECT_EQ(EditorPlugin::destroyed, destroyed + 1);
    }
}

TEST_F(Vst2Editor, AnInstanceClosedOnAnotherThreadHasItsWindowsDestroyedOnTheGUIThread) {
    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    Pump();
    Dispatch(EffectOpcode::EditorClose);
    const int destroyed = EditorPlugin::destroyed;
    // Once the thread has been joined its Close has returned, yet the count is unchanged: the
    // destruction was only queued. It happens in the Pump, on the thread that owns the windows.
    std::thread([this] { Dispatch(EffectOpcode::Close); }).join();
    adapter = nullptr;
    EXPECT_EQ(EditorPlugin::destroyed, destroyed);
    Pump();
    EXPECT_EQ(EditorPlugin::destroyed, destroyed + 1);
}

TEST_F(Vst2Editor, ADestructionKeptForLaterDoesNotRunOnceTheLibraryUnloads) {
    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    Pump();
    const int destroyed = EditorPlugin::destroyed;
    std::thread([this] { Dispatch(EffectOpcode::Close); }).join();
    // With this flag set the Pump must skip the queued destruction, whose code could already be
    // leaving memory. The flag belongs to the whole process, so it is taken back at once to spare
    // later tests.
    NRuntime::Get().SetUnloading(true);
    Pump();
    NRuntime::Get().SetUnloading(false);
    EXPECT_EQ(EditorPlugin::destroyed, destroyed);
    // Not unloaded after all (a test can take it back): the instance still goes when closed again.
    Dispatch(EffectOpcode::Close);
    adapter = nullptr;
    EXPECT_EQ(EditorPlugin::destroyed, destroyed + 1);
}

TEST_F(Vst3Editor, AnInstanceReleasedDuringAModalLoopGoesWhenTheLoopsHandlerHasUnwound) {
    NTestHostWindow host(Desktop());
    vst3::IPlugView* view = adapter->createView("editor");
    ASSERT_EQ(view->attached(host.Handle(), "HWND"), vst3::kResultTrue);
    RecordingRoot* root = plugin->Root();
    Pump();
    const int destroyed = EditorPlugin::destroyed;
    std::unique_ptr<NWindow> dialog = MakeDialog();
    int result = 0;
    bool aliveAfterTheLoop = false;
    bool cutOffAfterTheLoop = false;
    // The first handler waits in the dialog while the second, posted below, releases everything
    // inside the dialog's loop. The plug-in is read again after ShowModal, so the last release
    // must not have destroyed it yet.
    Desktop().Post([&] {
        result = dialog->ShowModal(root);
        aliveAfterTheLoop = EditorPlugin::destroyed == destroyed;
        cutOffAfterTheLoop = plugin->stoppedWork && plugin->GetHostAdapter() == nullptr;
        dialog.reset();
    });
    // The host tears the instance down as hosts do: the view goes without `removed`, then terminate and
    // the last reference.
    NAudioPluginVST3Adapter* releasing = adapter;
    Desktop().Post([&] {
        view->release();
        releasing->terminate();
        // The count reaches 0 and the host is done with the adapter, but the plug-in is still
        // there. It goes when the handler showing the dialog has returned.
        EXPECT_EQ(releasing->release(), 0u);
        EXPECT_EQ(EditorPlugin::destroyed, destroyed);
    });
    adapter = nullptr;
    Pump();
    EXPECT_EQ(result, kModalCancelled);
    EXPECT_TRUE(aliveAfterTheLoop);
    EXPECT_TRUE(cutOffAfterTheLoop);
    EXPECT_EQ(EditorPlugin::destroyed, destroyed + 1);
}

TEST_F(Vst3Editor, AnInstanceReleasedOnAnotherThreadHasItsWindowsDestroyedOnTheGUIThread) {
    NTestHostWindow host(Desktop());
    vst3::IPlugView* view = adapter->createView("editor");
    ASSERT_EQ(view->attached(host.Handle(), "HWND"), vst3::kResultTrue);
    Pump();
    view->removed();
    view->release();
    const int destroyed = EditorPlugin::destroyed;
    // The last reference is given up on a foreign thread and without a terminate before it. Even
    // so the editor's windows have to wait for the GUI thread, so the count changes only with the
    // Pump.
    std::thread([this] { adapter->release(); }).join();
    adapter = nullptr;
    EXPECT_EQ(EditorPlugin::destroyed, destroyed);
    Pump();
    EXPECT_EQ(EditorPlugin::destroyed, destroyed + 1);
}

/// Keys through both families: a forwarded key reaches the editor once, and not at all while the
/// editor's own window has the keyboard focus (the system delivers it there).
class HostKeys : public Vst2Editor {};

TEST_F(HostKeys, ForwardedKeysBecomeTheSystemsEvents) {
    constexpr auto kDown = NSystemEventType::KeyDown;
    constexpr auto kUp = NSystemEventType::KeyUp;
    constexpr auto kChar = NSystemEventType::Character;
    // `character` is sent as the index and `vstKey` as the value. The call itself carries no
    // modifiers here, so `held` is set on the desktop, where the adapter has to look for them.
    struct Case {
        const char* name;
        bool down;
        int32_t vstKey;
        char16_t character;
        uint8_t held;
        std::vector<Received> expected;
    };
    // Where a key gives both events, the character comes before the key-down: "a" gives the letter
    // and then key 65. With Shift held the letter becomes "A" but the key stays 65. VST key 11
    // becomes 37, and its release gives a key-up without a character. Numbers 3 and 500 have no
    // translation and must give no event at all.
    const Case cases[] = {
        {"a", true, 0, u'a', 0, {{kChar, u'a'}, {kDown, 65}}},
        {"Shift+a", true, 0, u'a', kModShift, {{kChar, u'A'}, {kDown, 65}}},
        {"Shift+1", true, 0, u'1', kModShift, {{kChar, u'!'}}},
        {"1", true, 0, u'1', 0, {{kChar, u'1'}, {kDown, '1'}}},
        {"Left up", false, 11, 0, 0, {{kUp, 37}}},
        {"Left down", true, 11, 0, 0, {{kDown, 37}}},
        {"Space", true, 7, 0, 0, {{kChar, u' '}}},
        {"Help", true, 23, 0, 0, {{kDown, 47}}},
        {"a up", false, 0, u'a', 0, {{kUp, 65}}},
        {"punctuation", true, 0, u',', 0, {{kChar, u','}}},
        {"beyond 8 bits", true, 0, u'\u00E9', 0, {{kChar, u'\u00E9'}}},
        {"unlisted key", true, 3, 0, 0, {}},
        {"key beyond the table", true, 500, 0, 0, {}},
    };
    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    RecordingRoot& root = *plugin->Root();
    // The host's window has the focus, as when the user clicked into the host.
    Desktop().ActivateOtherApplication();
    for (const Case& c : cases) {
        root.received.clear();
        Desktop().SetHeldKeys(c.held);
        // The answer has to follow what was delivered: 1 if any event reached the root, and 0 for
        // the two untranslated keys, so that the host may use those itself.
        const intptr_t used =
            Dispatch(c.down ? EffectOpcode::EditorKeyDown : EffectOpcode::EditorKeyUp, c.character, c.vstKey);
        EXPECT_EQ(root.received, c.expected) << c.name;
        EXPECT_EQ(used, c.expected.empty() ? 0 : 1) << c.name;
    }
    // The held keys are state of the desktop, so they are released before the editor closes.
    Desktop().SetHeldKeys(0);
    Dispatch(EffectOpcode::EditorClose);
}

TEST_F(HostKeys, AKeyReachesTheEditorOnceWhenItsWindowHasTheFocus) {
    NTestHostWindow host(Desktop());
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    RecordingRoot& root = *plugin->Root();
    Pump();
    root.ActivateWindow();
    Pump();
    root.received.clear();
    // The system delivers this key to the focused editor itself. The host then forwards the same
    // one, VST key 11 being 37, and gets 0 because the adapter must not deliver it twice. One
    // recorded event shows that it did not.
    Desktop().KeyDown(37);
    EXPECT_EQ(Dispatch(EffectOpcode::EditorKeyDown, 0, 11), 0);
    EXPECT_EQ(root.received, (std::vector<Received>{{NSystemEventType::KeyDown, 37}}));
}

TEST_F(HostKeys, KeysWithoutAnOpenEditorAreNotUsedAndReachNoControl) {
    NTestHostWindow host(Desktop());
    // Forwarding is also refused while the editor's own window has the focus. Moving the focus
    // away makes sure the refusals below come from the closed editor and not from that rule.
    Desktop().ActivateOtherApplication();
    ASSERT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, host.Handle()), 1);
    RecordingRoot& root = *plugin->Root();
    Dispatch(EffectOpcode::EditorClose);
    Pump();
    EXPECT_EQ(Dispatch(EffectOpcode::EditorKeyDown, u'a'), 0) << "a closed VST 2.4 editor";
    EXPECT_EQ(Dispatch(EffectOpcode::EditorKeyUp, 0, 11), 0);
    EXPECT_TRUE(root.received.empty());

    auto made = std::make_unique<EditorPlugin>();
    EditorPlugin& vst3Plugin = *made;
    // A VST 3 instance beside the fixture's own one. The fixture knows nothing of it, so the test
    // releases both views, terminates the adapter and gives back its reference at the end.
    auto* vst3Adapter = new NAudioPluginVST3Adapter(std::move(made));
    vst3Adapter->initialize(nullptr);
    vst3::IPlugView* shown = vst3Adapter->createView("editor");
    vst3::IPlugView* other = vst3Adapter->createView("editor");
    ASSERT_EQ(shown->attached(host.Handle(), "HWND"), vst3::kResultTrue);
    RecordingRoot& vst3Root = *vst3Plugin.Root();
    Desktop().ActivateOtherApplication();
    EXPECT_EQ(other->onKeyDown(u'a', 0, 0), vst3::kResultFalse) << "a view that does not hold the editor";
    EXPECT_TRUE(vst3Root.received.empty());
    // The same key that the other view refused is used here, so it is holding the editor that
    // decides and not the key.
    EXPECT_EQ(shown->onKeyDown(u'a', 0, 0), vst3::kResultTrue);
    vst3Root.received.clear();
    shown->removed();
    EXPECT_EQ(shown->onKeyDown(u'a', 0, 0), vst3::kResultFalse) << "a removed view";
    EXPECT_EQ(shown->onKeyUp(0, 11, 0), vst3::kResultFalse);
    EXPECT_TRUE(vst3Root.received.empty());
    other->release();
    shown->release();
    vst3Adapter->terminate();
    vst3Adapter->release();
}

TEST(HostKeysTable, TranslatesTheListedKeysOnly) {
    // Pairs of VST key number and Windows virtual key. Two numbers can share a result, as 8 and 16
    // both give 34 and 4 and 19 both give 13, so the table cannot be read backwards.
    const std::pair<int32_t, uint32_t> table[] = {
        {1, 8},   {2, 9},   {4, 13},  {6, 27},  {7, 32},  {8, 34},  {9, 35},  {10, 36}, {11, 37}, {12, 38},
        {13, 39}, {14, 40}, {15, 33}, {16, 34}, {18, 42}, {19, 13}, {21, 45}, {22, 46}, {23, 47},
    };
    for (const auto& [vst, windows] : table)
        EXPECT_EQ(NVSTKeyToVirtualKey(vst), windows) << vst;
    // Gaps inside the table and numbers beyond both of its ends give 0, which stands for no key.
    // The values -1 and 1000 make sure that the number is checked before it is used to look
    // anything up.
    for (int32_t unlisted : {-1, 0, 3, 5, 17, 20, 24, 1000})
        EXPECT_EQ(NVSTKeyToVirtualKey(unlisted), 0u) << unlisted;
    // Digits turn into the signs above them on a US keyboard, while "x" comes back unchanged: this
    // function does not make capital letters.
    EXPECT_EQ(NShiftedCharacter(u'0'), u')');
    EXPECT_EQ(NShiftedCharacter(u'9'), u'(');
    EXPECT_EQ(NShiftedCharacter(u'x'), u'x');
}

} // namespace
