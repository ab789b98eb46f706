/*
 * These tests run TCP over the loopback address inside one process and one thread, and also cover
 * datagrams, address text and name lookup. LoopbackPair sets up the listener, client and accepted
 * server socket that the data tests share. Calls that could block carry a time limit, so a silent
 * peer ends in a time-out that IsTimeOut can tell from other failures.
 */
#include "platform/NPlatformSocket.h"

#include "platform/NPlatformClock.h"

#include <cstring>
#include <gtest/gtest.h>

namespace nt::platform {
namespace {

int ElapsedMs(std::int64_t since) {
    return static_cast<int>((CounterNow() - since) * 1000 / CounterFrequency());
}

/// A loopback listener and one client connected to it, with the server's side of the connection.
struct LoopbackPair {
    TcpListener listener;
    Socket client;
    Socket server;

    // Port 0 lets the system choose a free port, which Port then reports to the client. One thread
    // can connect first and accept afterwards, because the system completes the connection while
    // it waits in the listener's queue. The checks are EXPECT, since ASSERT returns from the
    // function and cannot be used in a constructor.
    LoopbackPair() {
        EXPECT_TRUE(listener.Listen(kLoopbackAddress, 0).Ok());
        EXPECT_NE(listener.Port(), 0);
        EXPECT_TRUE(client.ConnectTcp(kLoopbackAddress, listener.Port(), 5000).Ok());
        auto accepted = listener.Accept(5000);
        EXPECT_TRUE(accepted.Ok());
        server = std::move(accepted).Value();
    }
};

// TCP keeps no message borders, so the text may arrive in pieces and is collected until the count
// is reached. A failure or a closed peer ends the loop early, and the shorter text then fails the
// caller's comparison.
std::string ReceiveExactly(Socket& socket, std::size_t count) {
    std::string text;
    char buffer[256];
    while (text.size() < count) {
        // The request is limited to what is still missing, so bytes that belong to a later message
        // stay in the socket.
        auto got = socket.Receive(buffer, std::min(sizeof buffer, count - text.size()), 5000);
        if (!got || got.Value() == 0)
            break;
        text.append(buffer, got.Value());
    }
    return text;
}

TEST(Socket, ConnectedPairCarriesDataBothWaysAndSeesTheClose) {
    ASSERT_TRUE(StartNetworking().Ok());
    LoopbackPair pair;
    ASSERT_TRUE(pair.server.IsOpen());
    const std::string request = "GET / HTTP/1.0\r\n\r\n";
    std::size_t sent = 0;
    // Send may take only part of the data, so the loop continues from the first byte not yet sent.
    while (sent < request.size()) {
        auto put = pair.client.Send(request.data() + sent, request.size() - sent, kDefaultNetworkTimeoutMs);
        ASSERT_TRUE(put.Ok());
        sent += put.Value();
    }
    EXPECT_EQ(ReceiveExactly(pair.server, request.size()), request);
    ASSERT_TRUE(pair.server.Send("OK", 2, 5000).Ok());
    EXPECT_EQ(ReceiveExactly(pair.client, 2), "OK");

    pair.server.Close();
    char buffer[8];
    auto end = pair.client.Receive(buffer, sizeof buffer, 5000);
    // An orderly close is a successful receive of 0 bytes, not an error.
    ASSERT_TRUE(end.Ok());
    EXPECT_EQ(end.Value(), 0u) << "the peer closed";
    EXPECT_EQ(pair.client.Send(buffer, 0, 5000).Value(), 0u);
}

TEST(Socket, ReceiveTimesOutAgainstASilentPeer) {
    LoopbackPair pair;
    char buffer[16];
    const std::int64_t start = CounterNow();
    auto got = pair.client.Receive(buffer, sizeof buffer, 300);
    const int elapsed = ElapsedMs(start);
    EXPECT_FALSE(got.Ok());
    EXPECT_TRUE(IsTimeOut(got.GetStatus()));
    // The lower bound shows that the call really waited; 250 instead of 300 allows for coarse
    // timers.
    EXPECT_GE(elapsed, 250);
    EXPECT_LT(elapsed, 10000);
    EXPECT_TRUE(pair.client.IsOpen()) << "a time-out leaves the connection usable";
    ASSERT_TRUE(pair.server.Send("x", 1, 5000).Ok());
    EXPECT_EQ(ReceiveExactly(pair.client, 1), "x");
}

TEST(Socket, SendingToAPeerThatHasGoneFailsWithoutEndingTheProcess) {
    LoopbackPair pair;
    pair.server.Close();
    pair.listener.Close();
    std::vector<char> block(65536, 'z');
    bool failed = false;
    // The first sends can still succeed, because the system buffers the data before it learns that
    // the peer is gone. Up to 200 blocks of 65536 bytes, 13107200 in all, are offered, and the
    // loop stops at the first failure.
    for (int i = 0; i < 200 && !failed; ++i)
        failed = !pair.client.Send(block.data(), block.size(), 2000).Ok();
    EXPECT_TRUE(failed);
}

TEST(Socket, ConnectingWhereNobodyListensFailsAndAcceptTimesOut) {
    TcpListener listener;
    ASSERT_TRUE(listener.Listen(kLoopbackAddress, 0).Ok());
    // The port is saved now because Port returns 0 once the listener is closed, and the connection
    // attempt below needs a port where nobody listens any more.
    const std::uint16_t port = listener.Port();
    const std::int64_t start = CounterNow();
    EXPECT_FALSE(listener.Accept(200).Ok());
    EXPECT_GE(ElapsedMs(start), 150);
    listener.Close();
    EXPECT_EQ(listener.Port(), 0);

    Socket client;
    const Status status = client.ConnectTcp(kLoopbackAddress, port, 5000);
    EXPECT_FALSE(status.Ok());
    EXPECT_FALSE(IsTimeOut(status)) << "refused, not timed out";
    EXPECT_FALSE(client.IsOpen());
    char byte;
    EXPECT_FALSE(client.Receive(&byte, 1, 0).Ok());
}

TEST(Socket, DatagramsGoOutToALoopbackPort) {
    Socket socket;
    ASSERT_TRUE(socket.OpenDatagram().Ok());
    // Success means that the four bytes were handed to the system; nothing here checks that a
    // receiver got them.
    auto sent = socket.SendTo("ping", 4, kLoopbackAddress, 9, 1000);
    ASSERT_TRUE(sent.Ok());
    EXPECT_EQ(sent.Value(), 4u);
}

TEST(NetworkAddress, DottedDecimalTextIsReadStrictlyAndWrittenBack) {
    struct Case {
        const char* text;
        std::optional<IPv4Address> address;
    };
    const Case cases[] = {
        {"127.0.0.1", kLoopbackAddress},
        {"10.1.2.3", 0x0A010203},
        {"255.255.255.255", 0xFFFFFFFF},
        {"0.0.0.0", 0},
        {"256.1.1.1", {}},
        {"1.2.3", {}},
        {"1.2.3.4.5", {}},
        {"1.2.3.4 ", {}},
        {"a.b.c.d", {}},
        {"", {}},
        {"1..2.3", {}},
        {"0001.2.3.4", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIPv4(c.text), c.address) << c.text;
    EXPECT_EQ(FormatIPv4(0x0A010203), "10.1.2.3");
    EXPECT_EQ(FormatIPv4(kLoopbackAddress), "127.0.0.1");
}

TEST(NetworkAddress, LocalNamesResolveWithoutTheNetwork) {
    const auto numeric = ResolveHostName("127.0.0.1");
    ASSERT_TRUE(numeric.Ok());
    EXPECT_EQ(numeric.Value().address, kLoopbackAddress);
    const auto local = ResolveHostName("localhost");
    ASSERT_TRUE(local.Ok());
    // Only the top byte is compared, so any address in 127.x.x.x is accepted for localhost.
    EXPECT_EQ(local.Value().address >> 24, 127u);
    const auto host = LocalHostName();
    ASSERT_TRUE(host.Ok());
    EXPECT_FALSE(host.Value().empty());
}

} // namespace
} // namespace nt::platform
