#pragma once

#include <cstdint>

/// Channel pointers per group in the plug-in's arrays, and the most groups they hold.
inline constexpr int32_t kGroupSlots = 8;
inline constexpr int32_t kMaxChannelGroups = 16;
inline constexpr int32_t kGroupedChannelSlots = kGroupSlots * kMaxChannelGroups;

/// Regroups a host's flat array of `channels` channel pointers into groups of `kGroupSlots` pointers with
/// `channelsPerGroup` (1 ... 8) channels each, the form the plug-in's processing takes: group g starts at
/// `grouped[g * 8]`.
///
/// A group whose first host pointer is null is eight null pointers (an absent bus). Otherwise it holds the
/// group's host pointers, the last one repeated up to eight; a last group that the host fills only in part
/// takes what there is. Groups beyond the host's channels are null. Reads no more than `channels` host
/// pointers; a null `host` gives null groups throughout.
void NGroupHostChannels(float* const* host, int32_t channels, int32_t channelsPerGroup,
                        float* grouped[kGroupedChannelSlots]) noexcept;
