#pragma once

#include "foundation/containers/NFlagManager.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/events/NTaggedData.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NGeometry.h"

#include <cstdint>

/// One button of a control's own that its caption shows after the window buttons (close, maximise,
/// minimise, collapse, help): a record, not a control. The style's caption panel makes a button control
/// for it, shows its content (its switched content while it is switched on) and posts its click event.
/// A switchable button keeps its switched state either in itself or in an outside flag it is bound to;
/// the state belongs to the control's saved state under the button's id. A button that opens a menu
/// (`kOpensMenu`) shows the style's "down" icon to the right of its content, as a drop-down mark.
class NCaptionButton : public NEventTarget {
public:
    /// The flag word's bits, read by the caption panel.
    enum Flags : uint16_t {
        kVisible = 1,
        kSwitchable = 2,
        /// A second click switches it off again.
        kMaySwitchOff = 4,
        kHasSwitchedContent = 8,
        kSeparatorBefore = 16,
        kEnabled = 32,
        /// A click opens a menu: the caption panel shows a small drop-down mark after the content.
        kOpensMenu = 64,
    };
    using ClickEvent = NEvent<NOnItemParams<NCaptionButton*>, NHandlerNoAdditionals>;

    /// Keeps its own switched state, starting at `switched`.
    NCaptionButton(NString id, NContentRef content, bool switchable, bool switched = false);
    /// Follows the outside flag `switchedFlag`, which must outlive the button (null: a state of its own).
    NCaptionButton(NString id, NContentRef content, bool switchable, bool* switchedFlag);
    NCaptionButton(const NCaptionButton&) = delete;
    NCaptionButton& operator=(const NCaptionButton&) = delete;

    const NString& GetID() const noexcept { return id_; }
    NFlagManager<16>& GetFlags() noexcept { return flags_; }
    const NFlagManager<16>& GetFlags() const noexcept { return flags_; }
    bool IsSwitchable() const noexcept { return flags_.GetFlag(kSwitchable); }

    bool IsSwitched() const noexcept { return *switched_; }
    /// The flag in use: the button's own or the bound outside one; the caption panel binds its button
    /// control to it.
    bool* GetSwitchedFlag() noexcept { return switched_; }
    /// Stores the state (in the bound flag, if any) and marks it as given.
    void SetSwitched(bool on) noexcept;
    /// Whether a state was given: by construction with a value, a click or a loaded state.
    bool HasSwitchedValue() const noexcept { return hasValue_; }

    const NContentRef& GetContent() const noexcept { return content_; }
    void SetContent(NContentRef content) noexcept { content_ = std::move(content); }
    /// Shown while switched on when `kHasSwitchedContent` is set; a fresh empty block at first.
    NContentRef& GetSwitchedContent() noexcept { return switchedContent_; }
    const NString& GetText() const noexcept { return text_; }
    void SetText(NString text) noexcept { text_ = std::move(text); }
    /// The least client size of the button control the caption panel makes for it, in style units (0: the
    /// content's size); 0 x 0 unless set.
    NSize GetMinimalSize() const noexcept { return minimalSize_; }
    void SetMinimalSize(NSize size) noexcept { minimalSize_ = size; }
    /// What the caption panel caches for the button.
    NTaggedData8& GetTaggedData() noexcept { return taggedData_; }
    const NTaggedData8& GetTaggedData() const noexcept { return taggedData_; }

    /// Posted with the button as item when it is clicked.
    ClickEvent clickEvent;

private:
    NCaptionButton(NString id, NContentRef content, bool switchable, bool* switched, bool hasValue);

    NFlagManager<16> flags_;
    NContentRef content_;
    NContentRef switchedContent_;
    bool ownSwitched_ = false;
    bool* switched_ = &ownSwitched_;
    bool hasValue_ = false;
    NString id_;
    NString text_;
    NSize minimalSize_;
    NTaggedData8 taggedData_;
};
