/*
 * Supplies one shared, stateless builder that creates a MIDI settings window over a given adapter,
 * shows it and passes its ownership to the caller.
 */
#include "editor/framework/NControllerEditorBuilder.h"

#include "editor/framework/NControllerEditor.h"
#include "gui/controls/NControl.h"
#include "plugin/adapter/NAdapterEditorBuilder.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"

#include <memory>

namespace {

class ControllerEditorBuilder final : public NAdapterEditorBuilder {
public:
    std::unique_ptr<NAdapterToolWindow> ShowControllerEditor(NAudioEffectPluginToAudioPluginAdapter& adapter,
                                                             NObject* editorControl, int32_t controller,
                                                             bool learn) override {
        auto* owner = dynamic_cast<NControl*>(editorControl);
        // A null `editorControl`, or one that is no NControl, falls back to the adapter's own
        // editor; `owner` stays null if that fails too.
        if (owner == nullptr)
            owner = dynamic_cast<NControl*>(adapter.GetEditor());
        auto window = std::make_unique<NControllerEditor>(adapter, controller, learn);
        // Above the editor, which it does not block, and closed with it.
        window->ShowAsToolWindow(owner);
        // The caller must keep the result, since dropping it destroys the window just shown.
        return window;
    }
};

} // namespace

NAdapterEditorBuilder& NGetControllerEditorBuilder() noexcept {
    // Constructed on the first call, once even with concurrent callers; the reference stays valid
    // until static destruction.
    static ControllerEditorBuilder builder;
    return builder;
}
