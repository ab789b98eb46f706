#pragma once

#include "editor/framework/NPluginParameters.h"

class NAudioEffectPluginToAudioPluginAdapter;

/// The effect adapter's main parameter panel ("MainPluginParameters"): a parameter panel over the adapter's
/// effect that tells the host of every value that changed through it or through the effect (request 3 with
/// an index) as automation of the declaration's parameter, and that sits in the adapter's
/// `MainParameterPanel()` while it exists. GUI thread only.
class NMainParameterPanel : public NPluginParameters {
public:
    /// Made in `parent` (not scrollable: the editor's other views grow with the window), attached to the
    /// adapter's effect and entered in `MainParameterPanel()`.
    NMainParameterPanel(NControl* parent, NAudioEffectPluginToAudioPluginAdapter& adapter);
    /// Leaves `MainParameterPanel()` empty before its controls go.
    ~NMainParameterPanel() override;

    /// Sends the automation of the declaration's parameter, when the declaration has one.
    void OnParameterValueChanged(int32_t declarationIndex) override;

private:
    NAudioEffectPluginToAudioPluginAdapter& adapter_;
};

/// The entry point of the editor frame: builds the adapter's main parameter panel into `container` (its
/// linked control, which fills it) and answers it; the container owns it. Call it on the GUI thread with the
/// adapter's editor built; the panel leaves the adapter's pointer when the container deletes it.
NMainParameterPanel& NBuildMainParameterPanel(NAudioEffectPluginToAudioPluginAdapter& adapter,
                                              NControl& container);
