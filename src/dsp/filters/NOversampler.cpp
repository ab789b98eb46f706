/*
 * Wraps processing at a multiple of the host rate between an interpolation filter and a decimation
 * filter. For each block UpSample fills the up-sampled buffer and clears the output buffer, the
 * caller processes from one to the other, and DownSample filters the result and thins it out. Both
 * directions share one filter design but keep separate states, so neither disturbs the other's
 * memory. Reinit prepares only the filter that the current settings select.
 */
#include "dsp/filters/NOversampler.h"

#include "dsp/NFloatArray.h"
#include "dsp/filters/NUpsample.h"
#include "foundation/NNumericConstants.h"
#include "vectorkit/VectorKit.h"

namespace {

/// Cutoff of the linear-phase low-pass relative to the host rate.
constexpr double kFirCutoff = 0.49;
/// Cutoff of the IIR low-pass relative to the host rate: 20 kHz at 44.1 kHz.
constexpr double kIirCutoff = 0.45351473922902497;
// Ten second-order sections make the 20th order; the number matches the template argument of the
// cascade members.
constexpr int32_t kIirSections = 10;

} // namespace

bool NOversampler::Update(int32_t factor, double hostRate, bool linearPhase) {
    // Unchanged settings must not reach Reinit, which would cut off the running filter memories.
    if (factor == factor_ && hostRate == hostRate_ && linearPhase == linearPhase_)
        return false;
    factor_ = factor;
    hostRate_ = hostRate;
    linearPhase_ = linearPhase;
    Reinit();
    return true;
}

void NOversampler::Reinit() {
    if (factor_ < 2)
        return;
    const double processingRate = factor_ * hostRate_;
    if (linearPhase_) {
        // Chosen before the design, because FilterUp, DownSample and Latency all follow this flag
        // to the stage prepared here. 4 × 44100 = 176400 selects the short stage, 8 × 48000 =
        // 384000 the long one.
        highRate_ = processingRate > kHighRateThreshold;
        const double cutoff = kFirCutoff * hostRate_;
        if (highRate_) {
            longFir_.Design(cutoff, processingRate);
            longFir_.Reset(longUp_);
            longFir_.Reset(longDown_);
        } else {
            shortFir_.Design(cutoff, processingRate);
            shortFir_.Reset(shortUp_);
            shortFir_.Reset(shortDown_);
        }
    } else {
        NFreeIIRFilterStates(iirUp_);
        NFreeIIRFilterStates(iirDown_);
        iir_.SetButterworth(NBiquadType::LowPass, hostRate_ * kIirCutoff, processingRate, kIirSections);
    }
}

int32_t NOversampler::Latency() const noexcept {
    if (factor_ < 2 || !linearPhase_)
        return 0;
    // Both passes run at the processing rate, hence the division: 2 × 768 / 4 = 384 host samples
    // for the short stage at factor 4. The integer division rounds down.
    const int32_t passes = 2 * (highRate_ ? NLongFIRStage::kLatency : NShortFIRStage::kLatency);
    return passes / factor_;
}

// Never shrinks. Growing can move the storage, so buffer pointers have to be fetched after
// UpSample.
void NOversampler::Grow(std::vector<float>& buffer, int32_t n) {
    if (static_cast<int32_t>(buffer.size()) < n)
        buffer.resize(n);
}

void NOversampler::FilterUp(float* samples, int32_t n) {
    if (!linearPhase_)
        iir_.Process(iirUp_, samples, samples, n);
    else if (highRate_)
        longFir_.Filter(longUp_, samples, samples, n);
    else
        shortFir_.Filter(shortUp_, samples, samples, n);
}

void NOversampler::UpSample(const float* input, int32_t frames) {
    const int32_t factor = factor_ < 1 ? 1 : factor_;
    const int32_t n = frames * factor;
    if (n <= 0)
        return;
    Grow(upsampled_, n);
    Grow(highRateOutput_, n);
    if (input != nullptr) {
        NUpsampleZeroStuff(input, frames, upsampled_.data(), factor);
    } else {
        // Writes the same values that zero stuffing gives for an input of zeros. The filter still
        // runs, so the tail of earlier audio rings out.
        vkSet(kAntiDenormal, upsampled_.data(), n);
        for (int32_t i = 0; i < n; i += factor)
            upsampled_[i] = kAntiDenormal * factor;
    }
    if (factor_ >= 2)
        FilterUp(upsampled_.data(), n);
    vkZero(highRateOutput_.data(), n);
}

void NOversampler::DownSample(float* output, int32_t frames, bool add) {
    const int32_t factor = factor_ < 1 ? 1 : factor_;
    const int32_t n = frames * factor;
    // Without a preceding UpSample of at least this size there is nothing to filter, and output
    // stays untouched.
    if (n <= 0 || static_cast<int32_t>(highRateOutput_.size()) < n)
        return;
    float* samples = highRateOutput_.data();
    if (factor_ >= 2) {
        if (linearPhase_) {
            if (highRate_)
                longFir_.Filter(longDown_, samples, samples, n);
            else
                shortFir_.Filter(shortDown_, samples, samples, n);
        } else {
            iir_.Process(iirDown_, samples, samples, n);
        }
    }
    for (int32_t i = 0; i < frames; ++i) {
        const float v = samples[i * factor];
        output[i] = add ? output[i] + v : v;
    }
}
