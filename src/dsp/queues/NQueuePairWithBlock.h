#pragma once

#include "dsp/queues/NArrayQueue.h"

#include <array>
#include <cstdint>

/// The state of one block convolution by FFT: the input waiting for a whole block, the overlap of
/// `kBlock` values carried from one block to the next, and the output, which starts with `kBlock` zeros
/// so that every read finds enough values (the convolution's block latency).
template <int32_t kBlock> struct NQueuePairWithBlock {
    NQueuePairWithBlock() { Reset(); }

    /// Empties the input, zeroes the overlap and refills the output with `kBlock` zeros; allocates only the
    /// first time.
    void Reset() {
        input.Clear();
        output.Clear();
        overlap.fill(0.0f);
        const float zero = 0.0f;
        output.AppendRepeated(&zero, kBlock);
    }

    NArrayQueue<float> input;
    NArrayQueue<float> output;
    std::array<float, kBlock> overlap{};
};
