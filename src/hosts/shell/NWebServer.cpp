#include "hosts/shell/NWebServer.h"

#include "foundation/text/NFormatter.h"
#include "foundation/time/NDateTime.h"

#include <cstdint>
#include <mutex>

namespace {

struct WebServerSetting {
    std::mutex lock;
    NString testServer;
};

WebServerSetting& Setting() {
    static WebServerSetting setting;
    return setting;
}

} // namespace

NString NGetWebServer() {
    WebServerSetting& setting = Setting();
    std::lock_guard<std::mutex> guard(setting.lock);
    return setting.testServer.IsEmpty() ? NString(NT_WEB_SERVER) : setting.testServer;
}

NString NGetWebServerAddress(const NString& path) {
    return NGetWebServer() + path;
}

NString NGetSupportAddress() {
    return NString(NT_SUPPORT_ADDRESS);
}

NString NGetSubmissionCheckCode() {
    const int32_t year = NDateTime::UtcNow().date.year;
    // The product wraps as the server's 32-bit arithmetic does.
    const auto product =
        static_cast<int32_t>(static_cast<uint32_t>(year) * static_cast<uint32_t>(NT_SUBMISSION_CHECK));
    return NIntegerToString(product);
}

void NSetWebServerForTesting(const NString& server) {
    WebServerSetting& setting = Setting();
    std::lock_guard<std::mutex> guard(setting.lock);
    setting.testServer = server;
}
