/*
 * Exercises the TCP client and the socket stream over real loopback sockets, covering connecting,
 * reading, writing, timeouts and datagrams. Listeners ask for port 0, so the system picks a free
 * port and tests do not compete for a fixed one. Connected supplies both ends of a connection in
 * one thread, and a test then drives one end while it watches the other. Failures are caught with
 * Thrown and judged by their message and mostly also by their code.
 */
#include "data/net/NNetErrors.h"
#include "data/net/NTCPClient.h"

#include "../support/DataTestSupport.h"
#include "foundation/NRuntime.h"
#include "foundation/text/NTranslation.h"
#include "platform/NPlatformClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using nt::platform::kLoopbackAddress;
using testsupport::Thrown;
using testsupport::Utf8;

/// A client connected to a loopback listener, with the server's end of the connection.
struct Connected {
    nt::platform::TcpListener listener;
    NTCPClient client;
    nt::platform::Socket server;

    // One thread can connect first and accept later, because the system completes the connection
    // in the listener's queue.
    Connected() {
        EXPECT_TRUE(listener.Listen(kLoopbackAddress, 0).Ok());
        client.Connect(listener.Port(), "127.0.0.1");
        auto accepted = listener.Accept(5000);
        EXPECT_TRUE(accepted.Ok());
        server = std::move(accepted).Value();
    }
};

// Multiplying before dividing keeps the milliseconds: 2,500,000 ticks at 10,000,000 per second
// give 250, while dividing first would give 0.
int ElapsedMs(int64_t since) {
    return static_cast<int>((nt::platform::CounterNow() - since) * 1000 / nt::platform::CounterFrequency());
}

TEST(TCPClient, ConnectsToDottedAndNamedHostsAndUsesTheAddress) {
    nt::platform::TcpListener listener;
    ASSERT_TRUE(listener.Listen(kLoopbackAddress, 0).Ok());
    for (const char* host : {"127.0.0.1", "localhost"}) {
        NTCPClient client;
        // A client that has not connected yet already counts as ended.
        EXPECT_TRUE(client.IsEnded());
        client.Connect(listener.Port(), host);
        EXPECT_FALSE(client.IsEnded()) << host;
        EXPECT_TRUE(client.GetRemote().valid);
        // "localhost" must lead to the same IPv4 address as the dotted form, as the listener is
        // bound to that address alone.
        EXPECT_EQ(client.GetRemote().address, kLoopbackAddress) << host;
        EXPECT_EQ(client.GetRemote().port, listener.Port());
        EXPECT_TRUE(listener.Accept(5000).Ok());
    }
}

TEST(TCPClient, FailuresNameTheirCauseWithTheNetworkCode) {
    nt::platform::TcpListener listener;
    ASSERT_TRUE(listener.Listen(kLoopbackAddress, 0).Ok());
    const uint16_t port = listener.Port();
    // Closing the listener leaves a port that was valid a moment ago with nobody listening, so the
    // connection is refused at once. The number has to be read before this.
    listener.Close();

    NTCPClient client;
    const NException refused = Thrown([&] { client.Connect(port, "127.0.0.1"); });
    EXPECT_EQ(Utf8(refused.Message()), "Could not connect to a TCP server (host 127.0.0.1, port " +
                                           std::to_string(port) + ", code -1).");
    EXPECT_EQ(refused.Code(), 512);
    // The failed attempt leaves no socket behind, and the read and write checks below depend on
    // that state.
    EXPECT_FALSE(client.HasSocket());

    // The empty labels between the dots make the host name invalid, so the lookup fails whatever
    // names the network knows.
    const NException unknown = Thrown([&] { client.Connect(80, "no..such..host"); });
    EXPECT_EQ(Utf8(unknown.Message()), "Could not resolve network name \"no..such..host\".");
    EXPECT_EQ(unknown.Code(), 512);

    char byte;
    const NException unread = Thrown([&] { client.Read(&byte, 1); });
    EXPECT_EQ(Utf8(unread.Message()), "The network socket stream has not been initialized.");
    const NException unwritten = Thrown([&] { client.Write("x", 1); });
    EXPECT_EQ(Utf8(unwritten.Message()), "Could not write to socket stream.");
    EXPECT_EQ(unwritten.Code(), 512);
}

TEST(TCPClient, AFailedSocketStartUpIsReportedAtTheFirstUse) {
    // The runtime and the translation table are shared by the whole process. Both are put back
    // before the expectations run, so that later tests do not inherit them.
    NRuntime& runtime = NRuntime::Get();
    const NRuntime::SocketStartup before = runtime.GetSocketStartup();
    runtime.SetSocketStartup(NRuntime::SocketStartup::Failed);
    auto table = std::make_unique<NTranslationTable>();
    // The key must match the untranslated message letter for letter, or the lookup finds nothing.
    table->Add("WinSock could not be initializated.", "", "Keine Sockets.");
    NInstallTranslationTable(std::move(table));
    NTCPClient client;
    const NException error = Thrown([&] { client.Connect(80, "127.0.0.1"); });
    NDeleteTranslationTable();
    runtime.SetSocketStartup(before);
    // The table is already gone here, so the translated text must have been stored in the
    // exception when it was thrown.
    EXPECT_EQ(Utf8(error.Message()), "Keine Sockets.") << "translated, as every network error";
    EXPECT_EQ(error.Code(), 512);
    // The failure is not remembered: once the state is restored, the check passes again.
    EXPECT_NO_THROW(NCheckNetworking());
}

TEST(SocketStream, ReadReturnsWhatCameBeforeTheCloseThenMinusOne) {
    Connected pair;
    const std::string forty(40, 'x');
    ASSERT_TRUE(pair.server.Send(forty.data(), forty.size(), 5000).Ok());
    // Bytes sent before an orderly close still reach the peer, so the client can read them
    // afterwards.
    pair.server.Close();
    char buffer[100];
    // Read keeps collecting towards the 100 bytes asked for until the close stops it, so this one
    // call returns 40 and also marks the stream as ended.
    EXPECT_EQ(pair.client.Read(buffer, 100), 40);
    EXPECT_TRUE(pair.client.IsEnded());
    EXPECT_FALSE(pair.client.EndedByError());
    EXPECT_EQ(pair.client.Read(buffer, 100), -1);
    // Asking for nothing gives 0 even after the end, where any larger request gives -1.
    EXPECT_EQ(pair.client.Read(buffer, 0), 0);
}

TEST(SocketStream, WritesArriveWholeAndAWriteAfterThePeerLeftFails) {
    Connected pair;
    std::vector<char> block(200000);
    // As 7 and 256 share no factor, the pattern runs through all 256 byte values before it
    // repeats, so shifted or swapped pieces show up.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7);
    std::string received;
    // The block may be larger than the socket buffers, so Write could wait for ever if the same
    // thread had to read afterwards. Only the reader touches the received text until it is joined.
    std::thread reader([&] {
        char buffer[8192];
        while (received.size() < block.size()) {
            auto got = pair.server.Receive(buffer, sizeof buffer, 5000);
            if (!got || got.Value() == 0)
                break;
            received.append(buffer, got.Value());
        }
    });
    pair.client.Write(block.data(), static_cast<int32_t>(block.size()));
    reader.join();
    EXPECT_EQ(received, std::string(block.begin(), block.end()));

    pair.server.Close();
    NException error("none");
    // The first writes after the peer has closed may still succeed, since they only fill the local
    // buffer until the reset arrives. The loop therefore tries up to 100 times and stops when the
    // message is no longer "none".
    for (int i = 0; i < 100 && Utf8(error.Message()) == "none"; ++i) {
        try {
            pair.client.Write("0123456789", 10);
        } catch (const NException& e) {
            error = e;
        }
    }
    EXPECT_EQ(Utf8(error.Message()), "All data were not sent before target disconnected.");
    EXPECT_EQ(error.Code(), 512);
    EXPECT_TRUE(pair.client.IsEnded());
}

TEST(SocketStream, SilentOrStuckPeersTimeOut) {
    Connected pair;
    pair.client.SetTimeout(300);
    char buffer[16];
    int64_t start = nt::platform::CounterNow();
    const NException silent = Thrown([&] { pair.client.Read(buffer, sizeof buffer); });
    // The bound lies 50 ms below the timeout to allow for timer granularity and rounding.
    EXPECT_GE(ElapsedMs(start), 250);
    EXPECT_EQ(Utf8(silent.Message()), "The network connection timed out.");
    EXPECT_EQ(silent.Code(), 512);

    // The server reads nothing: once the buffers are full, a send waits until it times out.
    std::vector<char> block(1 << 20, 'q');
    start = nt::platform::CounterNow();
    // Up to 512 blocks of 1 MiB are offered, far more than socket buffers normally hold, so a
    // write stalls long before the loop ends.
    const NException stuck = Thrown([&] {
        for (int i = 0; i < 512; ++i)
            pair.client.Write(block.data(), static_cast<int32_t>(block.size()));
    });
    EXPECT_EQ(Utf8(stuck.Message()), "The network connection timed out.");
    // The limit is generous because the time includes filling the buffers, not just the 300 ms
    // wait.
    EXPECT_LT(ElapsedMs(start), 20000);
}

TEST(SocketStream, DatagramsGoToTheirTarget) {
    NSocketStream stream;
    stream.OpenDatagram(kLoopbackAddress, 9);
    // Nobody needs to listen on the port: a datagram counts as sent once the system takes it.
    // Write uses the target given at opening, whereas SendTo names its own.
    EXPECT_NO_THROW(stream.Write("ping", 4));
    EXPECT_EQ(stream.SendTo("pong", 4, kLoopbackAddress, 9), 4);
}

TEST(NetEntity, AddressesReadAsDottedTextFirstOctetFirst) {
    // The highest byte comes first: 0x0A is 10, followed by 1, 2 and 3.
    EXPECT_EQ(Utf8(NIPv4ToText(0x0A010203)), "10.1.2.3");
    EXPECT_EQ(Utf8(NIPv4ToText(0xFFFFFFFF)), "255.255.255.255");
    NNetEntity entity;
    // Setting the address also marks the entity as valid.
    entity.SetAddress(kLoopbackAddress);
    EXPECT_TRUE(entity.valid);
    EXPECT_EQ(entity.address, kLoopbackAddress);
}

} // namespace
