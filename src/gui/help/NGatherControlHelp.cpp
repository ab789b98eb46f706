/*
 * Walks the control tree depth first and joins the texts of shown caption buttons and documented
 * sub-controls into one rich text. Each single text goes through AppendPart, which adds the
 * separator and applies the filter.
 */
#include "gui/help/NGatherControlHelp.h"

#include "data/xml/NXMLItem.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControl.h"
#include "gui/help/NHelpText.h"

namespace {

void AppendPart(NString& help, const NString& text, NHelpTextFilter filter) {
    help += kHelpSeparator;
    help += filter != nullptr ? filter(text) : text;
}

} // namespace

NString NGatherControlHelp(NControl& control, NHelpTextFilter filter) {
    NString help;
    // Tested again at each level of the recursion, so a group with this flag clear adds nothing,
    // whatever it holds.
    if (!control.GetState().help)
        return help;
    for (const NCaptionButton* button : control.GetCaptionButtons())
        if (button->GetFlags().GetFlag(NCaptionButton::kVisible) && !button->GetText().IsEmpty())
            AppendPart(help, button->GetText(), filter);
    // A copy: a help writer may not change the tree, but the walk must not depend on that.
    const NList<NControl*> children = control.GetChildren();
    for (NControl* child : children) {
        const NControlState& state = child->GetState();
        if (!state.visible || !state.documented || state.captionPanel)
            continue;
        if (state.helpGroup) {
            // Appended directly, since the nested call has already separated and filtered its
            // texts.
            help += NGatherControlHelp(*child, filter);
            continue;
        }
        NXMLItem item;
        child->GetHelpText(item);
        // GetAttribute names no key: it reads the attribute this test has just found.
        if (item.HasAttribute(kHelpInfoKey))
            AppendPart(help, item.GetAttribute(), filter);
    }
    return help;
}
