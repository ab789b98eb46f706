// The online preset exchange against the test HTTP server: what each exchange sends, what it merges, and
// what the library file holds afterwards.
#include "data/files/NFileSystem.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "foundation/time/NDateTime.h"
#include "gui/presets/NPresetExchange.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManagerT.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::ExchangeService;
using testsupport::LoopbackServer;
using testsupport::Reply;
using testsupport::Request;

// Transport errors, bad statuses, unusable replies and refused sends share this one text, so the
// cases below tell them apart by their trace and by what is left in the file.
constexpr const char* kServerError = "Could not access the preset exchange server.";

/// A managed object with one setting.
struct Sound {
    NString value;
    // A preset without the attribute loads as an empty value and still counts as loaded.
    bool LoadPreset(NXMLItem& item, NObject*) {
        value = item.GetAttributeOr("value", NString());
        return true;
    }
    bool StoreNewPreset(NXMLItem& item, int32_t, NObject*, bool) {
        item.SetAttribute("value", value);
        return true;
    }
};

/// A document parsed from markup.
NXMLItem Parse(const std::string& markup) {
    NMemoryStream stream;
    stream.Write(markup.data(), static_cast<int32_t>(markup.size()));
    // Reading starts at the current position, which is behind the text after the write.
    stream.Seek(0, NSeekOrigin::Start);
    NXMLItem item;
    item.LoadFromStream(stream);
    return item;
}

/// Every preset of a library tree in library order (a folder's presets, then its folders), as
/// "Folder/Sub/name=index" ("=-" without index).
void List(const NXMLItem& folder, const std::string& place, std::vector<std::string>& out) {
    // Two passes put a folder's presets before its subfolders whatever their order in the
    // document: a folder F holding x, followed by a preset a, lists as "a=-", "F/x=-". A missing
    // name shows as "?", an empty one as nothing, so an unnamed preset with index 0 reads "=0".
    for (const NXMLItem* item : folder.GetSubItems())
        if (Utf8(item->GetName()) == "preset")
            out.push_back(place + Utf8(item->GetAttributeOr("name", "?")) + "=" +
                          Utf8(item->GetAttributeOr("ExchangeIndex", "-")));
    for (const NXMLItem* item : folder.GetSubItems())
        if (Utf8(item->GetName()) == "Directory")
            List(*item, place + Utf8(item->GetAttributeOr("Name", "?")) + "/", out);
}
std::vector<std::string> Listing(const NXMLItem& library) {
    std::vector<std::string> out;
    List(library, "", out);
    return out;
}

/// The folders of a document, as "Folder/Sub/".
void Folders(const NXMLItem& folder, const std::string& place, std::vector<std::string>& out) {
    for (const NXMLItem* item : folder.GetSubItems())
        if (Utf8(item->GetName()) == "Directory") {
            out.push_back(place + Utf8(item->GetAttributeOr("Name", "?")) + "/");
            Folders(*item, out.back(), out);
        }
}

/// The user's own library: presets at the top and in a folder, one never to be sent for its name, one
/// unnamed, and a folder whose only preset is no candidate.
const char* const kOwnLibrary = R"(<?xml version="1.0" encoding="utf-8"?>
<Exchangetestpresets>
  <preset name="Warm pad" value="1"/>
  <preset name="" value="2"/>
  <Directory Name="Keys">
    <preset name="Bright" value="3"/>
    <preset name="My PRESET 2" value="4"/>
  </Directory>
  <Directory Name="Drafts">
    <Directory Name="Old">
      <preset name="Default preset" value="5"/>
    </Directory>
  </Directory>
</Exchangetestpresets>
)";

/// What the exchange hands out the first time: presets at the top, in a folder the user has and in a new
/// one, and one without index (old for every library).
const char* const kFirstReply = R"(<presets>
  <preset name="Shared A" ExchangeIndex="3" value="10"/>
  <preset name="Ancient" value="11"/>
  <Directory Name="keys">
    <preset name="Shared B" ExchangeIndex="5" value="12"/>
    <preset name="bright" ExchangeIndex="5" value="13"/>
  </Directory>
  <Directory Name="New">
    <preset name="Shared C" ExchangeIndex="4" value="14"/>
  </Directory>
</presets>)";

// Each case works on a real library file and a visible parent window. The file is prepared as raw
// text, the exchange runs against a local server, and the file is then read back either as a
// document or byte for byte.
class PresetExchange : public NGuiFixture {
protected:
    PresetExchange() {
        // The name is set before the path is asked for, and it is also what the server receives as
        // the field `id`.
        manager.SetLibraryName("Exchangetest");
        manager.SetManagedObject(&sound);
        path = manager.GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(path));
        // This class does not remove the file at the end of a case, so a leftover from the case
        // before is deleted here. The case of a missing library depends on it.
        if (NPathExists(path))
            NDeleteFile(path);
        parent = &MakeWindow({300, 200}, {100, 100}, "editor");
        Show(*parent);
    }

    // The text goes to disk as it is, without the library's own writer, so that a case can also
    // store something that is no library.
    void WriteLibrary(const std::string& text) const {
        NStdFileStream file(path, NStdFileStream::kCreateForWriting);
        file.Write(text.data(), static_cast<int32_t>(text.size()));
        file.Close();
    }
    // Comparing bytes also notices a file that was saved again with the same presets, which
    // `Listing` would not show.
    std::string FileText() const {
        NStdFileStream file(path, NStdFileStream::kRead);
        std::string text;
        char block[4096];
        // The loop ends at the first read that returns nothing; the last block is usually shorter
        // than 4096 bytes, so only `got` bytes are appended.
        for (int32_t got; (got = file.Read(block, sizeof block)) > 0;)
            text.append(block, static_cast<size_t>(got));
        return text;
    }
    NXMLItem ReadLibrary() const {
        NXMLItem library;
        NLoadPresetLibraryFile(library, path);
        return library;
    }
    /// The setting a preset of the file holds, found by its place in `Listing` order.
    std::string ValueOf(const std::string& name) const {
        // The first preset of that name wins, whatever folder it is in, so the cases ask for names
        // that occur once. "(missing)" means no such preset, "-" a preset without the attribute.
        NXMLItem library = ReadLibrary();
        NPresetItemList presets;
        NCollectPresetItems(library, presets);
        for (const NXMLItem* preset : presets)
            if (Utf8(preset->GetAttributeOr("name", "")) == name) {
                NXMLItem plain;
                // The value is read from the expanded item, not from the stored one, so the form
                // in which the file keeps a preset does not matter.
                NExpandPresetItem(*preset, plain);
                return Utf8(plain.GetAttributeOr("value", "-"));
            }
        return "(missing)";
    }

    // The port belongs to the server object, so the address has to be built anew for each server.
    static NString AddressOf(const LoopbackServer& server) {
        return NString::FromNarrow(("http://" + server.Address() + "/nonlinepresetexchange.php").c_str());
    }
    // Returns the number of presets the exchange added to the library, not the number received or
    // sent.
    int32_t Exchange(const LoopbackServer& server) {
        return NExchangePresetsOnline(manager, AddressOf(server), parent);
    }
    /// The message the exchange fails with; "(none)" when it succeeds.
    std::string Failure(const LoopbackServer& server) {
        // Only NException is turned into text; anything else leaves the helper and fails the case.
        try {
            Exchange(server);
        } catch (const NException& error) {
            return Utf8(error.Message());
        }
        return "(none)";
    }

    // `manager` keeps a pointer to `sound`. Members are destroyed in reverse order, so `sound` has
    // to stay declared before it.
    Sound sound;
    NPresetManagerT<Sound> manager;
    NString path;
    NControl* parent = nullptr;
};

TEST_F(PresetExchange, TwoExchangesMergeStampAndSendOwnPresetsOnce) {
    WriteLibrary(kOwnLibrary);
    ExchangeService service;
    // Replies are handed out in the order they are queued, one for each receive.
    service.QueueReceive(Reply::Zlib(kFirstReply));
    service.QueueReceive(Reply::Zlib(R"(<presets>
      <preset name="Shared A" ExchangeIndex="3" value="20"/>
      <Directory Name="New"><preset name="Shared D" ExchangeIndex="7" value="21"/></Directory>
    </presets>)"));
    LoopbackServer server(service.GetResponder());

    const NDateTime before = NDateTime::LocalNow();
    // Five presets arrive and three are added: Ancient has no index and counts as old, and bright
    // meets the user's Bright in the same folder, as names are compared without regard to case.
    EXPECT_EQ(Exchange(server), 3);
    NXMLItem library = ReadLibrary();
    // The highest index received is 5, so the added presets and the library get 5 + 1 = 6,
    // whatever their own index was. After the send the user's presets are marked 0, including
    // those kept back, so none of them is considered again. The folder "keys" of the reply went
    // into the existing "Keys".
    EXPECT_EQ(Listing(library), (std::vector<std::string>{"Warm pad=0", "=0", "Shared A=6", "Keys/Bright=0",
                                                          "Keys/My PRESET 2=0", "Keys/Shared B=6",
                                                          "Drafts/Old/Default preset=0", "New/Shared C=6"}));
    EXPECT_EQ(Utf8(library.GetAttributeOr("ExchangeIndex", "-")), "6");
    const NDateTime stamp = NDateTime::FromText(library.GetAttributeOr("LastOnlineExchange", ""));
    // The stamp has been through text, so a second of slack allows for a lost fraction.
    EXPECT_LE(before.ToSeconds() - 1, stamp.ToSeconds());
    // Received presets keep what they hold; a received name the folder has already is not taken.
    EXPECT_EQ(ValueOf("Shared B"), "12");
    EXPECT_EQ(ValueOf("Bright"), "3");

    const std::vector<Request> requests = server.Requests();
    // The lines below index into the list, so a wrong count has to end the case here.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/nonlinepresetexchange.php");
    // A receive carries no data; the field appears only with the send.
    EXPECT_EQ(requests[0].FieldNames(), (std::vector<std::string>{"id", "cmd"}));
    EXPECT_EQ(requests[0].Field("id"), "Exchangetest");
    EXPECT_EQ(requests[0].Field("cmd"), "receive");
    EXPECT_EQ(requests[1].FieldNames(), (std::vector<std::string>{"id", "cmd", "data"}));
    EXPECT_EQ(requests[1].Field("cmd"), "send");
    const std::string data = requests[1].Field("data").value_or("");
    // Decoding and encoding again gives the same text only if the digits were already in the
    // encoder's upper case.
    EXPECT_EQ(data, testsupport::HexEncode(*testsupport::HexDecode(data))) << "not upper-case hexadecimal";
    ASSERT_EQ(service.SentDocuments().size(), 1u);
    const NXMLItem sent = Parse(service.SentDocuments()[0]);
    // The unnamed preset and the two with "preset" in their names, in whatever case, are left out.
    // Those that are sent carry no index.
    EXPECT_EQ(Listing(sent), (std::vector<std::string>{"Warm pad=-", "Keys/Bright=-"}));
    // `Listing` shows a folder only through its presets, so an empty Drafts in the document would
    // go unnoticed without this check.
    std::vector<std::string> folders;
    Folders(sent, "", folders);
    EXPECT_EQ(folders, std::vector<std::string>{"Keys/"});

    // The second time: what is older than the library's index stays out, nothing of the user's is sent
    // again, and a preset the user stored meanwhile is.
    NXMLItem edited = ReadLibrary();
    // Without an ExchangeIndex the preset counts as the user's own and not yet offered, as one
    // newly stored would.
    edited.AddSubItem("preset")->SetAttribute("name", "Fresh");
    NSavePresetLibrary(edited, path);
    // Shared A comes with index 3, below the library's 6, and is dropped. Shared D has 7 and is
    // added, which moves the library to 7 + 1 = 8.
    EXPECT_EQ(Exchange(server), 1);
    library = ReadLibrary();
    // Presets from the first exchange keep their 6; only what was added this time gets 8. Fresh is
    // now 0, as it has been sent.
    EXPECT_EQ(Listing(library),
              (std::vector<std::string>{"Warm pad=0", "=0", "Shared A=6", "Fresh=0", "Keys/Bright=0",
                                        "Keys/My PRESET 2=0", "Keys/Shared B=6",
                                        "Drafts/Old/Default preset=0", "New/Shared C=6", "New/Shared D=8"}));
    EXPECT_EQ(Utf8(library.GetAttributeOr("ExchangeIndex", "-")), "8");
    // The second reply offered 20 for this name, so 10 shows that the stored preset was not
    // replaced.
    EXPECT_EQ(ValueOf("Shared A"), "10");
    EXPECT_EQ(service.Commands(), (std::vector<std::string>{"receive", "send", "receive", "send"}));
    ASSERT_EQ(service.SentDocuments().size(), 2u);
    EXPECT_EQ(Listing(Parse(service.SentDocuments()[1])), std::vector<std::string>{"Fresh=-"});

    // A third exchange with nothing of the user's left to offer sends nothing.
    EXPECT_EQ(Exchange(server), 0);
    // Four commands came from the first two exchanges, and the fifth is the receive of this one.
    EXPECT_EQ(service.Commands().size(), 5u);
}

TEST_F(PresetExchange, AMissingLibraryStartsEmptyAndAPlainXMLReplyIsTaken) {
    // The constructor has deleted the file, and `Reply::Ok` sends the document uncompressed.
    LoopbackServer server({Reply::Ok(kFirstReply)});
    // This is the same reply that added three before. With no Bright in the way, bright is taken
    // as well; Ancient is still dropped although the library has no index yet.
    EXPECT_EQ(Exchange(server), 4);
    const NXMLItem library = ReadLibrary();
    EXPECT_EQ(Utf8(library.GetName()), "presets");
    EXPECT_EQ(Listing(library),
              (std::vector<std::string>{"Shared A=6", "keys/Shared B=6", "keys/bright=6", "New/Shared C=6"}));
    // Nothing of the user's: no send.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(PresetExchange, AFailedReceiveKeepsOnlyTheTimeOfTheAttempt) {
    // One byte over the limit for expanded data, yet repeated blanks deflate to very little, so
    // the body itself is short and only the inflated size can be the reason for refusing it.
    const std::string bomb = std::string(kMaxExpandedPresetBytes + 1, ' ');
    // The value alone is as long as the limit for a body, so the markup around it takes the whole
    // over. It is sent uncompressed, which tests the length of the body and not that of the
    // inflated text.
    const std::string tooLong = "<presets><preset name=\"x\" ExchangeIndex=\"1\" value=\"" +
                                std::string(kMaxCompressedPresetBytes, 'x') + "\"/></presets>";
    // The error page carries a complete, valid reply, so the status alone has to make it fail. The
    // index 2147483647 is refused because the next one would not fit int32_t.
    const struct {
        const char* what;
        Reply reply;
    } cases[] = {
        {"error page", Reply::Status(500, "Internal Server Error", testsupport::Deflate(kFirstReply))},
        {"no XML", Reply::Ok("Service closed for maintenance")},
        {"empty root", Reply::Zlib("<presets/>")},
        {"cut off", Reply::CutOff(testsupport::Deflate(kFirstReply), 20)},
        {"inflates too far",
         Reply::Ok(testsupport::Deflate("<presets><preset name=\"x\" value=\"" + bomb + "\"/></presets>"))},
        {"body too long", Reply::Ok(tooLong)},
        {"index without successor",
         Reply::Zlib("<presets><preset name=\"x\" ExchangeIndex=\"2147483647\"/></presets>")},
        {"redirect to nowhere", Reply::Redirect("/gone.php")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed receive still writes the time into the file, so each case needs a fresh
        // library.
        WriteLibrary(kOwnLibrary);
        LoopbackServer server({c.reply});
        EXPECT_EQ(Failure(server), kServerError);
        const NXMLItem library = ReadLibrary();
        // No preset was added and none of the user's was marked as offered.
        EXPECT_EQ(Listing(library), Listing(Parse(kOwnLibrary)));
        EXPECT_NE(library.FindAttribute("LastOnlineExchange"), nullptr);
        // An index written here would make a later exchange drop presets as old that this library
        // has never received.
        EXPECT_EQ(library.FindAttribute("ExchangeIndex"), nullptr);
        // The redirect is followed, which makes a second request; the other cases end after the
        // first.
        EXPECT_EQ(server.Requests().size(), std::string(c.what) == "redirect to nowhere" ? 2u : 1u);
    }
}

TEST_F(PresetExchange, NoServerIsAFailedReceive) {
    WriteLibrary(kOwnLibrary);
    uint16_t port = 0;
    {
        // The server is opened only to learn a free port. The inner scope closes it again, so that
        // nothing listens there when the exchange connects.
        LoopbackServer closed;
        port = closed.Port();
    }
    const NString address = NString::FromNarrow(
        ("http://127.0.0.1:" + std::to_string(port) + "/nonlinepresetexchange.php").c_str());
    try {
        NExchangePresetsOnline(manager, address, parent);
        // Without this line the case would pass if the exchange did not throw.
        ADD_FAILURE() << "no failure";
    } catch (const NException& error) {
        EXPECT_EQ(Utf8(error.Message()), kServerError);
    }
    // Failing to connect is treated like any other failed receive: the attempt leaves its time
    // behind.
    EXPECT_NE(ReadLibrary().FindAttribute("LastOnlineExchange"), nullptr);
}

TEST_F(PresetExchange, AFailedSendLeavesTheFileAsItWas) {
    // The refusal has OK in its second line and the error page has OK as its body, so neither a
    // search through the whole body nor a body read without its status would pass.
    const struct {
        const char* what;
        Reply reply;
        const char* message;
    } cases[] = {
        {"refused", Reply::Ok("ERROR quota\nOK"), kServerError},
        {"error page", Reply::Status(503, "Busy", "OK"), kServerError},
        {"empty", Reply::Ok(""), kServerError},
        {"cut off", Reply::CutOff("OK\n", 1), kServerError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLibrary(kOwnLibrary);
        const std::string before = FileText();
        ExchangeService service;
        service.QueueReceive(Reply::Zlib(kFirstReply));
        service.QueueSend(c.reply);
        LoopbackServer server(service.GetResponder());
        EXPECT_EQ(Failure(server), c.message);
        // The merge is not saved before the server has accepted the send. Even the time of the
        // attempt is missing, unlike after a failed receive, and the user's presets stay unmarked,
        // so the next exchange offers them again.
        EXPECT_EQ(FileText(), before);
        EXPECT_EQ(service.Commands(), (std::vector<std::string>{"receive", "send"}));
    }
    // A first line of "ok" with blanks around it counts, a second line is not read.
    WriteLibrary(kOwnLibrary);
    ExchangeService service;
    service.QueueReceive(Reply::Zlib(kFirstReply));
    // The carriage return before the line feed has to be trimmed along with the blanks.
    service.QueueSend(Reply::Ok(" ok \r\nanything"));
    LoopbackServer server(service.GetResponder());
    EXPECT_EQ(Failure(server), "(none)");
}

TEST_F(PresetExchange, RefusedRepliesChangeNothing) {
    // Each reply also holds a preset that could be merged, so a merge that stopped halfway would
    // show in the file. A preset without name fails as a server error, a folder without name with
    // the message about the attribute.
    const struct {
        const char* what;
        const char* reply;
        const char* message;
    } cases[] = {
        {"preset without name", R"(<presets><preset name="a" ExchangeIndex="3"/><Directory Name="F">
           <preset ExchangeIndex="4"/></Directory></presets>)",
         kServerError},
        {"folder without name", R"(<presets><preset name="a" ExchangeIndex="3"/>
           <Directory><preset name="b" ExchangeIndex="1"/></Directory></presets>)",
         "Could not find required attribute (Name)."},
        {"nested folder without name", R"(<presets><Directory Name="F"><Directory/></Directory>
           <preset name="a" ExchangeIndex="3"/></presets>)",
         "Could not find required attribute (Name)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLibrary(kOwnLibrary);
        const std::string before = FileText();
        ExchangeService service;
        service.QueueReceive(Reply::Zlib(c.reply));
        LoopbackServer server(service.GetResponder());
        EXPECT_EQ(Failure(server), c.message);
        // These replies were received in full and refused for their content, and here not even the
        // time of the attempt is written.
        EXPECT_EQ(FileText(), before);
        // The refusal comes before the send, so the user's presets do not leave the machine.
        EXPECT_EQ(service.Commands(), std::vector<std::string>{"receive"});
    }
}

TEST_F(PresetExchange, ALibraryThatDoesNotReadIsNeverWrittenOver) {
    // An unclosed root, plain text and an empty file. The empty file is an error here, whereas a
    // missing file starts an empty library.
    for (const char* text : {"<Exchangetestpresets><preset name=\"a\"/>", "not a library", ""}) {
        SCOPED_TRACE(text);
        WriteLibrary(text);
        ExchangeService service;
        service.QueueReceive(Reply::Zlib(kFirstReply));
        LoopbackServer server(service.GetResponder());
        // The three texts may fail with different messages, so only the fact of failing is
        // checked.
        EXPECT_NE(Failure(server), "(none)");
        EXPECT_EQ(FileText(), text);
        // The library is read before the server is contacted, so a damaged one ends the exchange
        // without a connection.
        EXPECT_EQ(server.Connections(), 0);
    }
}

TEST_F(PresetExchange, APresetStoredDuringTheExchangeStaysAndIsOfferedNextTime) {
    // Another window stores a preset while the exchange waits for the server; in the second case another
    // exchange has caught the library up further meanwhile, and its index stays.
    const struct {
        const char* indexMeanwhile; ///< null: left as it was
        const char* indexAfter;
    } cases[] = {{nullptr, "6"}, {"9", "9"}, {"4", "6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indexMeanwhile != nullptr ? c.indexMeanwhile : "none");
        WriteLibrary(kOwnLibrary);
        ExchangeService service;
        service.QueueReceive(Reply::Zlib(kFirstReply));
        const testsupport::Responder answer = service.GetResponder();
        // The file is changed before the send is answered, so the exchange has already read the
        // library but has not saved it yet. The lambda refers to `answer` and `service`, which
        // therefore have to be declared before the server and outlive it.
        LoopbackServer server([&](const Request& request) {
            if (request.Field("cmd") == "send") {
                NXMLItem library = ReadLibrary();
                library.AddSubItem("preset")->SetAttribute("name", "Stored meanwhile");
                if (c.indexMeanwhile != nullptr)
                    library.SetAttribute("ExchangeIndex", c.indexMeanwhile);
                NSavePresetLibrary(library, path);
            }
            return answer(request);
        });
        EXPECT_EQ(Exchange(server), 3);
        const NXMLItem library = ReadLibrary();
        // The new preset survives, so the result is merged into the file as it is now, not into
        // the copy read at the start. It has no index because it was not part of what was sent; a
        // 0 would keep it from ever being offered. The received presets get 6 in all three cases,
        // even where the library says 9.
        EXPECT_EQ(Listing(library),
                  (std::vector<std::string>{"Warm pad=0", "=0", "Stored meanwhile=-", "Shared A=6",
                                            "Keys/Bright=0", "Keys/My PRESET 2=0", "Keys/Shared B=6",
                                            "Drafts/Old/Default preset=0", "New/Shared C=6"}));
        EXPECT_EQ(Utf8(library.GetAttributeOr("ExchangeIndex", "-")), c.indexAfter);
        EXPECT_NE(library.FindAttribute("LastOnlineExchange"), nullptr);
    }
}

TEST_F(PresetExchange, AParentThatGoesWhileTheProgressWindowRunsEndsTheExchangeWithoutSaving) {
    WriteLibrary(kOwnLibrary);
    const std::string before = FileText();
    ExchangeService service;
    service.QueueReceive(Reply::Zlib(kFirstReply));
    LoopbackServer server(service.GetResponder());
    // The first time the progress window lets messages through, the host closes the editor.
    Desktop().Post([this] {
        NControl* editor = parent;
        // From here on `parent` points to a deleted window, so nothing after this may use it.
        DeleteWindow(*editor);
    });
    EXPECT_EQ(Failure(server), "Processing has been cancelled.");
    // A cancelled exchange does not record its time either.
    EXPECT_EQ(FileText(), before);
    // The connection was made, but no request went out on it.
    for (const Request& request : server.Requests())
        EXPECT_EQ(request.method, "");
}

} // namespace
