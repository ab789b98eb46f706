/*
 * Packs the plug-in's settings and the form's author into one XML document and posts it through
 * the form. The form object outlives each failed attempt, so a retry rebuilds the document from
 * the adapter and from what the form then holds. Every wait in a modal loop is followed by a
 * liveness check before the adapter is used again.
 */
#include "hosts/shell/NSendPreset.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/time/NDateTime.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NModalLoops.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/dialogs/NNoteWindow.h"
#include "hosts/shell/NWebServer.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "values/NStoreContext.h"

namespace {

/// The submitted document: the current settings as one preset, and its author.
NXMLItem MakeSubmission(NAudioEffectPluginToAudioPluginAdapter& adapter,
                        const NNoteWindowWithAttachement& form) {
    NXMLItem document("TESTINGPRESET");
    NXMLItem& preset = *document.AddSubItem("preset");
    NStoreContext context(NStoreContext::Direction::Store, preset);
    adapter.StoreSettings(context);
    // Set after the settings are stored, so this name is the one that stands: a form name of
    // "Warm" gives "TEST Warm".
    preset.SetAttribute("name", "TEST " + form.GetName());
    form.StoreAuthor(*document.GetOrCreateSubItem("AUTHOR"));
    return document;
}

void Submit(NAudioEffectPluginToAudioPluginAdapter& adapter, const NNoteWindowWithAttachement& form) {
    const NXMLItem document = MakeSubmission(adapter, form);
    const NString attachmentName = "NTessellapresets" + NDateTime::LocalNow().ToText() + ".xml";
    // The upper-cased title goes out as "NTESSELLA (PRESET)".
    form.PostDocument(document, NGetWebServerAddress("/submitnoteprog.php"),
                      NString("NTessella (preset)").ToUpper(), NGetSubmissionCheckCode(), attachmentName);
}

} // namespace

void NSendPreset(NAudioEffectPluginToAudioPluginAdapter& adapter, NControl* parent) {
    const NControlWatch parentWatch = parent != nullptr ? parent->Watch() : NControlWatch();
    // The host may delete the plug-in with its editor while the form or a box is open.
    const auto gone = [&] { return parent != nullptr && !parentWatch.IsAlive(); };
    // The owner is looked up when the box opens, not when the lambda is made, since the parent may
    // have gone by then.
    const auto showError = [&](const NException& error) {
        NShowErrorMessage(NMakeTextContent(error.Message(), NContentData::kBuilderTextFormat),
                          parentWatch.Get());
    };
    try {
        NNoteWindowWithAttachement form("SendPreset", NString());
        // The form comes back as it was until a submission succeeds or the user gives up.
        while (NRunModal(form, parentWatch.Get()) == kModalAccepted && !gone()) {
            // Only the posting is guarded here: an exception from the success box below reaches
            // the outer handler, so it cannot lead to a second submission.
            try {
                Submit(adapter, form);
            } catch (const NException& error) {
                showError(error);
                // The error box ran a modal loop too, so `adapter` may be dangling by now.
                if (gone())
                    return;
                continue;
            }
            NShowInformationMessage(
                NMakeTextContent(NTranslate("Your preset has successfully been submitted.")), &form);
            return;
        }
    } catch (const NException& error) {
        if (!gone())
            showError(error);
    }
}
