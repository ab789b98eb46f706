/*
 * Spreads a host's flat channel array over fixed groups of `kGroupSlots` pointers, filling the
 * spare slots of a partly used group with its last channel.
 */
#include "hosts/vst2/NVST2ChannelGroups.h"

#include <algorithm>

void NGroupHostChannels(float* const* host, int32_t channels, int32_t channelsPerGroup,
                        float* grouped[kGroupedChannelSlots]) noexcept {
    // Clearing comes before the early return, so a caller's uninitialised array is defined even
    // without host channels.
    std::fill(grouped, grouped + kGroupedChannelSlots, nullptr);
    const int32_t perGroup = std::clamp(channelsPerGroup, 1, kGroupSlots);
    if (host == nullptr || channels <= 0)
        return;
    // Rounds up: 3 channels in pairs give 2 groups, the second holding channel 2 in all its slots.
    const int32_t groups = std::min((channels + perGroup - 1) / perGroup, kMaxChannelGroups);
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t source = g * perGroup;
        if (host[source] == nullptr)
            continue;
        float** group = grouped + g * kGroupSlots;
        const int32_t count = std::min(perGroup, channels - source);
        std::copy(host + source, host + source + count, group);
        std::fill(group + count, group + kGroupSlots, group[count - 1]);
    }
}
