/*
 * Renders a step pattern into one table period: the period is cut into runs with whole-sample
 * bounds, and each run is either filled flat or read from a shared shape table.
 */
#include "dsp/siggen/NStepSequence.h"

#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>

NStepSequence::NStepSequence() noexcept {
    for (int32_t j = 0; j < kMaxSteps; ++j)
        values[j] = j % 2 == 0 ? 1.0f : -1.0f;
}

void NRenderStepSequence(const NStepSequence& steps, float* destination, double depth) noexcept {
    const int32_t n = std::clamp(steps.count, 0, NStepSequence::kMaxSteps);
    if (n == 0) {
        vkZero(destination, kSignalTableSize);
        return;
    }
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    int32_t start = 0;
    for (int32_t j = 0; j < n; ++j) {
        // Each run starts where the previous one ended, so there are no gaps, and the last ends at
        // the table size: for n = 3 the bounds are 0, 2730, 5461 and 8192.
        const int32_t end = kSignalTableSize * (j + 1) / n;
        const int32_t length = end - start;
        const double a = steps.values[j] * depth;
        const int32_t type = steps.types[j];
        float* step = destination + start;
        if (type <= 0 || type >= kStepTypeCount) {
            vkSet(static_cast<float>(a), step, length);
        } else {
            const NStepShape& shape = tables.stepShapes[type];
            for (int32_t k = 0; k < length; ++k) {
                const float t = shape[kStepShapeSize * k / length];
                // With a = 0.5, t = 0 gives -1 and t = 1 gives 0.5.
                step[k] =
                    steps.baseLowest ? static_cast<float>(t * (a + 1.0)) - 1.0f : static_cast<float>(t * a);
            }
        }
        start = end;
    }
}
