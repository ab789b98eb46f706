#pragma once

#include "platform/NPlatformSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

/// What the server does with one connection, after it has read the request.
struct Answer {
    enum class Then {
        Close,      ///< sends `reply` and closes the connection
        StaySilent, ///< sends `reply` (may be empty), then keeps the connection open without a word
        DoNotRead,  ///< reads nothing, sends nothing, keeps the connection open
    };
    std::string reply;
    Then then = Then::Close;
};

/// A server on 127.0.0.1 that answers each connection, in turn, with the next of its answers, and keeps
/// every request it read: the header up to its empty line, and as many bytes of body as its
/// "Content-Length" announces. It serves in a thread of its own until it is destroyed.
class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<Answer> answers) : answers_(std::move(answers)) {
        EXPECT_TRUE(listener_.Listen(nt::platform::kLoopbackAddress, 0).Ok());
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const noexcept { return listener_.Port(); }

    /// The requests read so far, one per connection.
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }
    /// The number of connections accepted so far.
    int Connections() const noexcept { return connections_; }

private:
    void Serve() {
        std::vector<nt::platform::Socket> open;
        for (const Answer& answer : answers_) {
            nt::platform::Socket connection;
            while (!stop_) {
                auto accepted = listener_.Accept(50);
                if (accepted) {
                    connection = std::move(accepted).Value();
                    break;
                }
            }
            if (stop_)
                return;
            ++connections_;
            if (answer.then != Answer::Then::DoNotRead) {
                std::string request = ReadRequest(connection);
                std::lock_guard<std::mutex> guard(lock_);
                requests_.push_back(std::move(request));
            }
            SendAll(connection, answer.reply);
            if (answer.then != Answer::Then::Close)
                open.push_back(std::move(connection));
        }
        while (!stop_)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    std::string ReadRequest(nt::platform::Socket& connection) {
        std::string text;
        size_t wanted = std::string::npos;
        char buffer[4096];
        while (!stop_ && (wanted == std::string::npos || text.size() < wanted)) {
            auto got = connection.Receive(buffer, sizeof buffer, 50);
            if (!got) {
                if (nt::platform::IsTimeOut(got.GetStatus()))
                    continue;
                break;
            }
            if (got.Value() == 0)
                break;
            text.append(buffer, got.Value());
            if (wanted == std::string::npos)
                wanted = RequestLength(text);
        }
        return text;
    }

    /// The whole request's length once its header is complete, else npos.
    static size_t RequestLength(const std::string& text) {
        const size_t end = text.find("\n\n");
        if (end == std::string::npos)
            return std::string::npos;
        size_t length = end + 2;
        const std::string key = "Content-Length: ";
        if (const size_t at = text.find(key); at != std::string::npos && at < end)
            length += std::stoul(text.substr(at + key.size()));
        return length;
    }

    static void SendAll(nt::platform::Socket& connection, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            auto put = connection.Send(bytes.data() + sent, bytes.size() - sent, 5000);
            if (!put)
                return;
            sent += put.Value();
        }
    }

    std::vector<Answer> answers_;
    nt::platform::TcpListener listener_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex lock_;
    std::vector<std::string> requests_;
};

} // namespace testsupport
