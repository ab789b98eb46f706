/*
 * Carries the transport values a host reports for a block into the plug-in and tells steady
 * playing from a jump. `Apply` first lets `NApplyHostPosition` store the usable values, then sets
 * the loop, and last compares the position now in the plug-in with the last played one, the only
 * state kept between blocks.
 */
#include "hosts/common/NHostTimeInfo.h"

#include "plugin/audio/NAudioPlugin.h"

#include <cmath>

double NRoundBarStart(double barStart, int32_t denominator) noexcept {
    // Denominator 8 gives 2 steps per quarter note and 16 gives 4; a denominator of 2 gives 0,
    // raised to 1 so that the division below stays valid.
    const int32_t q = denominator / 4 >= 1 ? denominator / 4 : 1;
    const double x = static_cast<double>(q) * barStart;
    double n = std::floor(x);
    if (x - n >= 0.5)
        n += 1.0;
    return n / static_cast<double>(q);
}

bool NIsValidCycle(double start, double end) noexcept {
    return end - 1e-20 > start;
}

void NApplyHostPosition(NAudioPlugin& plugin, const NHostTimeInfo& time) noexcept {
    if (time.position && std::isfinite(*time.position))
        plugin.position = *time.position;
    if (time.tempo && std::isfinite(*time.tempo) && *time.tempo > 0.0)
        plugin.tempo = *time.tempo;
    if (time.timeSignature && time.timeSignature->numerator >= 1 && time.timeSignature->denominator >= 1) {
        plugin.timeSignatureNumerator = time.timeSignature->numerator;
        plugin.timeSignatureDenominator = time.timeSignature->denominator;
    }
    // Must follow the signature, whose new denominator sets the rounding step.
    if (time.barStart) {
        // A bar start near the largest double overflows when scaled to the denominator's steps.
        const double barStart = NRoundBarStart(*time.barStart, plugin.timeSignatureDenominator);
        if (std::isfinite(barStart))
            plugin.barStart = barStart;
    }
}

void NHostTimeTracker::Apply(NAudioPlugin& plugin, const NHostTimeInfo& time) noexcept {
    NHostTransport& transport = plugin.GetTransport();
    transport.positionUpdated = true;
    transport.tempoUpdated = true;
    transport.repositioned = false;
    NApplyHostPosition(plugin, time);

    if (time.cycle && std::isfinite(time.cycle->start) && std::isfinite(time.cycle->end) &&
        NIsValidCycle(time.cycle->start, time.cycle->end)) {
        plugin.cycleStart = time.cycle->start;
        plugin.cycleEnd = time.cycle->end;
    } else {
        plugin.cycleStart = -1.0;
        plugin.cycleEnd = -1.0;
    }

    const bool wasPlaying = transport.playing;
    if (time.playing) {
        // The last position stands still while stopped: after 0, a start at 16 is first a jump,
        // and the next block, at about 16, sets the playing flag.
        if (std::fabs(lastPosition_ - plugin.position) > kRepositionDistance)
            transport.repositioned = true;
        else
            transport.playing = true;
        lastPosition_ = plugin.position;
    } else {
        transport.playing = false;
    }
    transport.playingChanged = transport.playing != wasPlaying;
}
