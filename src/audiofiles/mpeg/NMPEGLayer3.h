#pragma once

#include "audiofiles/mpeg/NMPEGBitReader.h"
#include "audiofiles/mpeg/NMPEGHeader.h"

#include <cstdint>

/// Subband samples of one output block: for each channel 36 time slots of 32 subbands, slot-major.
struct NMPEGSubbandBlock {
    static constexpr int32_t kSlots = 36;
    static constexpr int32_t kSubbands = 32;
    alignas(16) float samples[2][kSlots * kSubbands];
};

/// Layer III: from a frame's side information and main data to subband samples, granule by granule.
///
/// The main data of a frame begins main_data_begin bytes back in the main data of the frames before it
/// (the bit reservoir). Every count taken from the stream is bounded: big_values by the 576 lines of a
/// granule, the region counts by the band table, part2_3_length by the main data held, so damaged frames
/// decode to some sound, never outside the buffers.
class NMPEGLayer3 {
public:
    NMPEGLayer3() noexcept;

    /// Forgets the reservoir and the transform overlap (at the start and after a seek).
    void Reset() noexcept;

    /// Decodes the frame whose bytes behind the header (and CRC) are `body` (`bodyBytes`, followed by
    /// `kMPEGBitReaderPadding` readable bytes) into slots `firstSlot` onwards of `block`: 36 slots for
    /// MPEG-1, 18 for the lower rates. `subbands` (32, 16 or 8) are transformed, the rest left alone.
    /// `lineGains`, when not null, weights the 576 spectral lines before the transform.
    void DecodeFrame(const NMPEGHeader& header, const uint8_t* body, int32_t bodyBytes,
                     NMPEGSubbandBlock& block, int32_t firstSlot, int32_t subbands,
                     const float* lineGains) noexcept;
    /// Only adds the frame's main data to the reservoir, as a pre-roll frame after a seek.
    void FillReservoir(const NMPEGHeader& header, const uint8_t* body, int32_t bodyBytes) noexcept;
    /// Writes `granules` granules of silent spectrum into slots `firstSlot` onwards: the overlap of the last
    /// decoded granule, then zeros.
    void Flush(int32_t channels, NMPEGSubbandBlock& block, int32_t firstSlot, int32_t granules,
               int32_t subbands) noexcept;

    static constexpr int32_t kReservoirBytes = 4096;

private:
    struct Granule {
        int32_t part23Length;
        int32_t bigValues;
        int32_t globalGain;
        int32_t scaleCompress;
        bool windowSwitching;
        int32_t blockType;
        bool mixed;
        int32_t tables[3];
        int32_t subblockGain[3];
        int32_t region0;
        int32_t region1;
        bool preflag;
        bool scaleShift;
        int32_t quadTable;
    };

    struct SideInfo {
        int32_t mainDataBegin;
        bool shareScales[2][4];
        Granule granules[2][2];
    };

    /// Scale factors of one channel: 22 long bands, 13 short bands by window; and for the lower rates the
    /// largest value each band's field can hold, which marks an illegal intensity position.
    struct ScaleFactors {
        uint8_t longBands[22];
        uint8_t shortBands[13][3];
        uint8_t longLimit[22];
        uint8_t shortLimit[13][3];
        bool intensityScale;
    };

    /// The spectrum of one channel in a granule, reordered for the transform.
    struct Spectrum {
        alignas(16) float lines[576];
        /// Lines from here on are zero (in transform order, rounded up to whole subbands).
        int32_t end;
    };

    bool ReadSideInfo(const NMPEGHeader& header, const uint8_t* body, int32_t bodyBytes,
                      SideInfo& side) noexcept;
    int32_t AppendMainData(const uint8_t* data, int32_t bytes, int32_t mainDataBegin) noexcept;
    void ReadScaleFactors(const NMPEGHeader& header, int32_t granule, int32_t channel, const SideInfo& side,
                          NMPEGBitReader& reader) noexcept;
    void ReadSpectrum(const Granule& granule, const ScaleFactors& scales, NMPEGBitReader& reader,
                      int32_t endBit, Spectrum& spectrum) noexcept;
    void Stereo(const NMPEGHeader& header, const Granule& right) noexcept;
    void Transform(int32_t channel, const Granule& granule, float* output, int32_t subbands,
                   const float* lineGains) noexcept;

    alignas(16) uint8_t reservoir_[kReservoirBytes + 8];
    int32_t reservoirFill_ = 0;
    ScaleFactors scales_[2];
    Spectrum spectra_[2];
    alignas(16) float overlap_[2][32][18];
    int32_t rateIndex_ = 0;
};
