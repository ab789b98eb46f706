/*
 * Translates entry kinds to and from their names, and runs a whole recording through an effect in
 * blocks. `Filter` neither starts nor stops the effect, so the caller must have started it for
 * blocks of at least `block` frames.
 */
#include "HostEffect.h"

#include <algorithm>
#include <stdexcept>

namespace nthost {

const char* EntryName(Entry entry) noexcept {
    switch (entry) {
    case Entry::Vst2:
        return "vst2";
    case Entry::Vst3:
        return "vst3";
    default:
        return "interface";
    }
}

bool ParseEntry(const std::string& name, Entry& entry) noexcept {
    // Comparing with `EntryName` itself keeps both directions in step; on an unknown name `entry`
    // is left as it was.
    for (Entry candidate : {Entry::Vst2, Entry::Vst3, Entry::Interface})
        if (name == EntryName(candidate)) {
            entry = candidate;
            return true;
        }
    return false;
}

Audio Filter(Effect& effect, const Audio& input, int block, std::size_t tail, bool inPlace) {
    if (input.channels.empty())
        throw std::runtime_error("the input has no channels");
    if (block < 1)
        throw std::runtime_error("the block size must be at least 1");
    const std::size_t frames = input.Frames() + tail;
    Audio output;
    output.rate = input.rate;
    output.channels.assign(2, std::vector<float>(frames));

    std::vector<float> in[2] = {std::vector<float>(std::size_t(block)),
                                std::vector<float>(std::size_t(block))};
    std::vector<float> out[2] = {std::vector<float>(std::size_t(block)),
                                 std::vector<float>(std::size_t(block))};
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    for (std::size_t start = 0; start < frames; start += std::size_t(block)) {
        // The last block may be shorter: 1000 frames in blocks of 512 run as 512 and 488.
        const std::size_t count = std::min(std::size_t(block), frames - start);
        for (std::size_t c = 0; c < 2; ++c) {
            // With a mono input the index stays at 0 for both sides; channels after the second are
            // ignored.
            const auto& source = input.channels[std::min(c, input.channels.size() - 1)];
            for (std::size_t i = 0; i < count; ++i)
                in[c][i] = start + i < source.size() ? source[start + i] : 0.0f;
        }
        // In place, the effect overwrites `in`, which does no harm because it is refilled before
        // each block.
        effect.Process(inputs, inPlace ? inputs : outputs, int(count));
        for (std::size_t c = 0; c < 2; ++c)
            std::copy_n(inPlace ? in[c].begin() : out[c].begin(), count,
                        output.channels[c].begin() + std::ptrdiff_t(start));
    }
    return output;
}

} // namespace nthost
