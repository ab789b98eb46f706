#pragma once

#include "graphics/NColor.h"
#include "gui/widgets/NColorButton.h"
#include "gui/widgets/NColorEditorValues.h"
#include "gui/widgets/NStatic.h"
#include "presets/NPresetManagerT.h"
#include "values/NValueOrReference.h"

#include <algorithm>
#include <array>
#include <cstdint>

class NCaptionButton;
class NCheckBox;
class NCheckBoxGroup;
class NColorEditorField;
class NEdit;
class NTracker;
class NObject;
struct NOnClickParams;
template <class T> struct NOnItemParams;

/// A panel that edits one colour (red, green, blue and alpha, a byte each) in five ways, all kept in step:
/// a palette of 16 fixed colours (click one); a field of hue, saturation and value with its strip (press
/// or drag; three boxes choose which component the strip controls); sliders for red, green, blue and
/// alpha; sliders for hue, saturation and value; and a text field of eight hexadecimal digits RRGGBBAA
/// (six digits mean opaque), applied with Return. What the children leave free shows the colour. The
/// caption's "copy" and "paste" buttons move the colour through the clipboard (`NColorClipboard.h`); a
/// pasted block that is not a colour shows the error box and changes nothing.
///
/// The palette's buttons keep no window state, so the palette always shows the same 16 colours.
///
/// The colour is the editor's own or an outside colour it is bound to (`SetColor` with
/// `NValueOrReference::Bind`), which must outlive the editor or the next binding; `GetColor` reads the
/// sliders' numbers, which every change brings up to date. The colour's presets live in the library
/// "ncolor" under the attribute "value" (RRGGBBAA), shown by their colours; the caption's preset bar
/// ("Random", "Presets" and its arrows, after "copy" and "paste") reaches them.
///
/// Events: every change the user makes (palette, field, sliders, text, paste, a loaded preset) posts the
/// change event once (sender: the editor); the mode boxes post nothing; setters and state loading post
/// nothing. State: "color"; it is applied on loading only when sub-control state is kept
/// ("savesubcontrolstate", off after construction), and then the mode follows the restored boxes. GUI
/// description: the common attributes, then "color" (RRGGBBAA, or RRGGBB opaque) as `SetColor`. GUI
/// thread only; every operation takes the window lock.
class NColorEditor : public NPanel {
public:
    /// The 16 colours of the palette, opaque, in the grid's order (two rows of eight).
    static const std::array<NColor, 16> kPalette;
    /// The trackers' order: red, green, blue, alpha, hue, saturation, value.
    static constexpr int32_t kSliderCount = 7;
    /// The XML attribute of a colour preset.
    static constexpr const char* kPresetAttribute = "value";

    /// Builds the children and applies `color` as `SetColor` with the field updated.
    NColorEditor(NControl* parent, NString id, const NValueOrReference<NColor>& color = {});
    ~NColorEditor() override;

    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    /// 32 x 32 converted by the style.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    /// Fills the client rectangle with the colour.
    void Paint(NDrawer& drawer) override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    /// Binds, copies or returns to the own colour, then shows the colour in use everywhere: the RGBA and
    /// HSV numbers (black keeps the hue and saturation, grey the hue), the sliders, the field when
    /// `updateField` is set, and the text. Posts nothing. (write)
    void SetColor(const NValueOrReference<NColor>& color, bool updateField = true);
    /// The colour of the four RGBA numbers. (read)
    NColor GetColor() const;

    /// Applies a preset's "value" (an empty one reads as opaque black); always true. For the preset
    /// manager.
    bool LoadPreset(NXMLItem& item, NObject* parent);
    /// Writes the colour as "value"; never asks for a name. True.
    bool StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName);
    NPresetManagerT<NColorEditor>& GetPresetManager() noexcept { return presets_; }

    /// The caption buttons' actions, for the style's caption panel and for tests.
    void Copy();
    void Paste();

    // The parts, for layouts, help and tests. An index outside its list is limited to the list's ends.
    NColorEditorField& GetField() const noexcept { return *field_; }
    NColorButton& GetPaletteButton(int32_t index) const noexcept { return *Part(palette_, index); }
    NTracker& GetSlider(int32_t index) const noexcept { return *Part(sliders_, index); }
    NCheckBox& GetModeBox(int32_t index) const noexcept { return *Part(modeBoxes_, index); }
    NEdit& GetHexEdit() const noexcept { return *hex_; }
    NColorEditorValues& GetValues() noexcept { return values_; }

private:
    template <class T, size_t N> static T* Part(const std::array<T*, N>& parts, int32_t index) noexcept {
        return parts[static_cast<size_t>(std::clamp(index, 0, static_cast<int32_t>(N) - 1))];
    }

    void BuildPalette();
    void BuildField();
    void BuildSliders();
    void AddCopyPasteButtons();
    NTracker& AddSlider(const char* name, NValue& value);

    void OnPaletteClick(NOnClickParams& params);
    void OnRgbaChanged(NOnNotifyParams& params);
    void OnHsvChanged(NOnNotifyParams& params);
    void OnFieldChanged(NOnNotifyParams& params);
    void OnHexEntered(NOnNotifyParams& params);
    void OnModeChanged(NOnNotifyParams& params);
    void OnCopy(NOnItemParams<NCaptionButton*>& params);
    void OnPaste(NOnItemParams<NCaptionButton*>& params);
    void OnPresetLoaded(NOnNotifyParams& params);
    /// The field's mode from the box that is on; with none on, the box of the field's mode is turned on.
    /// Rebuilds the field's pictures.
    void ApplyModeOfBoxes();

    NColorEditorValues values_;
    NBoundValue<NColor> color_;
    NColorEditorField* field_ = nullptr;
    std::unique_ptr<NCheckBoxGroup> modeGroup_;
    std::array<NCheckBox*, 3> modeBoxes_{};
    std::array<NTracker*, kSliderCount> sliders_{};
    std::array<NColorButton*, 16> palette_{};
    NEdit* hex_ = nullptr;
    NPresetManagerT<NColorEditor> presets_;
};

/// A colour button whose click opens the colour editor in a modal window "Select a color" with OK and
/// Cancel. Every change in the editor previews on the button at once (and posts the button's change
/// event); OK keeps the editor's colour, Cancel or closing the window restores the colour the button had.
/// Either way the button posts its change event once more when the window has closed.
///
/// The button may be destroyed while the window is open (a host closing its editor): the window is
/// destroyed in any case, and only a living button is touched after it.
class NColorSelectButton : public NColorButton {
public:
    NColorSelectButton(NControl* parent, NString id, const NValueOrReference<NColor>& color = {});
    ~NColorSelectButton() override;

    /// The button's own click, then the modal colour window.
    void Click(int32_t x, int32_t y) override;

    /// The open colour window's editor, or null.
    NColorEditor* GetOpenEditor() const noexcept;

private:
    /// The live preview.
    void OnEditorChanged(NOnNotifyParams& params);

    NControlWatch editor_;
};
