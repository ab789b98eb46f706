#include "gui/dialogs/NNoteWindow.h"

#include "data/streams/NMemoryStream.h"
#include "data/streams/NStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>

namespace {

constexpr int32_t kNoteMinimalSize = 300;
constexpr int32_t kInfoMinimalWidth = 300;
/// The free space around the note, in pixels, as the grid keeps it around the e-mail row.
constexpr int32_t kNoteBorder = 2;
/// The explanation aims at twice the work area's width-to-height ratio.
constexpr float kInfoAspectFactor = 2.0F;
/// The submission form's explanation: wrapped text beside its picture.
constexpr uint8_t kSubmissionInfoFormat = 11;

NString OrDefault(const NString& caption, const char* fallback) {
    return caption.IsEmpty() ? NTranslate(fallback) : caption;
}

/// The explanation above a form's fields: a text that wraps, measured for a width chosen from its minimal
/// client width and from the proportions of the screen (its plastic ratio times the work area's
/// width-to-height ratio), so that the form's minimal size holds the whole wrapped text.
class FormInfo : public NStaticMultiLine {
public:
    FormInfo(NControl* parent, NContentRef content) : NStaticMultiLine(parent, "info", NString()) {
        SetContent(std::move(content));
        // Measured here rather than by the layouts: its minimal size is the wrapped text at its width.
        EditState().plastic = false;
        SetLayoutRatio(100, 100);
    }

    void GetMinimalContentSize(int32_t& width, int32_t& height) override {
        width = std::max(GetTextWidth(), 0);
        height = ComputePlasticSize(NExtent::Width, width);
    }

private:
    /// The width at which the wrapped text is shown at the least.
    int32_t GetTextWidth() {
        const int32_t least = NStyleConvertSizeX(this, GetMinimalClientSize().width);
        const NRect area = NGetWorkAreaForControl(nullptr);
        const double ratio = static_cast<double>(area.right - area.left + 1) /
                             std::max(area.bottom - area.top + 1, 1) * GetPlasticRatio();
        // The widest text that still keeps the ratio, searched by halving between the least width and
        // half the work area's width.
        int32_t low = std::max(least, 1);
        int32_t high = std::max(low, (area.right - area.left + 1) / 2);
        while (high - low > 4) {
            const int32_t middle = low + (high - low) / 2;
            const int32_t middleHeight = std::max(ComputePlasticSize(NExtent::Width, middle), 1);
            if (static_cast<double>(middle) / middleHeight > ratio)
                high = middle;
            else
                low = middle;
        }
        return low;
    }
};

FormInfo& AddInfo(NControl& window, NContentRef content) {
    auto& info = window.AddChild<FormInfo>(std::move(content));
    info.SetPlasticRatio(kInfoAspectFactor);
    window.MakeLayout<NLayoutTop>().AddControl(info);
    return info;
}

NEdit& AddField(NControl& window, NString id, const char* label) {
    auto& edit = window.AddChild<NEdit>(std::move(id), NString(), true);
    window.AddLabeledControl(NTranslate(label), &edit);
    return edit;
}

NString TextOf(const NEdit& edit) {
    NControlReadLock lock(edit);
    return edit.GetText();
}

} // namespace

NNoteWindow::NNoteWindow(NControl* owner, NString id, const NString& caption, NContentRef info)
    : NWindow(owner, std::move(id), OrDefault(caption, "Enter your note"), true) {
    if (info) {
        AddInfo(*this, std::move(info));
    }
    email_ = &AddField(*this, "email", "E-mail");
    note_ = &AddChild<NMultiLineEdit>("text", NString(), true);
    note_->EditState().enableSaveState = false;
    note_->SetMinimalClientSize(kNoteMinimalSize, kNoteMinimalSize);
    note_->SetLayoutBorder(kNoteBorder, kNoteBorder);
    SetLinkedControl(note_);
    NMakeOkCancelButtonBar(*this, true);
}

NString NNoteWindow::GetEmail() const {
    return TextOf(*email_);
}

NString NNoteWindow::GetNote() const {
    return TextOf(*note_);
}

void NNoteWindow::Submit(const NString& endpoint, const NString& subject, const NString& checkCode) const {
    NNotePost note;
    note.text = GetNote();
    if (note.text.IsEmpty())
        throw NException(NTranslate("You did not specify any note."));
    note.endpoint = endpoint;
    note.subject = subject;
    note.checkCode = checkCode;
    note.email = GetEmail();
    NSubmitNoteForm(note);
}

NNoteWindowWithAttachement::NNoteWindowWithAttachement(NString id, const NString& caption)
    : NWindow(nullptr, std::move(id), OrDefault(caption, "Submit preset"), true) {
    NContentRef content = NMakeTextStdBitmapContent(
        NTranslate(
            "If you click Ok, current settings will be sent to Nimbrel. We can then make it public in the "
            "next version or even create a template from it. You can specify info about you, which may "
            "be seen by all users of the preset. Creators of good presets may be also awarded by "
            "software for free."),
        NStdBitmap::Notice, NContentLayout::ImageLeft);
    content.MakePrivate().SetTextFormat(kSubmissionInfoFormat);
    AddInfo(*this, std::move(content)).SetMinimalClientSize(kInfoMinimalWidth, 0);
    NMakeOkCancelButtonBar(*this, true);
    MakeLayout<NLayoutOccupyBorder>(0, 8, 0, 8);
    MakeLayout<NLayoutGrid>(2);
    const NString notRequired = NTranslate("Not required");
    name_ = &AddField(*this, "name", "Name");
    name_->SetHint(notRequired);
    email_ = &AddField(*this, "email", "E-mail");
    website_ = &AddField(*this, "www", "Website");
    website_->SetHint(notRequired);
    notes_ = &AddField(*this, "note", "Notes");
    notes_->SetHint(notRequired);
}

NString NNoteWindowWithAttachement::GetName() const {
    return TextOf(*name_);
}

NString NNoteWindowWithAttachement::GetEmail() const {
    return TextOf(*email_);
}

NString NNoteWindowWithAttachement::GetWebsite() const {
    return TextOf(*website_);
}

NString NNoteWindowWithAttachement::GetNotes() const {
    return TextOf(*notes_);
}

void NNoteWindowWithAttachement::StoreAuthor(NXMLItem& element) const {
    const NString name = GetName();
    const NString email = GetEmail();
    const NString website = GetWebsite();
    const NString notes = GetNotes();
    if (!name.IsEmpty())
        element.SetAttribute("Name", name);
    if (!email.IsEmpty())
        element.SetAttribute("Email", email);
    if (!website.IsEmpty())
        element.SetAttribute("WWW", website);
    if (!notes.IsEmpty())
        element.SetValue(notes);
}

NString NNoteWindowWithAttachement::MakeNoteText() const {
    NString text("TESTING PRESET\n");
    const auto addLine = [&text](const char* label, const NString& field) {
        if (!field.IsEmpty())
            text += NString(label) + field + NString("\n");
    };
    addLine("Name: ", GetName());
    addLine("E-mail: ", GetEmail());
    addLine("WWW: ", GetWebsite());
    addLine("Notes: ", GetNotes());
    return text;
}

void NNoteWindowWithAttachement::PostWithAttachment(NStream& stream, const NString& endpoint,
                                                    const NString& subject, const NString& checkCode,
                                                    const NString& attachmentName) const {
    NNotePost note;
    note.endpoint = endpoint;
    note.subject = subject;
    note.checkCode = checkCode;
    note.text = MakeNoteText();
    note.email = GetEmail();
    note.attachmentName = attachmentName;
    note.attachmentData = stream.ReadAllAsHexText(true);
    note.hexadecimalAttachment = true;
    NSubmitNoteForm(note);
}

void NNoteWindowWithAttachement::PostDocument(const NXMLItem& document, const NString& endpoint,
                                              const NString& subject, const NString& checkCode,
                                              const NString& attachmentName) const {
    NMemoryStream stream;
    document.WriteDocument(stream, true, "utf-8");
    PostWithAttachment(stream, endpoint, subject, checkCode, attachmentName);
}
