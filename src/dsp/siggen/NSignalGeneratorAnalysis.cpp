#include "dsp/fft/NPitchDetectorFFT.h"
#include "dsp/queues/NResampleLinear.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

// The analysis of a loaded sample: its pitch, one period cut out at a zero crossing and stretched to the
// table's length, and that period's harmonics.

namespace {

/// The lowest pitch the detector looks for when it analyses a sample, in Hz.
constexpr double kLowestPitch = 20.0;
/// A detected pitch at or below this is none.
constexpr double kNoPitch = 10.0;

/// Channel 0 of a sample, reading 0 at and beyond its end.
class SourceReader {
public:
    SourceReader(const float* data, int64_t length) noexcept : data_(data), length_(length) {}
    float operator()(int64_t i) const noexcept { return i >= 0 && i < length_ ? data_[i] : 0.0f; }

private:
    const float* data_;
    int64_t length_;
};

/// The first upward zero crossing in the 8192 samples from `start`: the index of the first sample at or
/// above 0 after one below; start + 8192 without one.
int64_t FindPeriodStart(const SourceReader& x, int64_t start) noexcept {
    for (int64_t i = 0; i < kSignalTableSize; ++i)
        if (x(start + i) < 0.0f && x(start + i + 1) >= 0.0f)
            return start + i + 1;
    return start + kSignalTableSize;
}

/// The period and the first sample of the next: the next upward zero crossing from about `period`
/// samples on, at most 8192 samples.
int32_t FindPeriodLength(const SourceReader& x, int64_t from, int32_t period) noexcept {
    for (int32_t j = std::max(period - 2, 1); j < kSignalTableSize; ++j)
        if (x(from + j - 1) < 0.0f && x(from + j) >= 0.0f)
            return j + 1;
    return kSignalTableSize;
}

} // namespace

void NSignalGenerator::AnalyseCustomSample() {
    double generatedWeight = 1.0;
    try {
        generatedWeight = AnalyseSourcePeriod();
    } catch (const NException& error) {
        harmonics.status = error.Message();
    } catch (const std::bad_alloc&) {
        // The detector and the work buffer are the only large blocks; without them the settings alone
        // make the spectrum.
        harmonics.status = NTranslate("Out of memory.");
    }
    GenerateHarmonics(generatedWeight);
}

double NSignalGenerator::AnalyseSourcePeriod() {
    CustomSample& h = harmonics;
    const NAudioSample& source = h.source;
    const int64_t length = source.GetLength();
    const float* data = source.GetChannelData(0);
    if (length < kSignalTableSize || data == nullptr) {
        h.status = NTranslate("Sample not loaded or too short.");
        return 1.0;
    }
    const double rate = source.GetSampleRate();
    const SourceReader x(data, length);
    const double position = std::clamp(std::isfinite(h.samplePosition) ? h.samplePosition : 0.0, 0.0, 1.0);
    const int64_t start = std::max<int64_t>(
        0, std::min<int64_t>(length - 2 * kSignalTableSize, static_cast<int64_t>(position * length)));

    // One second of the sample, at least 8192 samples and at most what is left.
    double pitch = 0.0;
    if (std::isfinite(rate) && rate > 0.0) {
        auto detector = std::make_unique<NPitchDetectorFFT>();
        detector->SetSampleRate(rate);
        detector->minimumFrequency = kLowestPitch;
        const double second = std::min(std::floor(rate + 0.5), static_cast<double>(length - start));
        const int64_t count = std::max<int64_t>(static_cast<int64_t>(second), kSignalTableSize);
        detector->Process(data + start, static_cast<int>(std::min<int64_t>(count, length - start)));
        pitch = detector->DetectedPitch();
    }
    if (!(pitch > kNoPitch)) {
        h.status = NTranslate("Unable to detect sample pitch.");
        return 1.0;
    }

    const int32_t period =
        static_cast<int32_t>(std::min(rate / pitch, static_cast<double>(kSignalTableSize)));
    const int64_t from = FindPeriodStart(x, start);
    const int32_t periodLength = FindPeriodLength(x, from, period);
    std::vector<float> work(kSignalTableSize);
    for (int32_t j = 0; j < periodLength; ++j)
        work[j] = x(from + j);
    NResampleLinearInPlace(work.data(), periodLength, kSignalTableSize);

    NAudioSample& cut = h.period;
    if (cut.GetChannelCount() != 1 || cut.GetLength() != kSignalTableSize || cut.GetSampleRate() != rate)
        cut.SetFormat(1, rate, kSignalTableSize, false);
    std::copy(work.begin(), work.end(), cut.GetChannelData(0));
    SetHarmonicsFromPeriod(work.data());

    h.status =
        NFormatter(NTranslate("Sample analyzed successfuly.\nDetected pitch {0}Hz, length of a period {1} "
                              "samples"))
            .Arg(pitch)
            .Arg(static_cast<long long>(periodLength))
            .GetText();
    return 1.0 - h.sampleRatio;
}
