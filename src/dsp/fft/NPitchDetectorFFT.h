#pragma once

#include "dsp/fft/NAudioFFTReader.h"
#include "dsp/fft/NPitchFFTBase.h"

/// Finds the fundamental frequency of a monophonic signal, frame by frame: frames of 4096 samples with half
/// of each kept for the next, the phase-vocoder frequency of the fundamental's bin, optionally confirmed
/// over a time and smoothed in log frequency.
///
/// Set the sample rate, adjust the limits, feed samples, read `DetectedPitch`. A frame that is too quiet,
/// whose fundamental lies outside the searched bins or the frequency limits, or whose candidate is not yet
/// confirmed leaves the detected pitch as it was. The object is large (its bin arrays are part of it).
class NPitchDetectorFFT : public NAudioFFTReader, public NPitchFFTBase<4096> {
public:
    static constexpr int kSize = 4096;

    /// Size 4096, overlap fraction 0.5, 44100 Hz, limits 50 .. 2000 Hz, no silence threshold, no
    /// confirmation, no smoothing.
    NPitchDetectorFFT();

    /// Stores the rate and restarts detection: the detected pitch, the candidate and the phase history are
    /// cleared, and the confirmation count and smoothing step follow the rate. Call it before feeding.
    void SetSampleRate(double sampleRate) noexcept;
    double SampleRate() const noexcept { return sampleRate_; }

    /// The reader's adoption of size and overlap (sizes above 4096 are taken as 4096), then
    /// `SetSampleRate` with the stored rate.
    void ApplySize() override;

    /// Hz; 0 while no pitch has been detected.
    double DetectedPitch() const noexcept { return detectedPitch_; }

    /// The accepted range of the detected frequency, in Hz. The bins searched stay 50 .. 2000 Hz.
    double minimumFrequency = 50.0;
    double maximumFrequency = 2000.0;
    /// A frame whose largest magnitude is below N/2 × this is skipped; 0 or less: off.
    double silenceThreshold = -1.0;
    /// Seconds that a candidate must persist (within a major third up or down) before it is reported; 0:
    /// report at once. Takes effect at the next `SetSampleRate`.
    double confirmationTime = 0.0;
    /// From 0 (strong) to 1 (off): limits how fast a reported pitch may move. Takes effect at the next
    /// `SetSampleRate`.
    double smoothing = 1.0;

protected:
    void ProcessSpectrum(int size, float* spectrum) override;

private:
    void ReportPitch(double frequency) noexcept;
    void UpdateConfirmationCount() noexcept;
    void UpdateSmoothing() noexcept;

    double sampleRate_ = 44100.0;
    double detectedPitch_ = 0.0;
    /// The frequency waiting for confirmation.
    double candidate_ = 0.0;
    /// The largest change of log10(pitch) per report.
    double smoothingStep_ = 0.0;
    bool smoothingOn_ = false;
    /// Frames that a candidate must persist.
    int confirmationCount_ = 0;
    int countdown_ = 0;
};
