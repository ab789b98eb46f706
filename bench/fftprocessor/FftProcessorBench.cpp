// The FFT block processor as the equalizer runs it at its high quality: size 8192, overlap 2, the stream fed
// in blocks of 512 samples, with the empty spectrum callback.
//
//   fft_processor   the processor's whole work for a stretch of the stream (copies, windowing, both
//                   transforms, scaling and overlap-add) against the bare forward and inverse transforms
//                   of the single-precision FFTW library for the same number of frames (r2c into its
//                   half-spectrum, c2r back, planned with FFTW_MEASURE, on aligned arrays)

#include "NBench.h"

#include "dsp/fft/NAudioFFTProcessor.h"
#include "foundation/simd/NProcessorFeatures.h"
#include "vectorkit/VectorKit.h"

#include <fftw3.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 8192;
constexpr int kOverlap = 2;
constexpr int kBlock = 512;
/// The stretch of the stream that one timed call processes: eight frames.
constexpr int kFrames = 8;
constexpr int kStretch = kFrames * kSize / kOverlap;

void Fill(float* data, int n) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (int i = 0; i < n; ++i)
        data[i] = sample(random);
}

} // namespace

int main() {
    // As the library entry does on loading.
    NDetectProcessorFeatures();
    vkInit();

    auto processor = std::make_unique<NAudioFFTProcessor>();
    processor->SetSize(kSize);
    processor->ApplySize();
    processor->SetOverlap(kOverlap);
    std::vector<float> input(kStretch);
    std::vector<float> output(kStretch);
    Fill(input.data(), kStretch);

    // FFTW_MEASURE overwrites the arrays while it plans, so they are filled afterwards.
    float* frame = fftwf_alloc_real(kSize);
    fftwf_complex* spectrum = fftwf_alloc_complex(kSize / 2 + 1);
    fftwf_plan forward = fftwf_plan_dft_r2c_1d(kSize, frame, spectrum, FFTW_MEASURE);
    fftwf_plan inverse = fftwf_plan_dft_c2r_1d(kSize, spectrum, frame, FFTW_MEASURE);
    Fill(frame, kSize);

    nt::bench::Compare(
        "fft_processor", 0.55,
        [&] {
            for (int position = 0; position < kStretch; position += kBlock)
                processor->Process(output.data() + position, input.data() + position, kBlock);
        },
        [&] {
            for (int i = 0; i < kFrames; ++i) {
                fftwf_execute(forward);
                fftwf_execute(inverse);
            }
        });

    fftwf_destroy_plan(inverse);
    fftwf_destroy_plan(forward);
    fftwf_free(spectrum);
    fftwf_free(frame);
    fftwf_cleanup();
    return 0;
}
