#pragma once

#include "foundation/text/NString.h"
#include "hosts/vst3/NVST3ProcessorInterfaces.h"

#include <cstdint>
#include <vector>

/// The buses of a component of one media type and direction (audio inputs, say), as the host sees them:
/// name, channels, main or auxiliary, and whether the host activated each.
class NVST3BusList {
public:
    struct Bus {
        NString name;
        /// For audio buses; the channel count is its number of speakers.
        vst3::SpeakerArrangement arrangement = 0;
        /// For event buses.
        int32_t channelCount = 0;
        vst3::BusType type = vst3::kMain;
        bool defaultActive = true;
        bool active = true;
    };

    void Clear() noexcept { buses_.clear(); }
    /// Appends a bus, active when it is active by default.
    void Add(Bus bus);

    int32_t GetCount() const noexcept { return static_cast<int32_t>(buses_.size()); }
    /// The bus at `index`, null outside 0 ... count - 1.
    const Bus* Get(int32_t index) const noexcept;
    /// Fills the host's record for bus `index`; false outside the list.
    bool GetInfo(int32_t index, vst3::MediaType type, vst3::BusDirection direction,
                 vst3::BusInfo& info) const;
    /// False outside the list.
    bool Activate(int32_t index, bool active) noexcept;

    /// The channels of an arrangement: its number of speakers.
    static int32_t CountChannels(vst3::SpeakerArrangement arrangement) noexcept;

private:
    std::vector<Bus> buses_;
};
