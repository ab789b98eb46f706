// Reads arbitrary bytes as the state a VST 2.4 host hands back to one complete plug-in instance (the
// equalizer in its shell, made through the VST 2.4 entry). The first byte chooses how the rest arrives:
// bit 0 set, compressed here with zlib, as the plug-in writes its states, so that the markup inside is
// what varies; clear, as the chunk itself (plain XML, or a damaged compressed stream). Bit 1 sends it as a
// preset rather than a bank. Whatever the bytes hold, a state that is refused leaves the stored state
// exactly as it was, a state that is taken gives finite blocks and stores a state that loads back to
// itself, and the instance survives.

#include "data/module/NLibraryEntry.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/vst2/NVST2Interface.h"
#include "platform/NPlatformLibrary.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using nt::vst2::EffectOpcode;

constexpr int32_t kBlock = 512;
constexpr size_t kMaxInput = 1 << 16;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

intptr_t Host(nt::vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == static_cast<int32_t>(nt::vst2::HostOpcode::Version) ? nt::vst2::kInterfaceVersion : 0;
}

intptr_t Dispatch(nt::vst2::Effect* effect, EffectOpcode opcode, int32_t index = 0, intptr_t value = 0,
                  void* pointer = nullptr, float option = 0.0f) {
    return effect->dispatcher(effect, static_cast<int32_t>(opcode), index, value, pointer, option);
}

using Bytes = std::vector<uint8_t>;

Bytes GetChunk(nt::vst2::Effect* effect) {
    void* data = nullptr;
    const intptr_t size = Dispatch(effect, EffectOpcode::GetChunk, 0, 0, &data);
    Check(size > 0 && data != nullptr);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

bool SetChunk(nt::vst2::Effect* effect, const Bytes& chunk, bool preset) {
    // A host's copy: the plug-in may not keep or write the block it is given.
    Bytes copy = chunk;
    return Dispatch(effect, EffectOpcode::SetChunk, preset ? 1 : 0, static_cast<intptr_t>(copy.size()),
                    copy.data()) == 1;
}

Bytes Compressed(const uint8_t* data, size_t size) {
    uLongf length = compressBound(static_cast<uLong>(size));
    Bytes out(length);
    Check(compress(out.data(), &length, data, static_cast<uLong>(size)) == Z_OK);
    out.resize(length);
    return out;
}

/// The instance, made once as a host makes it: stereo, 48 kHz, blocks of 512, switched on.
struct Fixture {
    nt::vst2::Effect* effect = nullptr;
    Bytes initialState;
    std::vector<float> input = std::vector<float>(kBlock);
    std::vector<float> left = std::vector<float>(kBlock);
    std::vector<float> right = std::vector<float>(kBlock);

    Fixture() {
        Check(NLibraryProcessAttach(nt::platform::MainModule()));
        effect = VSTPluginMain(&Host);
        Check(effect != nullptr);
        Dispatch(effect, EffectOpcode::Open);
        Dispatch(effect, EffectOpcode::SetSampleRate, 0, 0, nullptr, 48000.0f);
        Dispatch(effect, EffectOpcode::SetBlockSize, 0, kBlock);
        Dispatch(effect, EffectOpcode::MainsChanged, 0, 1);
        for (int32_t i = 0; i < kBlock; ++i)
            input[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(0.07 * i));
        initialState = GetChunk(effect);
    }

    void CheckBlocksAreFinite() {
        float* inputs[2] = {input.data(), input.data()};
        float* outputs[2] = {left.data(), right.data()};
        for (int b = 0; b < 2; ++b) {
            effect->processReplacing(effect, inputs, outputs, kBlock);
            for (const std::vector<float>* channel : {&left, &right})
                for (const float sample : *channel)
                    Check(std::isfinite(sample));
        }
    }
};

Fixture& Instance() {
    static Fixture fixture;
    return fixture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kMaxInput)
        return 0;
    Fixture& f = Instance();
    const uint8_t how = data[0];
    const Bytes chunk = (how & 1) != 0 ? Compressed(data + 1, size - 1) : Bytes(data + 1, data + size);
    const bool preset = (how & 2) != 0;

    const Bytes before = GetChunk(f.effect);
    if (!SetChunk(f.effect, chunk, preset)) {
        // All or nothing.
        Check(GetChunk(f.effect) == before);
        f.CheckBlocksAreFinite();
        return 0;
    }
    f.CheckBlocksAreFinite();
    const Bytes after = GetChunk(f.effect);
    Check(SetChunk(f.effect, after, preset));
    Check(GetChunk(f.effect) == after);
    f.CheckBlocksAreFinite();
    // Every input starts from the same settings, so that what a run finds replays on its own.
    Check(SetChunk(f.effect, f.initialState, false));
    return 0;
}
