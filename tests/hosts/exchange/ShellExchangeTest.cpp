// The exchange switch in the plug-in configuration and the settings window's "Exchange now!".
#include "ExchangeTestSupport.h"

#include "LoopbackServer.h"
#include "data/module/NConfiguration.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace exchangetest;
using testsupport::ExchangeService;
using testsupport::LoopbackServer;
using testsupport::Reply;

/// A key of the plug-in configuration file; nothing without the key or file.
std::optional<std::string> Stored(const char* key) {
    NXMLItem configuration;
    try {
        // A load that answers false and one that throws both end as nothing, so a caller cannot
        // tell a missing file from one that does not read.
        if (!configuration.LoadFromFile(NGetPluginConfigurationPath()))
            return std::nullopt;
    } catch (const NException&) {
        return std::nullopt;
    }
    const NAttribute* stored = configuration.FindAttribute(key);
    if (stored == nullptr)
        return std::nullopt;
    return Utf8(stored->value);
}

void WriteConfiguration(const std::string& text) {
    const NString path = NGetPluginConfigurationPath();
    NCreatePath(NGetDirectoryFromPath(path));
    NStdFileStream file(path, NStdFileStream::kCreateForWriting);
    file.Write(text.data(), static_cast<int32_t>(text.size()));
    file.Close();
}

class ShellExchange : public ExchangeFixture {
protected:
    // The configuration file outlasts a test, so each test first removes what an earlier one left.
    // A folder in its place needs a different call from a file.
    ShellExchange() {
        const NString path = NGetPluginConfigurationPath();
        if (NDirectoryExists(path))
            NRemoveDirectory(path);
        else if (NPathExists(path))
            NDeleteFile(path);
    }
    // Only the folder made by BlockConfiguration is removed here, so that it does not block
    // whatever uses the path next. A plain file stays until the next constructor of this fixture
    // deletes it.
    ~ShellExchange() override {
        const NString path = NGetPluginConfigurationPath();
        if (NDirectoryExists(path))
            NRemoveDirectory(path);
    }
    NString Address() const { return plugin->GetPresetManager().GetExchangeAddress(); }
    /// The configuration file cannot be opened: a folder stands in its place.
    static void BlockConfiguration() {
        // The file has to go first, since a folder cannot be created under a name that a file
        // holds.
        const NString path = NGetPluginConfigurationPath();
        if (NPathExists(path))
            NDeleteFile(path);
        NCreatePath(path);
    }
};

TEST_F(ShellExchange, TheExchangeAddressIsOnTheWebServer) {
    NSetWebServerForTesting("127.0.0.1:8123");
    EXPECT_EQ(Utf8(NNimbrelAudioEffectPlugin::GetPresetExchangeAddress()),
              "http://127.0.0.1:8123/nonlinepresetexchange.php");
}

TEST_F(ShellExchange, TheEditorBuildSwitchesTheExchangeOnAsTheConfigurationSays) {
    const NString exchange = NNimbrelAudioEffectPlugin::GetPresetExchangeAddress();
    // Each row gives the file before the call, the address before it, the key expected in the file
    // afterwards and whether the exchange ends up on. A missing key is written as "0", while a key
    // that is there keeps its text. "256" counts as on and "on" does not, so the value is read as
    // a number. The last row shows that off leaves an address that was already set.
    const struct {
        const char* configuration; ///< null: no file
        const char* before;        ///< the manager's address before
        std::optional<std::string> stored;
        bool on;
    } cases[] = {
        {nullptr, "", "0", false},
        {"<Configuration Surround=\"1\"/>", "", "0", false},
        {"<Configuration OnlinePresetExchange=\"1\"/>", "", "1", true},
        {"<Configuration OnlinePresetExchange=\"256\"/>", "", "256", true},
        {"<Configuration OnlinePresetExchange=\"on\"/>", "", "on", false},
        {"<Configuration OnlinePresetExchange=\"0\"/>", "http://elsewhere", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configuration != nullptr ? c.configuration : "no file");
        const NString path = NGetPluginConfigurationPath();
        // The row before has left a file with the key in it, which would hide the case of no file.
        if (NPathExists(path))
            NDeleteFile(path);
        if (c.configuration != nullptr)
            WriteConfiguration(c.configuration);
        plugin->GetPresetManager().SetExchangeAddress(c.before);
        plugin->ApplyOnlinePresetExchangeSetting();
        EXPECT_EQ(Stored("OnlinePresetExchange"), c.stored);
        EXPECT_EQ(Utf8(Address()), c.on ? Utf8(exchange) : std::string(c.before));
    }
    // A configuration that cannot be opened is left alone and counts as off.
    BlockConfiguration();
    plugin->GetPresetManager().SetExchangeAddress(NString());
    plugin->ApplyOnlinePresetExchangeSetting();
    EXPECT_TRUE(Address().IsEmpty());
    EXPECT_TRUE(NDirectoryExists(NGetPluginConfigurationPath()));
}

TEST_F(ShellExchange, TheSwitchWritesTheKeyAndSetsOrClearsTheAddress) {
    WriteConfiguration("<Configuration Surround=\"1\"/>");
    plugin->SetOnlinePresetExchange(true);
    EXPECT_EQ(Stored("OnlinePresetExchange"), "1");
    EXPECT_EQ(Address(), NNimbrelAudioEffectPlugin::GetPresetExchangeAddress());
    plugin->SetOnlinePresetExchange(false);
    EXPECT_EQ(Stored("OnlinePresetExchange"), "0");
    EXPECT_TRUE(Address().IsEmpty());
    EXPECT_EQ(Stored("Surround"), "1") << "another key was lost";

    // A file that cannot be written: the failure reaches the settings window, the address stays.
    BlockConfiguration();
    // The switch was turned off above, so the address is empty before this call. Finding it still
    // empty afterwards shows that a failed write does not leave the new address set.
    EXPECT_THROW(plugin->SetOnlinePresetExchange(true), NException);
    EXPECT_TRUE(Address().IsEmpty());
}

// Runs the "Exchange now!" command over a shown settings window, with a script already queued to
// answer one box. The script must be in place before OnExchangeNow is called, because it gets its
// turns from the message loops that run inside that call.
class ExchangeNow : public ShellExchange {
protected:
    ExchangeNow() {
        settings = &MakeWindow({300, 200}, {200, 200}, "Settings");
        Show(*settings);
        // The user answers every box with its first button.
        Script([this](NControl& front) {
            if (!IsBox(front))
                return true;
            // The script ends after this one box, so a test that expects another has to queue a
            // new script.
            AnswerBox(front, 0);
            return false;
        });
    }
    NControl* settings = nullptr;
};

TEST_F(ExchangeNow, AddedPresetsAreCountedInABoxWithoutOwner) {
    ExchangeService service;
    // The folder F is not counted but the preset inside it is: a, b and c make 3.
    service.QueueReceive(Reply::Zlib(R"(<presets><preset name="a" ExchangeIndex="1"/>
        <preset name="b" ExchangeIndex="1"/><Directory Name="F"><preset name="c" ExchangeIndex="2"/></Directory>
        </presets>)"));
    // Declared after the service and so destroyed before it, which keeps the responder from being
    // called once the service is gone.
    LoopbackServer server(service.GetResponder());
    NSetWebServerForTesting(NString::FromNarrow(server.Address().c_str()));
    // The automatic exchange is off; the button asks the server all the same.
    ASSERT_TRUE(Address().IsEmpty());
    plugin->OnExchangeNow(settings);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "Information");
    EXPECT_EQ(boxes[0].text, "3 presets have been added.");
    EXPECT_EQ(boxes[0].owner, nullptr);
    // The library was empty at the start, and the presets just received are not sent back, so one
    // command is all the server sees.
    EXPECT_EQ(service.Commands(), std::vector<std::string>{"receive"});
    EXPECT_EQ(server.Requests().at(0).path, "/nonlinepresetexchange.php");
    EXPECT_EQ(server.Requests().at(0).Field("id"), "NTessella");
    EXPECT_EQ(plugin->GetPresetManager().GetPresetCount(), 3);
}

TEST_F(ExchangeNow, NothingNewAndFailuresShowOverTheSettingsWindow) {
    // The preset in the first reply has no ExchangeIndex and is expected to count as nothing new.
    // In the second case the server answers, but with status 500, and this shows as a failure to
    // reach it. Both boxes belong to the settings window, unlike the one that counts added
    // presets.
    const struct {
        Reply reply;
        const char* kind;
        const char* text;
    } cases[] = {
        {Reply::Zlib("<presets><preset name=\"old\"/></presets>"), "Information",
         "There are no new presets available. Note that presets are managed by our administrators and this "
         "is done usually once a week."},
        {Reply::Status(500, "Internal Server Error", ""), "Error",
         "Could not access the preset exchange server."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The list keeps growing over the rows; without this the second row would find two boxes.
        boxes.clear();
        LoopbackServer server({c.reply});
        NSetWebServerForTesting(NString::FromNarrow(server.Address().c_str()));
        plugin->OnExchangeNow(settings);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, c.kind);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].owner, settings);
        // The script ended with the box it just answered, so the next row needs a new one. The one
        // queued after the last row is switched off by the fixture's destructor.
        Script([this](NControl& front) {
            if (!IsBox(front))
                return true;
            AnswerBox(front, 0);
            return false;
        });
    }
}

TEST_F(ExchangeNow, AHostThatDeletesThePlugInMeanwhileEndsTheCommandWithoutABox) {
    ExchangeService service;
    service.QueueReceive(Reply::Zlib("<presets><preset name=\"a\" ExchangeIndex=\"1\"/></presets>"));
    LoopbackServer server(service.GetResponder());
    NSetWebServerForTesting(NString::FromNarrow(server.Address().c_str()));
    // The command is called on the object itself, which the script deletes before the call
    // returns. After that the reference must not be used.
    NNimbrelAudioEffectPlugin& shell = *plugin;
    // Replaces the script from the constructor. It waits until the progress window is in front,
    // which means the exchange is under way, and deletes the plug-in at that point.
    Script([this](NControl& front) {
        if (dynamic_cast<NProgressWindow*>(&front) == nullptr)
            return !IsBox(front);
        editor = nullptr;
        plugin.reset();
        // A later turn may find the progress window in front again; resetting the pointer once
        // more then does nothing.
        return true;
    });
    shell.OnExchangeNow(settings);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(plugin, nullptr);
}

} // namespace
