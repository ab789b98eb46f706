#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/NRect.h"
#include "gui/controls/NControl.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class NButton;

/// "ABCD morphing": blends preset slots A to D on a square pad, A top left, B top right, C bottom left and
/// D bottom right. The user drags the round handle (or clicks the pad to move it there); every move sets
/// each parameter to the bilinear blend of its four values, at once and audibly, and reports the changed
/// ones to the host. A drawn curve blends as one whole (`AutomationAdapter::TakeMorphSource`): at a
/// corner it is that slot's curve, point for point, and between corners the weighted mean of the four
/// curves at every frequency, whatever their point counts; its parameters, which show only its first
/// points, are reported where their values change. A move that changes nothing updates and reports nothing.
///
/// The four slots are read when the window is built, through a scratch instance of the same effect, so
/// that opening the window changes nothing the audio thread plays. The scratch only reads settings: it
/// reads no preset library and no default settings, starts no thread and sets up no analysis. Made as any
/// instance is, it still unpacks the module's factory presets and reads the surround choice and the editor
/// mode from the configuration files, once, when the window is built; it stays for the window's life, so
/// that a load made while the window is open costs only reading the four slots again. The table holds every
/// parameter, the supplementary ones that hosts do not see included. A move sets the values under the plug-in
/// lock as host automation does, with one update of the effect, and never takes the processing lock; the
/// editor's controls and the effect's own displays (the gain axis) follow each move, and only parameters that
/// hosts know are reported to them.
///
/// A load that replaces the live settings while the window is open (a state from the host, a program
/// change, a paste) wins over the morph: the next move starts from the loaded settings and slots, which
/// a cancel then restores; a cancel with no move since the load leaves the loaded settings alone. A slot
/// switch keeps in the slot it leaves that slot's own settings, never the morph. Moves, cancels and
/// switches take the slot lock for their check of the load count and their change of the settings, so
/// that none comes between another's check and change.
///
/// Close ends the window with `kModalAccepted` (the morph is kept); Escape and the close box end it
/// cancelled. The handle starts in the corner of the current slot (the centre for E to H). The state file
/// keeps only the placement.
///
/// Modal, on the stack of `OnPresetMorph`. GUI thread only.
class NNimbrelAudioEffectPlugin::ABCDEditor : public NWindow {
public:
    /// The four normalised values (0 ... 1) of one parameter in slots A, B, C and D.
    using Corners = std::array<double, 4>;
    /// Changes smaller than this are no move of a parameter.
    static constexpr double kChangeThreshold = 0.00001;
    /// The pad's inset and the handle's radius, in pixels at size 1.0; the handle's square is twice as wide.
    static constexpr int32_t kPadInset = 8;

    /// Builds the window over `owner` and reads slots A to D (see the class comment).
    ABCDEditor(NControl* owner, NNimbrelAudioEffectPlugin& shell);
    ~ABCDEditor() override;

    /// ((1 - y)·A + y·C)·(1 - x) + x·((1 - y)·B + y·D).
    static double Blend(const Corners& values, double x, double y) noexcept;
    /// The shares of A, B, C and D in that blend.
    static Corners Weights(double x, double y) noexcept;

    // Geometry, for a pad control whose rectangle is `control` (right and bottom exclusive) and an inset of
    // `inset` pixels (`kPadInset` at the style's size). The handle's centre runs over the pad's pixels, from
    // its first to its last, so that the handle (a circle of radius `inset`) stays on the control at every
    // corner.

    /// The handle's square, `2 * inset` wide around its centre, for the position (x, y).
    static NRect HandleRect(const NRect& control, double x, double y, int32_t inset = kPadInset) noexcept;
    /// `control` inset by `inset`.
    static NRect PadRect(const NRect& control, int32_t inset = kPadInset) noexcept;
    /// The handle's position when the pointer is at (px, py) of `control` and the handle's centre is
    /// `offset` pixels from the pointer: each coordinate within 0 ... 1.
    static std::array<double, 2> PositionAt(const NRect& control, int32_t px, int32_t py, int32_t offsetX,
                                            int32_t offsetY, int32_t inset = kPadInset) noexcept;
    /// The handle centre for the position (x, y), the nearest pixel.
    static NPoint HandleCentre(const NRect& control, double x, double y, int32_t inset = kPadInset) noexcept;

    double GetX() const noexcept { return x_; }
    double GetY() const noexcept { return y_; }
    /// Moves the handle (each coordinate clamped to 0 ... 1) and applies the blend.
    void MoveHandle(double x, double y);
    /// Sets every parameter whose blend differs from its value by more than `kChangeThreshold`, and every
    /// curve that differs from its blend, under the plug-in lock; when anything changed, updates the effect
    /// once, then refreshes the controls of those parameters and reports the ones hosts know to the host.
    /// After a load made meanwhile, first takes the loaded settings as the ones to restore and reads the
    /// slots again.
    void ApplyMorph();
    /// Loads the settings from before the window opened (or from the last load made meanwhile, see the
    /// class comment) and sends every parameter to the host; nothing when a load came in after the last
    /// move.
    void RestoreSettings();
    /// The value table: one entry per parameter (`GetTotalParameterCount`).
    const std::vector<Corners>& GetValueTable() const noexcept { return values_; }
    /// The pad.
    NControl& GetPad() const noexcept;
    NButton& GetCloseButton() const noexcept { return *close_; }

private:
    class Pad;
    /// An adapter whose values blend as one object, and that object in slots A to D.
    struct WholeBlend {
        int32_t firstIndex = 0;
        int32_t count = 0;
        /// The identifier of its first parameter.
        NString id;
        std::array<std::unique_ptr<AutomationAdapter::MorphSource>, 4> sources;
    };
    struct Change {
        int32_t index;
        double value;
        bool known; // by the host
    };
    enum class SetResult { Unchanged, Changed, LoadCameIn };
    /// How often a move prepares its blend again when loads come in meanwhile.
    static constexpr int32_t kSetAttempts = 3;
    /// The live settings become the ones to restore (and the current slot's own, should a switch leave it
    /// while the window is open), and the slots are read into the table.
    void TakeLiveSettings();
    /// Sets the blend at the handle's position, unless a load came in since the settings were taken;
    /// collects the changed parameters and their adapters.
    SetResult SetBlend(std::vector<Change>& changed, std::vector<AutomationAdapter*>& touched);
    void ReadSlots();
    /// The live adapter of `blend`, while it still covers the same parameters; else null.
    AutomationAdapter* FindLiveAdapter(const WholeBlend& blend) const;
    void OnClose(NOnClickParams& params);

    NNimbrelAudioEffectPlugin& shell_;
    std::weak_ptr<const void> shellLife_;
    double x_ = 0.5;
    double y_ = 0.5;
    std::vector<Corners> values_;
    /// The adapters whose values blend as one object (a curve), with that object in slots A to D; their
    /// parameters are not blended one by one.
    std::vector<WholeBlend> wholes_;
    /// The instance that reads the slots; null when the shell has no effect to make one of.
    std::unique_ptr<NNimbrelAudioEffectPlugin> scratch_;
    NXMLItem savedSettings_;
    /// The shell's load count when the saved settings were taken.
    uint32_t loadsSeen_ = 0;
    Pad* pad_ = nullptr;
    NButton* close_ = nullptr;
};
