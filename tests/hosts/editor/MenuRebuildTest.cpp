// Menu choices that change the shell's editor around the equalizer, made with the user's clicks in an
// editor that lives in a host's window: the editor modes of the main menu and the channel mode of the
// caption button's menu. After each the editor shows the new contents at their size, tells the host that
// size, paints and takes the next click.
#include "data/module/NLibraryEntry.h"
#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/framework/NEditorFrame.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/system/NGUIThreadCall.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NMenu.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/shell/NChannelModeCaptionButton.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/shell/NShellEditorHeader.h"
#include "hosts/shell/NShellMainMenu.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"
#include "support/NGuiFixture.h"
#include "support/NTestHostWindow.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace {

using nt::vst2::EffectOpcode;
using Command = NShellMenuCommand;

/// The host's answers: every size asked of it is granted and kept.
struct Host {
    static inline std::vector<NEditorSize> sizes;

    static intptr_t Callback(nt::vst2::Effect*, int32_t opcode, int32_t index, intptr_t value, void*, float) {
        if (opcode != static_cast<int32_t>(nt::vst2::HostOpcode::SizeWindow))
            return 0;
        sizes.push_back(NEditorSize{index, static_cast<int32_t>(value)});
        return 1;
    }
};

class MenuRebuild : public NGuiFixture {
protected:
    MenuRebuild() {
        NEnsureModuleInitialized();
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        NSetAdapterFrameBuilder(&NGetEditorFrameBuilder());
        NSetEqualizerEditorBuilder(&NGetEqualizerEditorBuilderOfEditor());
        Host::sizes.clear();
        auto made = std::make_unique<NNimbrelAudioEffectPlugin>();
        made->Initialize("NTessella", "Nimbrel", &NPlotShaperAudioEffectPluginInterface, {550, 400});
        made->SetSampleRate(48000.0);
        made->SetMaxBlockSize(512);
        made->InitProcessing();
        // The mode is stored for every instance: each case starts from the knobs.
        made->SetEditorMode(NEditorMode::Knobs);
        made->SetCurrentEditorMode(NEditorMode::Knobs);
        shell = made.get();
        adapter = new NAudioPluginVSTAdapter(&Host::Callback, std::move(made));
        EXPECT_EQ(Dispatch(EffectOpcode::EditorOpen, host.Handle()), 1);
        Pump();
    }
    ~MenuRebuild() override {
        Dispatch(EffectOpcode::EditorClose);
        Dispatch(EffectOpcode::Close);
        NSetEqualizerEditorBuilder(nullptr);
        NSetAdapterFrameBuilder(nullptr);
        NSetAudioPluginEditorLink(nullptr);
        NDestroyModuleInstance();
    }

    intptr_t Dispatch(EffectOpcode opcode, void* pointer = nullptr) {
        return adapter->Dispatch(static_cast<int32_t>(opcode), 0, 0, pointer, 0.0f);
    }
    NPluginEditorWindow& Root() const { return *dynamic_cast<NPluginEditorWindow*>(shell->GetEditor()); }

    /// The header's caption buttons, as the caption panel shows them.
    NCaptionButton& SettingsButton() const { return *shell->GetEditorHeader()->GetSettingsButton(); }
    NCaptionButton& ChannelModeButton() const { return *shell->GetEditorHeader()->GetChannelModeButton(); }

    /// The user clicks the caption button `button` and, in the menu it opens, the item of `itemId`.
    void Choose(NCaptionButton& button, int32_t itemId) {
        bool chosen = false;
        // The caption panel's button posts its click, and the panel hands it on to the record.
        button.clickEvent.Post(&gEventProcessor, NOnItemParams<NCaptionButton*>{nullptr, &Root(), &button});
        // Delivered after the click, so inside the loop of the menu it opened.
        NPostToGUIThread([this, itemId, &chosen] { ChooseInMenu(itemId, chosen); });
        Pump();
        EXPECT_TRUE(chosen) << Utf8(button.GetID()) << " " << itemId;
    }
    /// In the next modal step: clicks the item of `itemId` of the menu in front.
    void ChooseInMenu(int32_t itemId, bool& chosen) {
        Desktop().Post([this, itemId, &chosen] {
            auto* menu = dynamic_cast<NMenu*>(Desktop().GetForegroundControl());
            ASSERT_NE(menu, nullptr) << "no menu in front";
            // A window that has just opened takes no click for a moment.
            Desktop().AdvanceClock(200);
            Pump();
            for (int32_t i = 0; i < menu->GetItemCount(); ++i)
                if (menu->GetItem(i)->id == itemId) {
                    const NRect row = menu->GetItemRectangle(i);
                    ClickAt(*menu, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
                    chosen = true;
                    return;
                }
            ADD_FAILURE() << "no item " << itemId;
        });
    }
    void ChooseMode(NEditorMode mode) {
        Choose(SettingsButton(), static_cast<int32_t>(Command::Sliders) + static_cast<int32_t>(mode));
    }

    /// The size at which the editor opens for the first time in the current mode: closed, deleted and
    /// opened anew.
    NEditorSize FreshSize() {
        Dispatch(EffectOpcode::EditorClose);
        shell->DestroyEditor();
        EXPECT_EQ(Dispatch(EffectOpcode::EditorOpen, host.Handle()), 1);
        Pump();
        return Root().GetSize();
    }
    /// The host was told the editor's size last.
    void ExpectHostToldTheSize(const char* when) {
        ASSERT_FALSE(Host::sizes.empty()) << when;
        EXPECT_EQ(Host::sizes.back(), Root().GetSize()) << when;
    }
    /// The editor paints its contents: the picture of its window is not one flat colour.
    void ExpectPainted(const char* when) {
        Root().InvalidateAll();
        Pump();
        const NBitmap& image = Desktop().GetWindowImage(Root());
        ASSERT_TRUE(image.HasPixels()) << when;
        const NColor first = image.PixelAt(0, 0);
        bool varied = false;
        for (int32_t y = 0; y < image.Height() && !varied; y += 7)
            for (int32_t x = 0; x < image.Width() && !varied; x += 7)
                varied = !(image.PixelAt(x, y) == first);
        EXPECT_TRUE(varied) << when;
    }

    NTestHostWindow host{Desktop()};
    NNimbrelAudioEffectPlugin* shell = nullptr;
    NAudioPluginVSTAdapter* adapter = nullptr;
};

TEST_F(MenuRebuild, EachEditorModeChosenInTheMainMenuOpensAtTheSizeOfANewEditorInThatMode) {
    const NEditorMode modes[] = {NEditorMode::Sliders, NEditorMode::Buttons, NEditorMode::Knobs};
    // One switch after the other in the same editor.
    std::vector<NEditorSize> rebuilt;
    for (const NEditorMode mode : modes) {
        const int m = static_cast<int>(mode);
        const NControlWatch before = shell->GetEditorHeader()->GetBar()->Watch();
        ChooseMode(mode);
        EXPECT_EQ(shell->GetCurrentEditorMode(), mode) << m;
        EXPECT_FALSE(before.IsAlive()) << "rebuilt, mode " << m;
        rebuilt.push_back(Root().GetSize());
        ExpectHostToldTheSize("after a mode switch");
        ExpectPainted("after a mode switch");
    }
    for (size_t i = 0; i < std::size(modes); ++i) {
        shell->SetEditorMode(modes[i]);
        shell->SetCurrentEditorMode(modes[i]);
        EXPECT_EQ(rebuilt[i], FreshSize()) << static_cast<int>(modes[i]);
    }
}

TEST_F(MenuRebuild, MidSideChosenInTheChannelMenuLeavesAnEditorThatPaintsAndTakesInput) {
    Choose(ChannelModeButton(), static_cast<int32_t>(NChannelMode::MidSide));
    EXPECT_EQ(shell->GetChannelMode(), NChannelMode::MidSide);
    ExpectPainted("after the channel mode");
    // The next click reaches the editor: the main menu opens and its mode item applies.
    ChooseMode(NEditorMode::Sliders);
    EXPECT_EQ(shell->GetCurrentEditorMode(), NEditorMode::Sliders);
    ExpectHostToldTheSize("after the channel mode and a mode switch");
    ExpectPainted("after the channel mode and a mode switch");
}

} // namespace
