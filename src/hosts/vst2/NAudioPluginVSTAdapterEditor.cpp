// The editor requests of a VST 2.4 host and the editor's size requests to it.

#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "plugin/audio/NAudioPlugin.h"

#include <algorithm>
#include <limits>

using namespace nt::vst2;

namespace {

// Only the upper end is limited: a side of 40000 becomes 32767, where the bare cast would wrap it
// to -25536.
int16_t RectSide(int32_t side) noexcept {
    return static_cast<int16_t>(std::min<int32_t>(side, std::numeric_limits<int16_t>::max()));
}

} // namespace

bool NAudioPluginVSTAdapter::editorGetRect(EditorRect** rectangle) noexcept {
    if (rectangle == nullptr)
        return false;
    *rectangle = nullptr;
    // The host's pointer is already null here, so an exception while the editor is made or
    // measured leaves it null along with the false answer.
    return NCatchAllResult("NAudioPluginVSTAdapter::NEditor::getRect", false, [&] {
        const std::optional<NEditorSize> size = editor_.GetHostSize();
        if (!size)
            return false;
        // Height goes before width. With the origin at 0, 0 the last two values are both the far
        // edges and the size. The rectangle lives in a member because the host reads it after this
        // call returns.
        editorRect_ = EditorRect{0, 0, RectSide(size->height), RectSide(size->width)};
        *rectangle = &editorRect_;
        return true;
    });
}

bool NAudioPluginVSTAdapter::editorOpen(void* hostWindow) noexcept {
    return NCatchAllResult("NAudioPluginVSTAdapter::NEditor::open", false,
                           [&] { return editor_.Attach(hostWindow); });
}

void NAudioPluginVSTAdapter::editorClose() noexcept {
    NCatchAll("NAudioPluginVSTAdapter::NEditor::close", [&] { editor_.Detach(); });
}

void NAudioPluginVSTAdapter::editorIdle() noexcept {
    NCatchAll("NAudioPluginVSTAdapter::NEditor::idle", [&] {
        // Only the refresh depends on a live host window; posted events run on every idle call,
        // even while the editor is closed.
        if (editor_.IsInLiveHostWindow())
            plugin_->ProcessUpdate();
        // Work that the library's own threads posted reaches the GUI thread here in a VST 2.4 host.
        gEventProcessor.ProcessEvents();
    });
}

bool NAudioPluginVSTAdapter::editorKey(bool down, int32_t character, intptr_t vstKey) noexcept {
    return NCatchAllResult(
        down ? "NAudioPluginVSTAdapter::NEditor::onKeyDown" : "NAudioPluginVSTAdapter::NEditor::onKeyUp",
        false, [&] {
            // The whole UTF-16 unit goes on; other values are no character.
            const char16_t typed =
                character > 0 && character <= 0xFFFF ? static_cast<char16_t>(character) : 0;
            // The range is tested before narrowing: with a 64-bit `intptr_t`, 0x100000041 would
            // otherwise be cut to 0x41 and arrive as a different key.
            const int32_t key = vstKey >= 0 && vstKey <= 0xFFFF ? static_cast<int32_t>(vstKey) : 0;
            return editor_.ForwardKey(down, key, typed);
        });
}

bool NAudioPluginVSTAdapter::ChangeEditorSize(const NEditorSize& size) {
    return NCatchAllResult("NAudioPluginVSTAdapter::ChangeEditorSize", false, [this, &size] {
        NControl* editor = editor_.GetControl();
        // The null test must come first, as `*editor` is dereferenced below. A control alone is
        // not enough: it must sit in a live host window and the plug-in must count its editor as
        // open.
        if (editor == nullptr || !editor_.IsInLiveHostWindow() || !plugin_->IsEditorOpen())
            return false;
        if (host_.SizeWindow(size.width, size.height))
            return true;
        return NResizeHostWindows(*editor, size);
    });
}
