#include "gui/help/NHelpViewer.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NModalLoops.h"
#include "gui/dialogs/NViewerWindow.h"
#include "gui/help/NBrowser.h"
#include "gui/help/NDocumentation.h"
#include "gui/help/NFileNameFromID.h"
#include "gui/help/NGatherControlHelp.h"
#include "gui/help/NHelpText.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/richtext/NSTML.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NButton.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr const char* kMeaningBanner = "Control meaning";
constexpr const char* kUsageBanner = "General control usage";
constexpr const char* kKeyHint =
    "Move mouse cursor on a control and press F1 to get detailed info about it. If the F1 key is captured by "
    "another application, try using Ctrl+F1, Shift+F1 or another combination.";
constexpr const char* kNoHelp = "Sorry, no help is defined for this control.";
constexpr const char* kBrowserButton = "View in web browser";
constexpr const char* kBrowserButtonHelp =
    "<name>View in web browser button</name> generates the documentation as HTML and opens it in your web "
    "browser. This has a few advantages. First you can control the layout, font sizes etc., the same way you "
    "are used to in your browser. Second, you can browse it offline, thus without having the software open, "
    "on your mobile for instance.";
/// The maker's name and a blank, which documentation folder and file names leave out.
constexpr const char* kMakerPrefix = "Nimbrel ";
/// The viewer's least client height, pixels.
constexpr int32_t kViewerMinimalHeight = 400;

/// Whether a colour is light: its relative brightness (Rec. 709 weights) above the middle.
bool IsLight(NColor color) noexcept {
    return 2126 * color.red + 7152 * color.green + 722 * color.blue > 10000 * 127;
}

/// The fill of a dark bar whose gradient (lighter toward its middle, `NSTMLGradientPartner`) reaches
/// `middle` in its middle rather than going past it.
NColor DarkBarFill(NColor middle) noexcept {
    const int m = std::max(
        {static_cast<int>(middle.red), static_cast<int>(middle.green), static_cast<int>(middle.blue)});
    constexpr int kStep = 16;
    if (m <= kStep || m >= 128 + kStep)
        return middle;
    NColor fill = middle;
    for (uint8_t* channel : {&fill.red, &fill.green, &fill.blue})
        *channel = static_cast<uint8_t>(*channel * (m - kStep) / m);
    return fill;
}

/// A section's banner. Over a light style's page it is a text-coloured bar under the style's light
/// colour (an inverted bar would keep the text's tint in its letters, which then read less well on the
/// bar's lighter middle); a dark style's light text would make that bar glare, so there the bar is the
/// style's raised surface under the ordinary text, darker toward its edges.
NString Banner(NControl& owner, const char* text) {
    const NString title = "<l2>" + NTranslate(text) + "</l2>";
    const NColor ink = owner.GetStyleColor(NStdColor::Text);
    if (!IsLight(ink))
        return "<center fill=" + NColorToHexText(ink) + " singleline=1><clight>" + title +
               "</clight></center>";
    return "<center fill=" + NColorToHexText(DarkBarFill(owner.GetStyleColor(NStdColor::Light))) +
           " singleline=1>" + title + "</center>";
}

bool IsReadable(const NString& text) {
    try {
        NSTML document;
        document.SetText(text);
        return true;
    } catch (const NException&) {
        return false;
    }
}

/// `text` with its markup characters written as entities, so that the rich text shows them.
NString AsPlainText(const NString& text) {
    NString plain = text;
    plain.ReplaceCharacter(u'&', "&amp;");
    plain.ReplaceCharacter(u'<', "&lt;");
    plain.ReplaceCharacter(u'>', "&gt;");
    return plain;
}

/// Turns the forced cursor off while a viewer runs and puts it back on every way out.
class ForcedCursorOff {
public:
    ForcedCursorOff() : windows_(NGetWindowManager()) {
        if (windows_ == nullptr)
            return;
        saved_ = windows_->GetForcedCursor();
        Apply(-1);
    }
    ~ForcedCursorOff() {
        if (windows_ != nullptr)
            Apply(saved_);
    }
    ForcedCursorOff(const ForcedCursorOff&) = delete;
    ForcedCursorOff& operator=(const ForcedCursorOff&) = delete;

private:
    void Apply(int32_t cursor) {
        windows_->RestoreMouseState(cursor);
        if (NControl* foreground = windows_->GetWindowSystem().GetForegroundControl())
            foreground->UpdateHoverAtCursor();
    }

    NWindows* windows_;
    int32_t saved_ = -1;
};

std::unique_ptr<NViewerWindow> MakeViewer(NContentRef content, NControl* parent, const NString& caption) {
    NControl* owner = parent != nullptr ? parent->GetWindow() : nullptr;
    auto viewer = std::make_unique<NViewerWindow>(owner, "help", std::move(content), caption, true);
    viewer->EditState().autoSaveState = false;
    viewer->SetMinimalClientSize(viewer->GetMinimalClientSize().width, kViewerMinimalHeight);
    return viewer;
}

/// Puts `button` first in the viewer's button row, before OK, with the room OK has around it.
void AddFirstButton(NViewerWindow& viewer, NButton& button) {
    const NButton& ok = viewer.GetOkButton();
    button.SetLayoutBorder(ok.GetLayoutBorderX(), ok.GetLayoutBorderY());
    NLayoutBottom& row = viewer.GetButtonRow();
    const std::vector<NControl*> held(row.GetControls().begin(), row.GetControls().end());
    for (NControl* control : held)
        row.Extract(*control);
    row.AddControl(button);
    for (NControl* control : held)
        row.AddControl(*control);
}

/// "View in web browser": the documentation of `owner` written and opened. A failure to prepare or open
/// is shown; what was written stays.
void ShowInBrowser(NControl& owner) {
    try {
        // Without the program's data folder a relative path would land in the host's working folder.
        if (NGetDocumentationsFolder().IsEmpty())
            throw NException(NTranslate("The documentation folder is not available."));
        const NString path = NHelpDocumentationPath(owner);
        NCreatePath(NGetDirectoryFromPath(path));
        NGenerateDocumentation(owner, path);
        NOpenInBrowser(path);
    } catch (const NException& failure) {
        NShowErrorMessage(failure.Message(), &owner);
    }
}

class HelpViewer final : public NHelpViewer {
public:
    void ShowHelp(int32_t topic, NControl& control) override {
        NShowControlHelp(topic == static_cast<int32_t>(NHelpRequest::Button) ? NHelpRequest::Button
                                                                             : NHelpRequest::Key,
                         control);
    }
};

HelpViewer gHelpViewer;

} // namespace

void NInstallHelpViewer(NWindows& windows) noexcept {
    windows.SetHelpViewer(&gHelpViewer);
}

NControl& NCollectHelpItem(NControl& control, NXMLItem& item) {
    NControl* owner = &control;
    while (!owner->IsWindow() && owner->GetState().useParentHelp) {
        owner->GetHelpText(item);
        owner = owner->GetParent();
    }
    owner->GetHelpText(item);
    return *owner;
}

NString NReadableHelpText(const NString& text) {
    if (IsReadable(text))
        return text;
    // The rich text reads a text tag by tag and stops at the first malformed one: find the last tag start
    // up to which it reads.
    std::vector<int32_t> tagStarts;
    for (int32_t at = text.Find(u'<'); at >= 0; at = text.Find(u'<', at + 1))
        tagStarts.push_back(at);
    int32_t readable = -1; // an index into `tagStarts`; -1: not even the text before the first tag
    int32_t unreadable = static_cast<int32_t>(tagStarts.size());
    if (tagStarts.empty() || IsReadable(text.Mid(0, tagStarts[0])))
        readable = 0;
    while (readable >= 0 && unreadable - readable > 1) {
        const int32_t middle = readable + (unreadable - readable) / 2;
        if (IsReadable(text.Mid(0, tagStarts[static_cast<size_t>(middle)])))
            readable = middle;
        else
            unreadable = middle;
    }
    const int32_t cut = readable < 0 || tagStarts.empty() ? 0 : tagStarts[static_cast<size_t>(readable)];
    return text.Mid(0, cut) + AsPlainText(text.Mid(cut, text.GetLength() - cut));
}

NString NBuildHelpPage(NControl& owner, NXMLItem& item) {
    NString body;
    bool started = false;
    const NString parts = NGatherControlHelp(owner, &NReadableHelpText);
    const bool hasInfo = item.HasAttribute(kHelpInfoKey);
    if (hasInfo || !parts.IsEmpty()) {
        started = true;
        if (hasInfo) {
            body += kHelpSeparator;
            body += NReadableHelpText(item.GetAttribute());
        }
        body += parts;
        if (!parts.IsEmpty())
            body += "<p/><p><i><cgreen>" + NTranslate(kKeyHint) + "</cgreen></i></p>";
    }
    const bool hasUsage = item.HasAttribute(kHelpUsageKey);
    const NString usage = hasUsage ? item.GetAttribute() : NString();
    std::vector<NString> lines;
    for (const NXMLItem* sub : item.GetSubItems())
        if (NCompareNoCase(sub->Name(), kHelpUsageLineKey) == 0)
            lines.push_back(sub->GetValue());
    if (hasUsage || !lines.empty()) {
        if (!body.IsEmpty())
            body = Banner(owner, kMeaningBanner) + body;
        if (started)
            body += "<p/>";
        started = true;
        body += Banner(owner, kUsageBanner) + "<tr><td><justify></justify>";
        body += NReadableHelpText(usage);
        for (const NString& line : lines)
            body += "<li>" + NReadableHelpText(line) + "</li>";
        body += "</td></tr>";
    }
    if (!started)
        return NString();
    return kHelpTagSets + body;
}

NContentRef NMakeHelpPageContent(const NString& page) {
    auto document = std::make_unique<NSTML>();
    try {
        document->SetText(page);
    } catch (const NException&) {
        // The page is built from readable pieces; this only guards against pieces that read alone but not
        // together.
        document = std::make_unique<NSTML>();
        try {
            document->SetText(NReadableHelpText(page));
        } catch (const NException&) {
            document = std::make_unique<NSTML>();
            document->SetText(AsPlainText(page));
        }
    }
    return NMakeContentFromSTML(std::move(document));
}

void NShowHelpText(NContentRef content, NControl* parent, const NString& caption) {
    const ForcedCursorOff cursorOff;
    const std::unique_ptr<NViewerWindow> viewer = MakeViewer(std::move(content), parent, caption);
    NRunModal(*viewer, NWindowOwner::Keep());
}

bool NShowHelpPage(NContentRef content, NControl* parent, const NString& caption) {
    const ForcedCursorOff cursorOff;
    const NControlWatch parentWatch = parent != nullptr ? parent->Watch() : NControlWatch();
    const std::unique_ptr<NViewerWindow> viewer = MakeViewer(std::move(content), parent, caption);
    auto& button = viewer->AddChild<NButton>("Generate", NMakeTextContent(NTranslate(kBrowserButton)));
    button.SetModalValue(kModalYes);
    button.SetHelpText(NTranslate(kBrowserButtonHelp));
    AddFirstButton(*viewer, button);
    const int32_t result = NRunModal(*viewer, NWindowOwner::Keep());
    // An editor closed by the host meanwhile leaves nothing to document.
    if (parent != nullptr && !parentWatch.IsAlive())
        return false;
    return result == kModalYes;
}

void NShowControlHelp(NHelpRequest request, NControl& control) {
    NXMLItem item;
    NControl& owner = NCollectHelpItem(control, item);
    const NControlWatch ownerWatch = owner.Watch();
    const NString page = NBuildHelpPage(owner, item);
    if (!page.IsEmpty()) {
        if (NShowHelpPage(NMakeHelpPageContent(page), owner.GetWindow()) && ownerWatch.IsAlive())
            ShowInBrowser(owner);
        return;
    }
    if (request == NHelpRequest::Button)
        NShowHelpText(NMakeTextContent(NTranslate(kNoHelp)), owner.GetWindow());
}

NString NHelpDocumentationPath(const NControl& owner) {
    NString id = owner.GetID();
    id.ReplaceNoCase(kMakerPrefix, NString());
    const NString name = NMakeFileName(id);
    const NString folder = NJoinPath(NGetDocumentationsFolder(), name);
    return NJoinPath(folder, name + "_documentation.htm");
}
