// The shell's online services: the update check, the support note and the support mail.
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"

#include "data/net/NHTTPStream.h"
#include "data/net/NURL.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NModalLoops.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/dialogs/NNoteWindow.h"
#include "gui/help/NBrowser.h"
#include "hosts/shell/NWebServer.h"

#include <algorithm>
#include <optional>

namespace {

/// The most of the update check's reply that is read: its two lines are short.
constexpr int32_t kMaxUpdateReplyBytes = 4096;
/// The note form's introduction: wrapped text beside its picture.
constexpr uint8_t kIntroductionTextFormat = 11;

constexpr const char* kConnectionError =
    "Couldn't connect to Nimbrel server. Please check your internet connection.";
constexpr const char* kNoUpdates = "No new updates have been found.";

NContentRef Message(const NString& text) {
    return NMakeTextContent(text);
}

/// A watch of `control`, empty for none.
NControlWatch WatchOf(NControl* control) noexcept {
    return control != nullptr ? control->Watch() : NControlWatch();
}

/// The first `count` bytes of the stream's rest (all of it when shorter), in memory.
void ReadBounded(NStream& stream, NMemoryStream& target, int32_t count) {
    char piece[1024];
    while (count > 0) {
        const int32_t got = stream.Read(piece, std::min<int32_t>(count, sizeof piece));
        if (got <= 0)
            break;
        target.Write(piece, got);
        count -= got;
    }
    target.Seek(0, NSeekOrigin::Start);
}

/// The version the web server names as current for `product` when it is another than this one's; nothing
/// when it names this one or does not know the product. Throws `NException` when the server cannot be
/// asked or gives no usable answer.
std::optional<NString> AskForNewerVersion(const NString& product) {
    NHTTPFields query;
    NAddHTTPField(query, "cmd", "check");
    NAddHTTPField(query, "product", product);
    NString host;
    NString path;
    uint16_t port = 80;
    NParseURL(NGetWebServerAddress("/updatecheck.php"), host, path, port);
    NHTTPStream stream;
    stream.OpenGet(host, path, &query, port);
    // An error page is no answer about the product.
    if (!stream.SendRequest(1))
        throw NException(NTranslate(kConnectionError));
    NMemoryStream reply;
    ReadBounded(stream, reply, kMaxUpdateReplyBytes);
    if (NCompareNoCase(reply.ReadRequiredLine(), "OK") != 0)
        return std::nullopt;
    const NString version = reply.ReadRequiredLine();
    if (version.Trimmed().IsEmpty())
        throw NException(NTranslate(kConnectionError));
    if (NCompareNoCase(version, NNimbrelAudioEffectPlugin::kProductVersion) == 0)
        return std::nullopt;
    return version;
}

} // namespace

void NNimbrelAudioEffectPlugin::CheckForUpdates() {
    NControl* editor = dynamic_cast<NControl*>(GetEditor());
    const NString product = GetProductName();
    std::optional<NString> version;
    try {
        version = AskForNewerVersion(product);
    } catch (const NException&) {
        NShowErrorMessage(Message(NTranslate(kConnectionError)), editor);
        return;
    }
    if (!version) {
        NShowInformationMessage(Message(NTranslate(kNoUpdates)), editor);
        return;
    }
    const NString downloadPage =
        "http://" + NGetWebServer() + "/updatecheck.php?cmd=redirect&product=" + NEncodeURLValue(product);
    const NString question =
        NFormatter(NTranslate("There is a newer version {0} available. Would you like to "
                              "proceed to the download page?"))
            .Arg(*version)
            .GetText();
    // The question answers No when the host closes the editor meanwhile: the plug-in may be gone then.
    if (!NShowQuestionMessage(Message(question), editor, true))
        return;
    try {
        NOpenInBrowser(downloadPage);
    } catch (const NException&) {
        NShowErrorMessage(Message(NTranslate(kConnectionError)), editor);
    }
}

void NNimbrelAudioEffectPlugin::OnContactSupport(const NOnNotifyParams& params) {
    NControl* sender = dynamic_cast<NControl*>(params.sender);
    NControl* editor = dynamic_cast<NControl*>(GetEditor());
    const NControlWatch senderWatch = WatchOf(sender);
    const NControlWatch editorWatch = WatchOf(editor);
    // Every modal step may outlive the plug-in (the host deletes it with its editor): what the steps need
    // is taken now, nothing after the first step touches the plug-in, and the command ends once the
    // editor or the menu is gone.
    const auto gone = [&] {
        return (sender != nullptr && !senderWatch.IsAlive()) || (editor != nullptr && !editorWatch.IsAlive());
    };
    try {
        const NString endpoint = NGetWebServerAddress("/submitnoteprog.php");
        const NString subject = (GetProductName() + " (prog)").ToUpper();
        const NString checkCode = NGetSubmissionCheckCode();
        NContentRef introduction = NMakeTextStdBitmapContent(
            NTranslate(
                "You can use this form to contact Nimbrel directly. You can present your notes, "
                "opinions, ideas, bugs or just anything you want our people to know. This way we would "
                "like to improve our software as much as possible!"),
            NStdBitmap::Notice, NContentLayout::ImageLeft);
        introduction.MakePrivate().SetTextFormat(kIntroductionTextFormat);
        NNoteWindow window(sender, "note", NString(), std::move(introduction));
        // The form comes back with what was typed until a post succeeds or the user gives up.
        while (NRunModal(window, sender) == kModalAccepted && !gone()) {
            try {
                window.Submit(endpoint, subject, checkCode);
            } catch (const NException& error) {
                NShowErrorMessage(Message(error.Message()), editorWatch.Get());
                if (gone())
                    return;
                continue;
            }
            NShowInformationMessage(Message(NTranslate("Your note has successfully been posted.")), &window);
            return;
        }
    } catch (const NException& error) {
        if (!gone())
            NShowErrorMessage(Message(error.Message()), senderWatch.Get());
    }
}

void NNimbrelAudioEffectPlugin::OnMailSupport(const NOnNotifyParams& params) {
    try {
        NOpenMail(NGetSupportAddress(), GetProductName());
    } catch (const NException&) {
        NShowInformationMessage(Message(NTranslate("Could not open your mail client. There is probably none "
                                                   "configured in your system.")),
                                dynamic_cast<NControl*>(params.sender));
    }
}
