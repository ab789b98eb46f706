#pragma once

#include <cstdint>

/// What the parameter wrappers need of the main parameter panel that shows an effect's declarations.
/// The window layer's panel implements it; the effect adapter keeps the panel in a field while the editor
/// exists (null otherwise), and the wrappers refer to that field. GUI thread only.
class NParameterPanel {
public:
    /// Brings the control of declaration `declarationIndex` up to date with its value.
    virtual void RefreshParameterControl(int32_t declarationIndex) = 0;
    /// Repaints the whole panel (a group switch shows or hides controls).
    virtual void RepaintPanel() = 0;

protected:
    NParameterPanel() = default;
    NParameterPanel(const NParameterPanel&) = default;
    NParameterPanel& operator=(const NParameterPanel&) = default;
    ~NParameterPanel() = default;
};
