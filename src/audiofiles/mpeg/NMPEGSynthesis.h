#pragma once

#include <cstdint>

/// The polyphase synthesis filter bank of one channel: each call turns the samples of the `Bands` lowest
/// subbands of one time slot into `Bands` output samples (32 at the full rate, 16 or 8 down-sampled), in
/// the 16-bit scale (full scale 32768).
///
/// A 32-point (16, 8) DCT of the subband samples feeds a ring of 16 vectors; the window of 16 × `Bands`
/// taps (the standard's, every second or fourth tap of it when down-sampled) weighs and sums them.
class NMPEGSynthesis {
public:
    NMPEGSynthesis() noexcept;

    /// Empties the ring: the next outputs start from silence.
    void Reset() noexcept;

    /// `bands` is 32, 16 or 8; `subbands` holds at least that many samples, `output` receives as many.
    void Process(const float* subbands, float* output, int32_t bands) noexcept;

private:
    template <int32_t Bands> void Run(const float* subbands, float* output) noexcept;

    /// Slot s of the ring: 2 × 32 floats, the two halves of the DCT output that the window reads.
    alignas(16) float ring_[16][64];
    int32_t slot_ = 0;
};
