#include "gui/presets/NPresetExchange.h"

#include "data/files/NFileSystem.h"
#include "data/files/NSystemPath.h"
#include "data/net/NHTTPStream.h"
#include "data/net/NURL.h"
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/time/NDateTime.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/dialogs/NProgressWindow.h"
#include "gui/presets/NPresetExchangeDocument.h"
#include "platform/NPlatformFolder.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManager.h"

#include <algorithm>
#include <functional>

namespace {

const NString kLastExchange("LastOnlineExchange");
const NString kExchangeIndex("ExchangeIndex");
/// The root of a library that the exchange makes where none was.
const NString kNewLibraryRoot("presets");

constexpr const char* kServerError = "Could not access the preset exchange server.";
/// The advances of the progress window: six over a range of five, the last one held at the end.
constexpr double kProgressSteps = 5.0;
/// The most of the send reply that is read: its first line is all that counts.
constexpr int32_t kMaxSendReplyBytes = 4096;

[[noreturn]] void ThrowServerError() {
    throw NException(NTranslate(kServerError));
}

/// The exchange's copy of the library file: read once at the start, and written at the end over a file
/// that nobody changed meanwhile. When the file did change (another window or instance stored a preset
/// while the progress window let messages through), the exchange's changes are made again on the file as
/// it is then, so that nothing stored meanwhile is lost.
class ExchangeLibrary {
public:
    /// What the exchange changes, applied to a library read anew; returns the presets it added.
    using Redo = std::function<int32_t(NXMLItem& library)>;

    /// A missing file gives an empty library; one that cannot be read throws its load error.
    explicit ExchangeLibrary(const NString& path) : path_(path), stamp_(StampOf(path)) {
        if (!stamp_.exists) {
            root.SetName(kNewLibraryRoot);
            return;
        }
        NLoadPresetLibraryFile(root, path_);
        NCheckPresetFolderDepth(root);
    }

    /// Writes `root`, or `redo` applied to the file as it is now when it changed since it was read;
    /// returns `added`, or what `redo` added instead.
    int32_t Save(int32_t added, const Redo& redo) {
        if (StampOf(path_) == stamp_) {
            NSavePresetLibrary(root, path_);
            return added;
        }
        ExchangeLibrary now(path_);
        const int32_t addedNow = redo(now.root);
        NSavePresetLibrary(now.root, path_);
        return addedNow;
    }

    NXMLItem root;

private:
    struct Stamp {
        bool exists = false;
        int64_t size = 0;
        nt::platform::TimeStamp modified = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    static Stamp StampOf(const NString& path) {
        const auto info = nt::platform::QueryPathInfo(NToSystemPath(path));
        if (!info)
            return {};
        return {true, info.Value().size, info.Value().modified};
    }

    NString path_;
    Stamp stamp_;
};

/// Where the exchange is reached.
struct Endpoint {
    NString host;
    NString path;
    uint16_t port = 80;
};

/// Reads the presets the exchange hands out into `received`; false when they did not come whole.
bool Receive(const Endpoint& endpoint, const NHTTPFields& form, NXMLItem& received,
             const std::function<void()>& connected) {
    try {
        NHTTPStream stream;
        stream.OpenPost(endpoint.host, endpoint.path, &form, endpoint.port);
        connected();
        // An error page is no list of presets, whatever it holds.
        return stream.SendRequest(1) && NReadPresetExchangeReply(stream, received);
    } catch (const NException&) {
        return false;
    }
}

/// Uploads the compressed send document. A failure to connect throws the connection error; anything else
/// that is not an "OK" of the server throws the server error.
void Send(const Endpoint& endpoint, const NHTTPFields& form) {
    NHTTPStream stream;
    stream.OpenPost(endpoint.host, endpoint.path, &form, endpoint.port);
    try {
        if (!stream.SendRequest(1))
            ThrowServerError();
        NMemoryStream reply;
        char piece[1024];
        for (int32_t left = kMaxSendReplyBytes; left > 0;) {
            const int32_t got = stream.Read(piece, std::min<int32_t>(left, sizeof piece));
            if (got <= 0)
                break;
            reply.Write(piece, got);
            left -= got;
        }
        reply.Seek(0, NSeekOrigin::Start);
        if (NCompareNoCase(reply.ReadRequiredLine().Trimmed(), "OK") != 0)
            ThrowServerError();
    } catch (const NException&) {
        ThrowServerError();
    }
}

/// The exchange index a library has caught up to; 0 when it has none.
int64_t IndexOf(const NXMLItem& library) {
    return library.GetAttributeOr(kExchangeIndex, NString("0")).ToInteger();
}

NHTTPFields Form(const NString& id, const char* command) {
    NHTTPFields form;
    NAddHTTPField(form, "id", id);
    NAddHTTPField(form, "cmd", command);
    return form;
}

} // namespace

int32_t NExchangePresetsOnline(NPresetManagerBase& manager, const NString& address, NControl* parent) {
    // The manager is not touched after this: the progress window lets messages through, and a host may
    // close the editor and delete the manager with its owner meanwhile.
    const NString path = manager.GetPresetFilePath();
    const NString id = manager.GetLibraryName();
    ExchangeLibrary library(path);
    NXMLItem& root = library.root;
    const int64_t startIndex = IndexOf(root);
    const NString startedAt = NDateTime::LocalNow().ToText();
    root.SetAttribute(kLastExchange, startedAt);

    const NControlWatch parentWatch = parent != nullptr ? parent->Watch() : NControlWatch();
    const auto stopIfGone = [&] {
        if (parent != nullptr && !parentWatch.IsAlive())
            throw NException(NTranslate("Processing has been cancelled."));
    };
    NProgressWindow progress(
        NMakeTextContent(NTranslate("Searching for internet connection for online preset exchange")), parent,
        0.0, kProgressSteps, 0.0, false, 1);
    progress.Show(parent);
    stopIfGone();
    const auto advance = [&] {
        progress.AddProgress(1.0);
        stopIfGone();
    };

    Endpoint endpoint;
    NParseURL(address, endpoint.host, endpoint.path, endpoint.port);
    const auto stampOnly = [&](NXMLItem& now) {
        now.SetAttribute(kLastExchange, startedAt);
        return 0;
    };
    const auto failReceive = [&] {
        // The time of the attempt is kept, so that the automatic exchange waits a whole interval.
        try {
            library.Save(0, stampOnly);
        } catch (const NException&) {
            // The server's failure is what the user needs to hear of.
        }
        ThrowServerError();
    };

    NXMLItem received;
    const bool whole = Receive(endpoint, Form(id, "receive"), received, [&] {
        advance();
        progress.SetLineContent(NMakeTextContent(NTranslate("Performing online preset exchange")), 0);
        stopIfGone();
    });
    stopIfGone();
    if (!whole)
        failReceive();
    switch (NCheckPresetExchangeReply(received)) {
    case NPresetExchangeReplyCheck::Usable:
        break;
    case NPresetExchangeReplyCheck::UnnamedPreset:
        // Nothing of such a reply is taken, and nothing is saved.
        ThrowServerError();
    case NPresetExchangeReplyCheck::IndexOutOfRange:
        failReceive();
    }
    advance();

    const int32_t index = NDropOldExchangePresets(root, received);
    int32_t added = NMergePresetFolder(root, received, index).added;
    advance();
    NXMLItem send;
    const int32_t offeredCount = NBuildPresetExchangeSend(root, send);
    advance();
    NPresetPlaces offered;
    if (offeredCount > 0) {
        offered = NCollectUnofferedPresets(root);
        NMarkExchangeIndex(root, false, NString("0"));
        NMemoryStream packed;
        send.SaveToZLibStream(packed, "utf-8");
        NHTTPFields form = Form(id, "send");
        NAddHTTPField(form, "data", packed.ReadAllAsHexText(true));
        Send(endpoint, form);
    }
    advance();
    root.SetAttributeInt(kExchangeIndex, index);
    added = library.Save(added, [&](NXMLItem& now) {
        stampOnly(now);
        const int32_t addedNow = NMergePresetFolder(now, received, index).added;
        NMarkOfferedPresets(now, offered);
        // An exchange that ended meanwhile may have caught the library up further than this one: its
        // index stays, so that what it merged is not received again.
        const int64_t reached = IndexOf(now);
        const int64_t kept =
            reached > startIndex ? std::clamp<int64_t>(reached, index, kMaxPresetExchangeIndex + 1) : index;
        now.SetAttributeInt(kExchangeIndex, static_cast<int32_t>(kept));
        return addedNow;
    });
    advance();
    progress.HideWindow();
    return added;
}
