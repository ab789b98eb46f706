#pragma once

#include <array>
#include <cstdint>

/// How a plug-in's stereo (or surround) channels reach its processing.
///
/// The one-channel modes (left, right, mid, side) process one channel and pass the other through, delayed
/// by the processing's latency, so that both stay aligned. Mid, side and mid + side encode the pair as
/// mid = (L + R) / 2, side = (L - R) / 2 and decode the result as L = mid + side, R = mid - side.
enum class NChannelMode : int32_t {
    LeftRight = 0,
    Left = 1,
    Right = 2,
    Mid = 3,
    Side = 4,
    MidSide = 5,
    /// Both channels, the right one inverted before the processing.
    LeftRightInverted = 6,
    /// Up to 8 channels, each of which can be left out of the processing.
    Surround = 7,
};

/// What the menus show and the plug-in state stores of a channel mode, and the channel limits it sets.
struct NChannelModeInfo {
    NChannelMode mode;
    const char* menuName;
    const char* shortName;
    const char* help;
    /// The name stored in the plug-in state.
    const char* storedName;
    /// Channels the effect processes at most.
    int32_t effectChannelLimit;
    /// Channels the plug-in handles at most (processed or passed through).
    int32_t pluginChannelLimit;
};

inline constexpr int32_t kChannelModeCount = 8;

inline constexpr std::array<NChannelModeInfo, kChannelModeCount> kChannelModes = {{
    {NChannelMode::LeftRight, "Left + Right", "L+R", "Default setting for stereo (or mono) processing.",
     "Left + Right", 2, 2},
    {NChannelMode::Left, "Left", "L", "Processes the left channel only.", "Left", 1, 2},
    {NChannelMode::Right, "Right", "R", "Processes the right channel only.", "Right", 1, 2},
    {NChannelMode::Mid, "Mid", "M", "Processes mono content.", "Mono", 1, 2},
    {NChannelMode::Side, "Side", "S", "Processes stereo content.", "Stereo", 1, 2},
    {NChannelMode::MidSide, "Mid + Side", "M+S", "Processes mono & stereo contents separately.",
     "Mono + Stereo", 2, 2},
    {NChannelMode::LeftRightInverted, "Left + Right (neg)", "L+R-",
     "Processes both channels, but inverts the right one.", "Left + Right (neg)", 2, 2},
    {NChannelMode::Surround, "Surround", "7.1", "Surround processing of up to 8 channels.", "Surround", 8, 8},
}};

/// The row of `mode`; a value outside the enumeration reads as left + right.
constexpr const NChannelModeInfo& NGetChannelModeInfo(NChannelMode mode) noexcept {
    const int32_t index = static_cast<int32_t>(mode);
    return kChannelModes[index >= 0 && index < kChannelModeCount ? index : 0];
}
