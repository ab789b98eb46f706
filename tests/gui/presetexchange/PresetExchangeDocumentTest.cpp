// The exchange's document work without a window manager, on a reply fetched from the test HTTP server:
// the cases of the emulated 32-bit run, where index arithmetic and sizes may differ.
#include "data/net/NHTTPStream.h"
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "gui/presets/NPresetExchangeDocument.h"
#include "presets/NPresetLibrary.h"
#include "support/NTestText.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::LoopbackServer;
using testsupport::Reply;

/// The reply body of `reply` as the exchange reads it from the server.
bool Fetch(const Reply& reply, NXMLItem& received) {
    LoopbackServer server({reply});
    NHTTPStream stream;
    stream.OpenPost("127.0.0.1", "/nonlinepresetexchange.php", nullptr, server.Port());
    // The reply is read only after the request has succeeded, so false stands for either step
    // failing.
    return stream.SendRequest(1) && NReadPresetExchangeReply(stream, received);
}

NXMLItem Library(const char* markup) {
    NMemoryStream stream;
    stream.Write(markup, static_cast<int32_t>(std::char_traits<char>::length(markup)));
    // Writing leaves the position at the end of the stream, so the parser would find nothing
    // without going back.
    stream.Seek(0, NSeekOrigin::Start);
    NXMLItem library;
    library.LoadFromStream(stream);
    return library;
}

TEST(PresetExchangeDocuments, TheLargestIndexLeavesRoomForTheNextOne) {
    // The value for `next` is the highest index plus one and has to fit int32_t: 2147483646 gives
    // 2147483647, while 2147483647 has no successor and is refused. For -5 the result is 1, not
    // -4.
    const struct {
        const char* index;
        NPresetExchangeReplyCheck check;
        int32_t next;
    } cases[] = {
        {"2147483646", NPresetExchangeReplyCheck::Usable, 2147483647},
        {"2147483647", NPresetExchangeReplyCheck::IndexOutOfRange, 0},
        {"99999999999", NPresetExchangeReplyCheck::IndexOutOfRange, 0},
        {"-5", NPresetExchangeReplyCheck::Usable, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        NXMLItem received;
        ASSERT_TRUE(Fetch(Reply::Zlib(std::string("<presets><preset name=\"a\" ExchangeIndex=\"") + c.index +
                                      "\"/></presets>"),
                          received));
        ASSERT_EQ(NCheckPresetExchangeReply(received), c.check);
        if (c.check != NPresetExchangeReplyCheck::Usable)
            continue;
        // An index of -10 lies below every usable case, so even the preset with -5 counts as new
        // and is merged.
        NXMLItem library = Library("<presets ExchangeIndex=\"-10\"/>");
        EXPECT_EQ(NDropOldExchangePresets(library, received), c.next);
        EXPECT_EQ(NMergePresetFolder(library, received, c.next).added, 1);
    }
}

TEST(PresetExchangeDocuments, TheSendDocumentHoldsOnlyOwnPresetsInTheFoldersThatHaveThem) {
    NXMLItem library = Library(R"(<p>
        <preset name="Mine"/><preset name="Got" ExchangeIndex="4"/><preset name="presetA"/>
        <Directory Name="A"><Directory Name="B"><preset name="Deep"/></Directory><Directory Name="C"/></Directory>
        <Directory Name="D"><preset name="x" ExchangeIndex="0"/></Directory></p>)");
    NXMLItem send;
    // Mine and Deep make the 2: Got and x carry an index, and presetA stays out for its name.
    EXPECT_EQ(NBuildPresetExchangeSend(library, send), 2);
    ASSERT_EQ(send.GetSubItemCount(), 2);
    EXPECT_EQ(Utf8(send.GetSubItemAt(0)->GetAttributeOr("name", "")), "Mine");
    const NXMLItem& a = *send.GetSubItemAt(1);
    // C holds no preset, so A arrives with B alone; D is missing from the top level for the same
    // reason.
    ASSERT_EQ(a.GetSubItemCount(), 1);
    EXPECT_EQ(Utf8(a.GetSubItemAt(0)->GetAttributeOr("Name", "")), "B");
    const NPresetPlaces offered = NCollectUnofferedPresets(library);
    // Mine, presetA and Deep have no index. A preset kept back for its name still counts here,
    // unlike in the send document.
    EXPECT_EQ(offered.size(), 3u);
    // The places come from `library` but are applied to a copy, so that each way of marking works
    // on a tree without marks from the other.
    NXMLItem copy(library);
    EXPECT_EQ(NMarkOfferedPresets(copy, offered), NMarkExchangeIndex(library, false, "0"));
}

} // namespace
