#pragma once

#include <cstdint>

class NParameterPanelRequests;

/// What the lower layers need of the main parameter panel that shows an effect's declarations. The
/// editor's panel implements it; the effect adapter keeps the panel in a field while the editor exists
/// (null otherwise), and the wrappers and the automation update thread's GUI half refer to that field.
/// GUI thread only.
class NParameterPanel {
public:
    /// Brings the control of declaration `declarationIndex` up to date with its value.
    virtual void RefreshParameterControl(int32_t declarationIndex) = 0;
    /// Repaints the whole panel (a group switch shows or hides controls).
    virtual void RepaintPanel() = 0;
    /// Applies the requests 2 and 3 that `requests` holds and clears them: a load restores the enabled
    /// states of the controls and groups; a change of one declaration refreshes its control and tells the
    /// host of the new value as automation; a change of all (−1) refreshes every control and sends
    /// nothing.
    virtual void ApplyRequests(NParameterPanelRequests& requests) = 0;

protected:
    NParameterPanel() = default;
    NParameterPanel(const NParameterPanel&) = default;
    NParameterPanel& operator=(const NParameterPanel&) = default;
    ~NParameterPanel() = default;
};
