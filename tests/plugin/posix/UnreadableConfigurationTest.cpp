#include "../ConfigurationTestSupport.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using testsupport::ConfigurationTest;
using testsupport::Utf8;

class State : public NPluginState {
public:
    void Store(NStoreContext&) override {}
    void InitProcessing() override {}
};

/// Something at a file's path that exists but cannot be opened as a file, for root too: a bound local
/// socket. It stands for a configuration file that another instance holds open.
class UnopenableFile {
public:
    explicit UnopenableFile(const std::string& path) : path_(path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::remove(path);
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        EXPECT_LT(path.size(), sizeof address.sun_path);
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    ~UnopenableFile() { close(socket_); }
    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;

    /// Whether the socket is still what lies at the path: nobody replaced it.
    bool Untouched() const {
        struct stat info {};
        return stat(path_.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
    }

private:
    std::string path_;
    int socket_ = -1;
};

TEST_F(ConfigurationTest, AGlobalFileThatCannotBeOpenedReadsAsDefaultsAndRefusesChanges) {
    UnopenableFile locked(Utf8(GlobalPath()));
    EXPECT_EQ(configuration_.GetEditorMode(), NEditorMode::Knobs);
    EXPECT_EQ(configuration_.GetDefaultSize(std::nullopt), (NEditorSize{0, 0}));
    EXPECT_THROW(configuration_.SetEditorMode(NEditorMode::Sliders), NException);
    EXPECT_THROW(configuration_.SetDefaultSize({300, 200}), NException);
    EXPECT_THROW(configuration_.ResetDefaultSize(), NException);
    State state;
    EXPECT_THROW(configuration_.SetDefaultSettingsToCurrent(state), NException);
    EXPECT_FALSE(configuration_.LoadDefaultSettings(state));
    EXPECT_TRUE(locked.Untouched());
}

TEST_F(ConfigurationTest, APlugInFileThatCannotBeOpenedReadsAsDefaultsAndRefusesChanges) {
    UnopenableFile locked(Utf8(NGetPluginConfigurationPath()));
    EXPECT_FALSE(configuration_.GetSurround());
    EXPECT_TRUE(configuration_.GetConfirmationEnabled());
    EXPECT_EQ(configuration_.LoadTabletMode(), std::nullopt);
    EXPECT_THROW(configuration_.SetSurround(true), NException);
    EXPECT_THROW(configuration_.SetConfirmationEnabled(false), NException);
    EXPECT_THROW(configuration_.StoreTabletMode(true), NException);
    // A reader that keeps what it read before can tell this from a file that holds nothing.
    NXMLItem item("stale");
    item.SetAttribute("x", "1");
    EXPECT_FALSE(configuration_.LoadPluginConfiguration(item));
    EXPECT_EQ(Utf8(item.Name()), "Configuration");
    EXPECT_EQ(item.GetAttributes().GetCount(), 0);
    EXPECT_TRUE(locked.Untouched());
}

} // namespace
