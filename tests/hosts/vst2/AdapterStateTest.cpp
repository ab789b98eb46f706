/*
 * Checks how settings travel between host and plug-in as chunks, and how automation and latency
 * are reported. GetChunk and SetChunk wrap the two requests, and Inflate turns a chunk back into
 * text, so a saved state can be inspected and loaded again in either form. The automation tests
 * use hosts that call back into the effect during a report, which is where an echo has to be told
 * from a genuine change.
 */
#include "VSTTestSupport.h"

#include "data/streams/NMemoryStream.h"
#include "hosts/common/NHostState.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using namespace vst2test;
using nt::vst2::EffectOpcode;

// Returns a copy of the bytes. The address of the adapter's own block is handed out on request,
// for checking that it stays valid.
std::vector<uint8_t> GetChunk(AdapterFixture& f, const void** pointer = nullptr) {
    void* data = nullptr;
    const intptr_t size = f.Dispatch(EffectOpcode::GetChunk, 0, 0, &data);
    if (pointer != nullptr)
        *pointer = data;
    // A failed request becomes an empty vector, so that no range is built from a null pointer or a
    // negative size.
    if (size <= 0 || data == nullptr)
        return {};
    return std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

intptr_t SetChunk(AdapterFixture& f, const void* data, size_t size) {
    // The size travels in the value argument; the const is cast away because the request takes a
    // plain pointer for both directions.
    return f.Dispatch(EffectOpcode::SetChunk, 0, static_cast<intptr_t>(size), const_cast<void*>(data));
}

std::string Inflate(const std::vector<uint8_t>& bytes) {
    // Room for 64 KB; a longer document would make uncompress fail and give the marker text below.
    std::vector<unsigned char> out(1 << 16);
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK)
        return "(not a zlib stream)";
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

TEST(VSTAdapterState, ChunkIsTheCompressedSettingsDocumentAndStaysUntilTheNext) {
    AdapterFixture f;
    f.plugin->values[0] = 0.75;
    const void* first = nullptr;
    const std::vector<uint8_t> chunk = GetChunk(f, &first);
    const std::string document = Inflate(chunk);
    EXPECT_NE(document.find("encoding=\"utf-8\""), std::string::npos) << document;
    EXPECT_NE(document.find("<settings Gain=\"0.75\""), std::string::npos) << document;
    // Read through the pointer from the first request, with no other request in between, since the
    // next one may replace the block.
    EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t*>(first),
                                   static_cast<const uint8_t*>(first) + chunk.size()),
              chunk)
        << "the block stays valid after the call";
    EXPECT_EQ(GetChunk(f), chunk) << "nothing changed, the same bytes";
    EXPECT_EQ(f.Dispatch(EffectOpcode::GetChunk, 0, 0, nullptr), 0);
}

TEST(VSTAdapterState, ChunksLoadCompressedOrPlain) {
    AdapterFixture source;
    source.plugin->values[0] = 0.125;
    const std::vector<uint8_t> chunk = GetChunk(source);
    const std::string plain = Inflate(chunk);

    AdapterFixture compressed, text;
    // Each form gets a fixture of its own, so the second check cannot pass on a value left by the
    // first.
    EXPECT_EQ(SetChunk(compressed, chunk.data(), chunk.size()), 1);
    EXPECT_DOUBLE_EQ(compressed.plugin->values[0], 0.125);
    EXPECT_EQ(SetChunk(text, plain.data(), plain.size()), 1);
    EXPECT_DOUBLE_EQ(text.plugin->values[0], 0.125);
    // The preset flag makes no difference.
    compressed.plugin->values[0] = 0.5;
    EXPECT_EQ(compressed.Dispatch(EffectOpcode::SetChunk, 1, static_cast<intptr_t>(chunk.size()),
                                  const_cast<uint8_t*>(chunk.data())),
              1);
    EXPECT_DOUBLE_EQ(compressed.plugin->values[0], 0.125);
}

TEST(VSTAdapterState, AnUnreadableChunkAnswers0AndKeepsTheSettings) {
    AdapterFixture f;
    f.plugin->values[0] = 0.3;
    // Each of the three fails in another way: bytes that are no document, a complete document that
    // the plug-in rejects, and one whose settings element is never closed.
    const uint8_t noise[10] = {0x78, 0x9C, 0x13, 0xFF, 0x00, 0x42, 0x99, 0x01, 0x7F, 0x80};
    const std::string broken =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><settings Gain=\"0.9\" Broken=\"1\"/>";
    const std::string cut = "<?xml version=\"1.0\" encoding=\"utf-8\"?><settings Gain=\"0.9\"><graph/>";
    EXPECT_EQ(SetChunk(f, noise, sizeof noise), 0);
    EXPECT_EQ(SetChunk(f, broken.data(), broken.size()), 0) << "the plug-in refused it";
    EXPECT_EQ(SetChunk(f, cut.data(), cut.size()), 0);
    EXPECT_EQ(SetChunk(f, nullptr, 100), 0);
    EXPECT_EQ(SetChunk(f, noise, 0), 0);
    EXPECT_EQ(f.plugin->loads, 0);
    // Two of the refused documents carry 0.9, so the 0.3 shows that nothing was taken over before
    // the failure.
    EXPECT_DOUBLE_EQ(f.plugin->values[0], 0.3);
}

TEST(VSTAdapterState, AutomationReachesTheHostWithoutItsEcho) {
    AdapterFixture f;
    f.host.echoAutomation = true; // the host sets each automated value back at once
    f.plugin->SendAutomationToHost(2, 0.75);
    ASSERT_EQ(f.host.automation.size(), 1u);
    EXPECT_EQ(f.host.automation[0].index, 2);
    EXPECT_FLOAT_EQ(f.host.automation[0].value, 0.75f);
    EXPECT_TRUE(f.plugin->sets.empty()) << "the echo is dropped";

    // The guard is down again: the host's own change of the same parameter passes.
    f.effect->setParameter(f.effect, 2, 0.5f);
    // Were the guard left up after a report, the plug-in would miss this change and the list would
    // stay empty.
    ASSERT_EQ(f.plugin->sets.size(), 1u);

    for (const int32_t index : {-1, TestPlugin::kParameters})
        f.plugin->SendAutomationToHost(index, 0.5);
    f.plugin->SendAutomationToHost(1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(f.host.automation.size(), 1u) << "nothing for unknown parameters or NaN";
    // Unlike NaN, a value out of range is still reported, clamped from 7.0 to 1.0.
    f.plugin->SendAutomationToHost(1, 7.0);
    ASSERT_EQ(f.host.automation.size(), 2u);
    EXPECT_EQ(f.host.automation[1].value, 1.0f);
}

TEST(VSTAdapterState, AnotherParameterChangedDuringAReportPasses) {
    // The host answers an automated value by setting a linked parameter: that is no echo.
    FakeHost host;
    FakeHost::current = &host;
    // Captures nothing, so it can be passed as the plain function pointer that the adapter
    // expects.
    const auto callback = [](nt::vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                             void* pointer, float option) -> intptr_t {
        if (opcode == static_cast<int32_t>(nt::vst2::HostOpcode::Automate))
            effect->setParameter(effect, (index + 1) % TestPlugin::kParameters, option);
        return FakeHost::Callback(effect, opcode, index, value, pointer, option);
    };
    auto owned = std::make_unique<TestPlugin>();
    // Kept because the adapter takes over the ownership; valid only until the close request below.
    TestPlugin* plugin = owned.get();
    auto* adapter = new NAudioPluginVSTAdapter(callback, std::move(owned));
    plugin->SendAutomationToHost(0, 0.25);
    ASSERT_EQ(plugin->sets.size(), 1u);
    EXPECT_EQ(plugin->sets[0].index, 1);
    // The adapter was made with new and is not deleted here: closing does that. The host stays
    // current until then, as it may still be called.
    adapter->Dispatch(static_cast<int32_t>(EffectOpcode::Close), 0, 0, nullptr, 0.0f);
    FakeHost::current = nullptr;
}

TEST(VSTAdapterState, LatencyChangesReachTheRecordAndTheHost) {
    TestPlugin::Layout layout;
    layout.latency = 4096;
    AdapterFixture f(layout);
    // Building the adapter has already reported the latency, so only the increase by one is tied
    // to the call below.
    const int32_t before = f.host.ioChanged;
    f.adapter->ReportLatency();
    EXPECT_EQ(f.effect->initialDelay, 4096);
    EXPECT_EQ(f.host.ioChanged, before + 1);
    EXPECT_FALSE(f.adapter->ChangeEditorSize(NEditorSize{600, 400})) << "no editor is open";
}

} // namespace
