/*
 * Turns each spectrum from the reader into at most one pitch update. A frame must pass the
 * optional silence gate, the fundamental search, the frequency limits and the optional
 * confirmation before it may change the detected pitch. Confirmation count and smoothing step
 * derive from hop and rate, so `ApplySize` ends by running `SetSampleRate`.
 */
#include "dsp/fft/NPitchDetectorFFT.h"

#include "foundation/NNumericConstants.h"

#include <algorithm>
#include <climits>
#include <cmath>

NPitchDetectorFFT::NPitchDetectorFFT() : NAudioFFTReader(kSize) {
    SetOverlapFraction(0.5);
    ApplySize();
}

void NPitchDetectorFFT::ApplySize() {
    NAudioFFTReader::ApplySize();
    SetSampleRate(sampleRate_);
}

void NPitchDetectorFFT::SetSampleRate(double sampleRate) noexcept {
    sampleRate_ = sampleRate;
    detectedPitch_ = 0.0;
    candidate_ = 0.0;
    countdown_ = 0;
    // The count comes first because `UpdateSmoothing` multiplies its step by it.
    UpdateConfirmationCount();
    UpdateSmoothing();
    SetUp(1.0 / (1.0 - ActualOverlapFraction()), sampleRate, AppliedSize());
}

void NPitchDetectorFFT::UpdateConfirmationCount() noexcept {
    // Frames per second times the time, rounded half up; a rate that is no positive number confirms at once.
    const double frames = std::floor(sampleRate_ / Hop() * confirmationTime + 0.5);
    confirmationCount_ = frames > 0.0 ? static_cast<int>(std::min(frames, static_cast<double>(INT_MAX))) : 0;
}

void NPitchDetectorFFT::UpdateSmoothing() noexcept {
    smoothingOn_ = !(smoothing + kNegligible >= 1.0) && sampleRate_ > 0.0;
    if (!smoothingOn_)
        return;
    const double s2 = smoothing * smoothing;
    // Seconds per hop times decades per second: smoothing 0.5, hop 2048 and 44100 Hz give 0.0464 ×
    // 1.26, about 0.0585.
    smoothingStep_ = Hop() / sampleRate_ * (20.0 * s2 * s2 + 0.01);
    if (confirmationCount_ > 0)
        smoothingStep_ *= confirmationCount_;
}

void NPitchDetectorFFT::ProcessSpectrum(int size, float* spectrum) {
    AnalyzeFrame(size, spectrum, LowestBin(), HighestBin());
    if (silenceThreshold > 0.0 && (size / 2) * silenceThreshold > LargestMagnitude(size))
        return;
    const int bin = FindFundamentalBin(size);
    if (bin < 1)
        return;
    const double frequency = TrueFrequency(bin);
    if (!(minimumFrequency <= frequency && frequency <= maximumFrequency))
        return;
    if (confirmationCount_ <= 0) {
        ReportPitch(frequency);
        return;
    }
    // Each match moves the candidate, so a slow glide still confirms. With a count of 2, the first
    // frame sets the candidate, the second lowers the countdown to 1, and the third reports and
    // restarts it.
    if (0.8 * candidate_ <= frequency && frequency <= 1.25 * candidate_) {
        if (--countdown_ > 0) {
            candidate_ = frequency;
            return;
        }
        ReportPitch(frequency);
    }
    candidate_ = frequency;
    countdown_ = confirmationCount_;
}

void NPitchDetectorFFT::ReportPitch(double frequency) noexcept {
    // The first report after a reset goes unsmoothed: a stored 0 has no logarithm.
    if (smoothingOn_ && detectedPitch_ >= 1.0) {
        const double last = std::log10(detectedPitch_);
        frequency =
            std::pow(10.0, std::clamp(std::log10(frequency), last - smoothingStep_, last + smoothingStep_));
    }
    detectedPitch_ = frequency;
}
