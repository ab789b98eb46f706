/*
 * Keeps buses in the order added and answers for them by index; Get holds the one range check, so
 * GetInfo and Activate refuse an index outside the list without changing anything.
 */
#include "hosts/vst3/NVST3BusList.h"

#include "hosts/common/NHostText.h"

#include <bit>
#include <iterator>
#include <utility>

void NVST3BusList::Add(Bus bus) {
    // Replaces what the caller put in active, so a new bus starts in the state that GetInfo
    // reports as kDefaultActive.
    bus.active = bus.defaultActive;
    buses_.push_back(std::move(bus));
}

const NVST3BusList::Bus* NVST3BusList::Get(int32_t index) const noexcept {
    return index >= 0 && index < GetCount() ? &buses_[static_cast<size_t>(index)] : nullptr;
}

bool NVST3BusList::GetInfo(int32_t index, vst3::MediaType type, vst3::BusDirection direction,
                           vst3::BusInfo& info) const {
    const Bus* bus = Get(index);
    if (bus == nullptr)
        return false;
    info = vst3::BusInfo{};
    info.mediaType = type;
    info.direction = direction;
    // An audio bus's own channelCount is ignored: arrangement 0b11 has two bits set and gives 2
    // channels.
    info.channelCount = type == vst3::kAudio ? CountChannels(bus->arrangement) : bus->channelCount;
    NCopyHostText(info.name, static_cast<int32_t>(std::size(info.name)), bus->name);
    info.busType = bus->type;
    info.flags = bus->defaultActive ? vst3::BusInfo::kDefaultActive : 0;
    return true;
}

bool NVST3BusList::Activate(int32_t index, bool active) noexcept {
    if (Get(index) == nullptr)
        return false;
    buses_[static_cast<size_t>(index)].active = active;
    return true;
}

int32_t NVST3BusList::CountChannels(vst3::SpeakerArrangement arrangement) noexcept {
    return std::popcount(arrangement);
}
