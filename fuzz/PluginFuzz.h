#pragma once

// What the fuzz targets of a whole plug-in share: its stored settings as text, to compare a state before
// and after a load, and blocks that must come out finite.

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "plugin/audio/NAudioPlugin.h"
#include "values/NStoreContext.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

/// The plug-in's settings as the document its state holds.
inline std::string NFuzzStoredSettings(NAudioPlugin& plugin) {
    NXMLItem item("settings");
    NStoreContext context(NStoreContext::Direction::Store, item);
    plugin.Store(context);
    NMemoryStream stream;
    item.WriteDocument(stream, true, "utf-8");
    const NSharedBytes bytes = stream.GetData();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(stream.GetSize()));
}

/// Processes one block of `input` on both channels of the first group; true when every output sample is
/// finite.
inline bool NFuzzBlockIsFinite(NAudioPlugin& plugin, const std::vector<float>& input) {
    const auto frames = static_cast<int32_t>(input.size());
    std::array<std::vector<float>, 2> out{std::vector<float>(input.size()), std::vector<float>(input.size())};
    std::array<const float*, NAudioPlugin::kGroupStride> inputs{input.data(), input.data()};
    std::array<float*, NAudioPlugin::kGroupStride> outputs{out[0].data(), out[1].data()};
    plugin.ProcessAudio(inputs.data(), outputs.data(), frames, true);
    for (const std::vector<float>& channel : out)
        for (const float sample : channel)
            if (!std::isfinite(sample))
                return false;
    return true;
}

/// One block of 256 frames of noise through `plugin`'s processing entry; a sample that comes out not finite
/// ends the run with a crash report.
inline void NFuzzCheckBlock(NAudioPlugin& plugin) {
    static const std::vector<float> noise = [] {
        std::vector<float> samples(256);
        uint32_t state = 1;
        for (float& sample : samples) {
            state = state * 1664525u + 1013904223u;
            sample = static_cast<float>(static_cast<int32_t>(state)) * 2.3e-10f;
        }
        return samples;
    }();
    if (!NFuzzBlockIsFinite(plugin, noise))
        std::abort();
}
