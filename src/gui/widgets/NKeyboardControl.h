#pragma once

#include "graphics/NAlphaMask.h"
#include "gui/controls/NControl.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"

#include <cstdint>

class NEdit;
class NLayoutBottom;
class NLayoutHorizontal;
class NLayoutTop;
namespace NCharFilter {
class Interface;
}

/// One key of the on-screen keyboard: a button that knows what it sends, a character (letter keys carry
/// the capital) or, for Backspace, Delete, Tab and Enter, a virtual-key code.
class NKeyboardKey : public NButton {
public:
    enum class Sends : uint8_t { Character, VirtualKey };

    NKeyboardKey(NControl* parent, NString id, NContentRef content, Sends sends, uint32_t code);
    Sends GetSends() const noexcept { return sends_; }
    uint32_t GetCode() const noexcept { return code_; }

private:
    Sends sends_;
    uint32_t code_;
};

/// A keyboard drawn on screen, for typing into an edit with the mouse.
///
/// A click on a key hands its target edit the events the real keyboard would (a character; or a key down
/// and a key up for Backspace, Delete, Tab and Enter), straight to the edit's own handling, so that the
/// edit's filter, maximum length and read-only option decide what happens. Tab comes with Ctrl held, so
/// that it inserts a tab character instead of moving the focus.
///
/// The keyboard shows only the groups of keys that the edit's filter can use: the letter rows with the
/// caps-mode boxes and the space bar for letters (or hexadecimal letters), the number block for digits
/// (at least 150 pixels wide when it stands alone), the signs block for a filter that takes everything;
/// Backspace and Delete always, Tab and Enter for a multi-line edit. Keys whose character the filter
/// refuses are disabled.
///
/// Letter case, by the caps mode the user picks in the three exclusive boxes: "Auto Caps" (the start: a
/// capital at the start of the text and after '.', '!' or '?', whatever blanks, commas or line breaks lie
/// between; lower case after a letter or digit), "Caps Lock" (capitals) and "Disabled" (lower case). The
/// mode is not saved.
///
/// Layout: a top strip (the keyboard window puts its edit there), the key groups side by side, a bottom
/// strip (its Close button).
///
/// Posts nothing itself; the edit posts its own changes. GUI thread only. The target edit is not owned:
/// the keyboard forgets it when it is destroyed.
class NKeyboardControl : public NControl {
public:
    /// The caps modes, in the order of their boxes.
    enum class CapsMode : uint8_t { Auto, Lock, Off };

    /// A keyboard for what `filter` accepts (null: every character); `multiLine` adds Tab and Enter.
    NKeyboardControl(NControl* parent, NString id, const NCharFilter::Interface* filter, bool multiLine);
    ~NKeyboardControl() override;

    /// The edit that receives the keys, or null.
    NEdit* GetTargetEdit() const noexcept;
    void SetTargetEdit(NEdit* edit) noexcept;

    CapsMode GetCapsMode() const noexcept;
    /// Checks the mode's box, as a click on it would, without posting. Nothing without letter keys.
    void SetCapsMode(CapsMode mode);

    /// The strip above the keys.
    NLayoutTop& GetTopLayout() const noexcept { return *topLayout_; }
    /// The strip below the keys.
    NLayoutBottom& GetBottomLayout() const noexcept { return *bottomLayout_; }

    /// The key that types `character` (a capital for a letter), or null when the keyboard has none.
    NKeyboardKey* FindCharacterKey(char16_t character) const;

    /// `character` as the keyboard would send it now: its case chosen by the caps mode and, with auto
    /// caps, by the target edit's text before the insertion point. Only A-Z change.
    char16_t ChooseCase(char16_t character) const;

    /// Click handler of the character keys and the space bar: the character event to the target edit.
    void OnCharacterKey(NOnClickParams& params);
    /// Click handler of Backspace, Delete, Tab and Enter: a key down and a key up to the target edit.
    void OnSpecialKey(NOnClickParams& params);

    /// As a window of its own it keeps the size of its keys: not resizable.
    uint8_t GetPlasticDirections() override;

private:
    NControl& AddGroup(NString id, int32_t ratioX);
    void AddSpacer();
    void AddLetterKeys(const NCharFilter::Interface* filter);
    void AddCapsBox(NControl& parent, NString id, const char* caption, char* bound);
    void AddKeyRow(NControl& parent, const char* characters, const NCharFilter::Interface* filter,
                   int32_t borderLeft, int32_t borderRight);
    void AddSpecialKeys(bool multiLine);
    NKeyboardKey& AddSpecialKey(NControl& parent, NString id, NContentRef content, uint32_t code);
    /// Hands `event` to the target edit, with the modifiers and the pointer of now; false without one.
    bool SendToTarget(NSystemEvent event);

    // The caps mode, as the boxes bound to it hold it: Auto is `autoCaps_`, Lock `capsLock_`, Off neither.
    char autoCaps_ = 1;
    char capsLock_ = 0;
    NCheckBoxGroup capsGroup_;
    NAlphaMask enterImage_;
    NAlphaMask backspaceImage_;
    NLayoutTop* topLayout_ = nullptr;
    NLayoutBottom* bottomLayout_ = nullptr;
    /// The key groups, side by side.
    NLayoutHorizontal* keyLayout_ = nullptr;
    /// The keys that show the images above; they go before the images do.
    NKeyboardKey* enterKey_ = nullptr;
    NKeyboardKey* backspaceKey_ = nullptr;
    NControlWatch target_;
};
