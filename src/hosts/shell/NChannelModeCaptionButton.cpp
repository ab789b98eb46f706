/*
 * Keeps the mode's name in the button's content alone, so the caption is read back from there.
 */
#include "hosts/shell/NChannelModeCaptionButton.h"

#include "gui/controls/NControlContent.h"
#include "gui/styles/NStyle.h"

NChannelModeCaptionButton::NChannelModeCaptionButton(NControl& editor)
    : NCaptionButton(kId, NMakeTextContent("AAA"), false), editor_(editor) {
    SetMinimalSize({kMinimalWidth, 0});
}

NString NChannelModeCaptionButton::GetCaption() const {
    const NContentRef& content = GetContent();
    return content ? content->GetText() : NString();
}

void NChannelModeCaptionButton::SetCaption(const NString& caption) {
    NContentRef content = NMakeTextContent(caption);
    // Without a style or a shown control, just the record changes.
    if (NStyle* style = editor_.GetStyle())
        if (auto* shown = dynamic_cast<NControlContent*>(style->GetCaptionButtonControl(*this)))
            shown->SetContent(content);
    // Moved last, because the shown control is given the same content above.
    SetContent(std::move(content));
    editor_.InvalidateLayout();
}
