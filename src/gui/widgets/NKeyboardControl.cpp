/*
 * Builds an on-screen keyboard from the key groups an edit's filter can use and turns clicks into
 * keyboard events for that edit. The constructor adds the groups from left to right, and each key
 * carries its own code and kind, so two click handlers serve them all. A character click passes
 * through ChooseCase, which reads the caps state the check boxes are bound to and, for auto caps,
 * the edit's text; a special key becomes a key down and a key up. Both end in SendToTarget, which
 * does nothing once the watched edit is gone.
 */
#include "gui/widgets/NKeyboardControl.h"

#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowSystem.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKeyMasks.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>

namespace {

using namespace NCharFilter;

/// What a keyboard without a filter offers: every group.
constexpr uint8_t kEveryGroup = kLetters | kDigits | kSigns | kOthers;
/// The signs block needs digits, the signs of numbers and all other characters.
constexpr uint8_t kSignsBlockGroups = kDigits | kSigns | kOthers;

constexpr int32_t kGrows = 100;
constexpr int32_t kKeepsSize = 0;
/// The shares of free width the letters and the number block take; the other groups keep their size.
constexpr int32_t kLettersShare = 10;
constexpr int32_t kNumbersShare = 3;
constexpr NSize kSpacerSize{8, 8};
/// The number block standing alone is at least this wide, so that its keys stay easy to hit.
constexpr int32_t kLoneNumbersWidth = 150;

// kSpace is sent as a character, the other two as virtual keys. The ranges overlap: 46 is Delete
// here, but as a character it is '.'.
enum KeyCode : uint32_t { kBackspace = 8, kSpace = 32, kDelete = 46 };

constexpr bool IsCapital(char16_t character) noexcept {
    return character >= u'A' && character <= u'Z';
}

// Shifts by 32, so 'A' (65) becomes 'a' (97); anything outside A-Z comes back unchanged.
constexpr char16_t ToLower(char16_t character) noexcept {
    return IsCapital(character) ? static_cast<char16_t>(character + (u'a' - u'A')) : character;
}

// ASCII only; StartsSentence looks past any other character that does not end a sentence.
constexpr bool IsLetterOrDigit(char16_t character) noexcept {
    return (character >= u'a' && character <= u'z') || IsCapital(character) ||
           (character >= u'0' && character <= u'9');
}

constexpr bool EndsSentence(char16_t character) noexcept {
    return character == u'.' || character == u'!' || character == u'?';
}

/// Whether a capital belongs after `text` up to `before` (exclusive): at the start of the text and of a
/// sentence, looking back past blanks, commas, line breaks and every other sign.
bool StartsSentence(const NString& text, int32_t before) {
    // With "Hi. " and before 4, the scan passes the blank and meets '.', so a capital belongs
    // there; with "Hi, " it passes the blank and the comma, meets 'i' and answers false. The
    // minimum keeps a position beyond the text from reading outside it.
    for (int32_t i = std::min(before, text.GetLength()) - 1; i >= 0; --i) {
        if (IsLetterOrDigit(text[i]))
            return false;
        if (EndsSentence(text[i]))
            return true;
    }
    return true;
}

} // namespace

NKeyboardKey::NKeyboardKey(NControl* parent, NString id, NContentRef content, Sends sends, uint32_t code)
    : NButton(parent, std::move(id), std::move(content)), sends_(sends), code_(code) {
    EditState().tabStop = false;
}

NKeyboardControl::NKeyboardControl(NControl* parent, NString id, const NCharFilter::Interface* filter,
                                   bool multiLine)
    : NControl(parent, std::move(id)) {
    SetControlType(NControlType::Empty);
    EditState().helpGroup = true;
    topLayout_ = &MakeLayout<NLayoutTop>();
    bottomLayout_ = &MakeLayout<NLayoutBottom>();
    keyLayout_ = &MakeLayout<NLayoutHorizontal>();
    // The Backspace and Enter keys hold pointers to these two masks, so they are filled before
    // AddSpecialKeys hands out their addresses.
    NLoadBuiltInMask(enterImage_, kNKeyboardEnterMask);
    NLoadBuiltInMask(backspaceImage_, kNKeyboardBackspaceMask);

    const uint8_t groups = filter != nullptr ? filter->GetKeyGroups() : kEveryGroup;
    // Hexadecimal letters bring the full letter rows too; AddKeyRow then disables the keys the
    // filter refuses.
    const bool letters = (groups & (kLetters | kHexLetters)) != 0;
    if (letters) {
        AddLetterKeys(filter);
        AddSpacer();
    }
    if ((groups & kDigits) != 0) {
        NControl& numbers = AddGroup("Numbers", kNumbersShare);
        for (const char* row : {"789", "456", "123", ".0-"})
            AddKeyRow(numbers, row, filter, 0, 0);
        if (!letters)
            numbers.SetMinimalClientSize(kLoneNumbersWidth, 0);
    }
    AddSpacer();
    AddSpecialKeys(multiLine);
    // All three groups are required, not just one: a filter for digits and signs gets the number
    // block but no signs block.
    if ((groups & kSignsBlockGroups) == kSignsBlockGroups) {
        AddSpacer();
        NControl& signs = AddGroup("SpecChar", kKeepsSize);
        for (const char* row : {"+-/*=", ".,!?:", "`@#$%", "<>()~"})
            AddKeyRow(signs, row, filter, 0, 0);
    }
}

// The masks are members of this class, and C++ destroys those before the base class destructor
// runs. Whatever still points to them has to go in this body.
NKeyboardControl::~NKeyboardControl() {
    // Closing tells the close handlers while the keyboard is whole.
    if (IsWindow() && GetState().hasSystemWindow && IsWindowVisible())
        HideWithOwnedWindows();
    // These keys show the images, which go with this part of the keyboard.
    delete enterKey_;
    // Both pointers may be deleted unchecked: enterKey_ stays null in a single-line keyboard, and
    // deleting null does nothing.
    delete backspaceKey_;
}

// ---- Building.

NControl& NKeyboardControl::AddGroup(NString id, int32_t ratioX) {
    // The group gets its vertical layout here, and callers rely on it being GetLayouts()[0] when
    // they stack boxes, keys or the space bar in it.
    auto& group = AddChild<NContainer>(std::move(id));
    group.SetLayoutRatio(ratioX, kGrows);
    group.MakeLayout<NLayoutVertical>();
    keyLayout_->AddControl(group);
    return group;
}

void NKeyboardControl::AddSpacer() {
    keyLayout_->AddControl(AddChild<NSpacer>("spacer", kSpacerSize));
}

void NKeyboardControl::AddLetterKeys(const NCharFilter::Interface* filter) {
    NControl& caps = AddGroup("SpecKeys1", kKeepsSize);
    caps.GetLayouts()[0]->AddControl(caps.AddChild<NContainer>("Filler"));
    // The three boxes have to be added in the order of CapsMode, since SetCapsMode uses the mode
    // as an index into the group. The third has no variable of its own: Off is simply the other
    // two being 0.
    AddCapsBox(caps, "AutoCapsLock", " Auto Caps ", &autoCaps_);
    AddCapsBox(caps, "CapsLock", " Caps Lock ", &capsLock_);
    AddCapsBox(caps, "NoCapsLock", " Disabled ", nullptr);

    NControl& letters = AddGroup("Letters", kLettersShare);
    AddKeyRow(letters, "QWERTYUIOP", filter, 0, 0);
    // The growing borders stagger the rows as on a real keyboard.
    AddKeyRow(letters, "ASDFGHJKL", filter, 10, 10);
    AddKeyRow(letters, "ZXCVBNM", filter, 20, 30);
    auto& spaceRow = letters.AddChild<NContainer>("SpacebarContainer");
    spaceRow.MakeLayout<NLayoutOccupyBorder>(30, 0, 40, 0);
    auto& space = spaceRow.AddChild<NKeyboardKey>("Spacebar", NMakeTextContent(NString()),
                                                  NKeyboardKey::Sends::Character, kSpace);
    space.clickEvent.AddHandler(this, &NKeyboardControl::OnCharacterKey);
    // The space bar is made outside AddKeyRow, so it needs its own filter check.
    if (filter != nullptr && !filter->Accept(u' '))
        space.SetEnabled(false);
    spaceRow.SetLinkedControl(&space);
    letters.GetLayouts()[0]->AddControl(spaceRow);
}

void NKeyboardControl::AddCapsBox(NControl& parent, NString id, const char* caption, char* bound) {
    // A bound box reads and writes the caps variable directly, so a click changes the mode without
    // a handler. As autoCaps_ starts at 1, the first box starts out checked.
    const NValueOrReference<char> state =
        bound != nullptr ? NValueOrReference<char>::Bind(*bound) : NValueOrReference<char>(0);
    auto& box = parent.AddChild<NCheckBox>(std::move(id), NMakeTextContent(NTranslate(caption)), state);
    box.EditState().tabStop = false;
    box.SetLayoutRatio(kGrows, kKeepsSize);
    capsGroup_.Add(box);
    parent.GetLayouts()[0]->AddControl(box);
}

// Adds one key for each character of the string, which also serves as the row's id. The borders
// are the empty space left and right of the keys.
void NKeyboardControl::AddKeyRow(NControl& parent, const char* characters,
                                 const NCharFilter::Interface* filter, int32_t borderLeft,
                                 int32_t borderRight) {
    auto& row = parent.AddChild<NContainer>(NString::FromNarrow(characters));
    row.MakeLayout<NLayoutOccupyBorder>(borderLeft, 0, borderRight, 0);
    auto& keys = row.MakeLayout<NLayoutHorizontal>();
    for (const char* at = characters; *at != 0; ++at) {
        const char16_t character = NCodeUnit(*at);
        // The terminating zero makes this a string of one character, used as both the key's id and
        // its caption.
        const char16_t single[] = {character, 0};
        const NString text(single);
        auto& key = row.AddChild<NKeyboardKey>(text, NMakeTextContent(text), NKeyboardKey::Sends::Character,
                                               character);
        key.SetFont(NStdFont::Large1);
        key.clickEvent.AddHandler(this, &NKeyboardControl::OnCharacterKey);
        // A refused key is disabled rather than left out, so the rows keep their shape whatever
        // the filter.
        if (filter != nullptr && !filter->Accept(character))
            key.SetEnabled(false);
        keys.AddControl(key);
    }
    // The row goes into the layout the parent made last; for a group from AddGroup that is its
    // vertical one.
    const NList<NLayout*>& layouts = parent.GetLayouts();
    layouts[layouts.GetCount() - 1]->AddControl(row);
}

void NKeyboardControl::AddSpecialKeys(bool multiLine) {
    NControl& special = AddGroup("SpecKeys2", kKeepsSize);
    backspaceKey_ = &AddSpecialKey(special, "BackSpace",
                                   NMakeTextMaskContent(NTranslate("Backspace"), &backspaceImage_,
                                                        NStdColor::Text, NContentLayout::ImageLeft),
                                   kBackspace);
    AddSpecialKey(special, "Delete", NMakeTextContent(NTranslate("Delete")), kDelete);
    // A single-line keyboard ends here, which leaves enterKey_ null.
    if (!multiLine)
        return;
    AddSpecialKey(special, "Tab", NMakeTextContent(NTranslate("Tab")), kKeyTab);
    enterKey_ = &AddSpecialKey(
        special, "Enter",
        NMakeTextMaskContent(NTranslate("Enter"), &enterImage_, NStdColor::Text, NContentLayout::ImageLeft),
        kKeyEnter);
}

// Keys made here are marked VirtualKey, so FindCharacterKey never returns them even where their
// code equals a character.
NKeyboardKey& NKeyboardControl::AddSpecialKey(NControl& parent, NString id, NContentRef content,
                                              uint32_t code) {
    auto& key = parent.AddChild<NKeyboardKey>(std::move(id), std::move(content),
                                              NKeyboardKey::Sends::VirtualKey, code);
    key.clickEvent.AddHandler(this, &NKeyboardControl::OnSpecialKey);
    parent.GetLayouts()[0]->AddControl(key);
    return key;
}

// ---- Target and caps mode.

NEdit* NKeyboardControl::GetTargetEdit() const noexcept {
    // Only edits are ever watched here.
    return static_cast<NEdit*>(target_.Get());
}

void NKeyboardControl::SetTargetEdit(NEdit* edit) noexcept {
    // An empty watch makes GetTargetEdit return null, and clicks then have no effect.
    target_ = edit != nullptr ? edit->Watch() : NControlWatch();
}

NKeyboardControl::CapsMode NKeyboardControl::GetCapsMode() const noexcept {
    // Auto is tested first, here as in ChooseCase, so the two agree on the mode.
    if (autoCaps_ != 0)
        return CapsMode::Auto;
    return capsLock_ != 0 ? CapsMode::Lock : CapsMode::Off;
}

// The mode is set through its box rather than by writing the variables, so that boxes and
// variables stay in step. Without letter keys the group is empty and the index check skips the
// call.
void NKeyboardControl::SetCapsMode(CapsMode mode) {
    const std::vector<NCheckBox*>& boxes = capsGroup_.GetBoxes();
    const auto index = static_cast<size_t>(mode);
    if (index < boxes.size())
        boxes[index]->SetCheck(NCheckBoxState::On);
}

// Walks the control tree with an explicit stack, holding the read lock throughout. On a full
// keyboard '.' and '-' each have two keys, in the number and the signs block; the first one met is
// returned, and both send the same character.
NKeyboardKey* NKeyboardControl::FindCharacterKey(char16_t character) const {
    NControlReadLock lock(*this);
    std::vector<const NControl*> pending{this};
    while (!pending.empty()) {
        const NControl* control = pending.back();
        pending.pop_back();
        for (NControl* child : control->GetChildren()) {
            auto* key = dynamic_cast<NKeyboardKey*>(child);
            // The kind has to be compared as well as the code: '.' and the Delete key both have
            // code 46.
            if (key != nullptr && key->GetSends() == NKeyboardKey::Sends::Character &&
                key->GetCode() == character)
                return key;
            pending.push_back(child);
        }
    }
    return nullptr;
}

char16_t NKeyboardControl::ChooseCase(char16_t character) const {
    if (!IsCapital(character))
        return character;
    if (autoCaps_ != 0) {
        NEdit* edit = GetTargetEdit();
        // Without an edit there is no text to judge by, so auto caps falls back to lower case.
        if (edit == nullptr)
            return ToLower(character);
        int32_t first = 0;
        int32_t last = 0;
        edit->GetSelection(first, last);
        // Typed text takes the place of a selection, so the text before its first character
        // decides, wherever the cursor is. With characters 4 to 8 selected, the scan starts at
        // character 3.
        const int32_t insertion = edit->HasSelection() ? first : edit->GetCursorPosition();
        return StartsSentence(edit->GetText(), insertion) ? character : ToLower(character);
    }
    return capsLock_ != 0 ? character : ToLower(character);
}

// ---- Keys.

bool NKeyboardControl::SendToTarget(NSystemEvent event) {
    NEdit* edit = GetTargetEdit();
    if (edit == nullptr)
        return false;
    // The modifiers held now are added to those the event brings, so the Ctrl that OnSpecialKey
    // sets for Tab survives.
    if (NWindowSystem* system = NControlWindowSystem())
        event.modifiers = static_cast<uint8_t>(event.modifiers | system->GetKeyModifiers());
    const NPoint pointer = GetCursorPosition();
    event.x = pointer.x;
    event.y = pointer.y;
    return edit->ProcessKeyboardEvent(event);
}

void NKeyboardControl::OnCharacterKey(NOnClickParams& params) {
    const auto* key = dynamic_cast<const NKeyboardKey*>(params.sender);
    if (key == nullptr)
        return;
    NSystemEvent event;
    event.type = NSystemEventType::Character;
    // Letter keys carry the capital, and the case is chosen at each click because the text before
    // the insertion point changes as the user types.
    event.character = ChooseCase(static_cast<char16_t>(key->GetCode()));
    SendToTarget(event);
}

void NKeyboardControl::OnSpecialKey(NOnClickParams& params) {
    const auto* key = dynamic_cast<const NKeyboardKey*>(params.sender);
    if (key == nullptr)
        return;
    NSystemEvent event;
    event.key = key->GetCode();
    // Ctrl makes the edit insert a tab instead of moving the focus on.
    if (event.key == kKeyTab)
        event.modifiers = kModCtrl;
    event.type = NSystemEventType::KeyDown;
    SendToTarget(event);
    // SendToTarget took its own copy, so only the type changes for the second event. It also looks
    // up the target again, so an edit destroyed by the key down gets no key up.
    event.type = NSystemEventType::KeyUp;
    SendToTarget(event);
}

// Only a keyboard that is a window of its own is fixed; placed inside another control it follows
// the base class.
uint8_t NKeyboardControl::GetPlasticDirections() {
    return IsWindow() ? 0 : NControl::GetPlasticDirections();
}
