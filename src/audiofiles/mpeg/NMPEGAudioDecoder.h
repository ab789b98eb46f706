#pragma once

#include "audiofiles/mpeg/NBitFile.h"
#include "audiofiles/mpeg/NMPEGHeader.h"
#include "audiofiles/mpeg/NMPEGLayer3.h"
#include "audiofiles/mpeg/NMPEGSynthesis.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Decodes MPEG audio Layers I, II and III (MPEG-1, MPEG-2 and MPEG 2.5) from a source bit file; its own
/// reads return the decoded samples, interleaved by channel, as 16-bit integers or 32-bit floats.
///
/// Output comes in blocks of 1152 sample frames at the full rate (576 at half, 288 at quarter rate): three
/// Layer I frames, one Layer II or MPEG-1 Layer III frame, or two Layer III frames of the lower rates. The
/// first frame's header is the reference; later headers of another version, layer, rate or mono/stereo
/// class, and whatever else is no frame, are skipped. When the stream ends, the block under way is
/// completed with silence (Layers I and II) or with the last transform overlap (Layer III), and the next
/// request for a block gives nothing. Free-format streams are not decoded.
///
/// All arithmetic is in single precision; 16-bit output is truncated toward zero and clipped, float output
/// carries the same 16-bit-scale values unclipped.
class NMPEGAudioDecoder : public NBitFile {
public:
    /// Control codes beyond those of every bit file.
    enum DecoderCode : int32_t {
        /// The pointed float becomes the volume (null: 1.0).
        kSetVolume = 4096,
        /// The 9 pointed floats become the stereo matrix: left from left, left from right, left gain of a
        /// duplicated channel, right from left, right from right, right gain of a duplicated channel, the
        /// down-mix weights of left and right, the gain of a single channel. Null, or 1, 0, 1, 0, 1, 1, 0.5,
        /// 0.5, 1, switch it off.
        kSetStereoMatrix = 4097,
        /// The 32 pointed floats become the subband gains; null or all 1.0 switches them off.
        kSetBandGains = 4098,
        /// The 576 pointed floats become the spectral line gains of Layer III (null or all 1.0: off); the
        /// other layers take the mean of each 18 as subband gains.
        kSetLineGains = 4099,
        /// Sets the fast-seek flag from the value; gives the old flag.
        kSetFastSeek = 4100,
        kFastSeek = 4101,
    };

    /// Output channels: as the stream, one, two, or two duplicated from one.
    enum Channels : int32_t { kStreamChannels = 0, kMono = 1, kStereo = 2, kDuplicated = -2 };

    struct Options {
        int32_t channels = kStreamChannels;
        /// 0 full rate, 1 half, 2 quarter.
        int32_t downsampling = 0;
        /// 2 for 16-bit integers, 4 for floats.
        int32_t bytesPerSample = 2;
    };

    /// The facts of a stream's first header.
    struct StreamInfo {
        int32_t version = 0;
        int32_t layer = 0;
        /// In Hz.
        int32_t sampleRate = 0;
        int32_t channels = 0;
        /// In bits per second; on a seekable Layer III source the mean of the first 8 frames.
        int32_t bitRate = 0;
    };

    NMPEGAudioDecoder();
    ~NMPEGAudioDecoder() override;

    /// Checks the frame header at the source's position without consuming it; false when it is not valid.
    /// A seekable Layer III source is walked for up to 8 frames to average their bit rates (an invalid
    /// header on the way fails the probe) and moved back.
    static bool ProbeHeader(NBitFile& source, StreamInfo& info);

    /// Prepares decoding of `source` with an input buffer of `inputBytes`, refilled when no more than
    /// `refillThreshold` bytes are unread. The first `DecodeBlock` establishes the stream.
    void Prepare(NBitFile& source, int32_t inputBytes, int32_t refillThreshold, const Options& options);

    /// Decodes the next block into `output`, or with null into the decoder's own block, which the following
    /// reads hand out; the block's bytes, or 0 when no block could be decoded (the first block of a stream
    /// that does not start with a valid header, or the end).
    int32_t DecodeBlock(uint8_t* output);

    /// Valid after the first block.
    int32_t GetOutputRate() const noexcept { return outputRate_; }
    int32_t GetOutputChannels() const noexcept { return outputChannels_; }
    int32_t GetBlockBytes() const noexcept { return blockBytes_; }

    int64_t Control(int32_t code, void* pointer, int64_t value) override;

protected:
    int32_t DoClose() override;
    int32_t DoRead(void* buffer, int32_t count) override;
    int32_t DoPeek(void* buffer, int32_t count) override;
    int64_t DoSeek(int64_t position) override;

private:
    /// A frame found in the input buffer.
    struct Frame {
        NMPEGHeader header;
        const uint8_t* body;
        int32_t bodyBytes;
    };

    /// Bytes of the largest frame: Layer II at 384 kbit/s and 32 kHz, padded.
    static constexpr int32_t kLargestFrame = 1729;
    /// Room behind a copied frame body for the fields that a damaged Layer I or II frame claims beyond its
    /// end (allocations and scale factors of every subband).
    static constexpr int32_t kBodySlack = 512;

    /// Copies the body of a Layer I or II frame into `body_`, zeros behind it: their allocation and scale
    /// factor fields are read without checking the frame's end.
    const uint8_t* CopyBody(const Frame& frame);
    void FillInput();
    /// Finds, checks and consumes the next frame; false when the stream has no further frame.
    bool NextFrame(Frame& frame);
    /// Decodes the frames of one block into the subband samples; false when the stream ended before the
    /// block's first frame (the block is then silence or the flushed overlap). `transform` false only
    /// refills the Layer III reservoir.
    bool DecodeFrames(bool transform);
    /// Where the stream ended before frame `part` of a block: false at the block's start, else the block
    /// is the last one.
    bool EndWithin(int32_t part) noexcept;
    void SetUpStream(const NMPEGHeader& header);
    /// The frame-size constants, the estimated block count and the Layer III pre-roll; none without a bit
    /// rate.
    void SetUpSeeking(const NMPEGHeader& header, int64_t bitRate);
    /// Whether a decoded block has bytes left to hand out.
    bool Holding() const noexcept;
    void Synthesise(uint8_t* output);
    void ApplyGains(int32_t slot) noexcept;
    void ResetInput() noexcept;
    /// The first byte of block `block` (from 0) by the first frame's bit rate.
    int64_t BlockStart(int64_t block) const noexcept;

    NBitFile* source_ = nullptr;
    Options options_;

    std::vector<uint8_t> input_;
    int32_t inputCapacity_ = 0;
    int32_t refillThreshold_ = 0;
    int32_t inputFill_ = 0;
    int32_t inputPosition_ = 0;
    bool sourceEnded_ = false;

    NMPEGHeader reference_;
    bool haveReference_ = false;

    bool firstBlock_ = true;
    bool ended_ = false;
    bool seekable_ = false;
    bool fastSeek_ = false;
    /// The block in the output buffer, counted from 1; 0 when none is held.
    int64_t blockNumber_ = 0;
    int32_t readPosition_ = 0;
    int32_t blockBytes_ = 0;
    int64_t estimatedBlocks_ = 0;

    // Frame-size constants for seeking, from the first frame's bit rate.
    int32_t slotBytes_ = 1;
    int64_t slotsPerBlock_ = 0;
    int64_t slotRemainder_ = 0;
    int32_t preRoll_ = 0;
    int32_t streamRate_ = 0;

    int32_t outputRate_ = 0;
    int32_t outputChannels_ = 0;
    int32_t streamChannels_ = 0;
    int32_t synthChannels_ = 0;
    bool downmix_ = false;
    bool duplicate_ = false;
    int32_t bands_ = 32;

    float volume_ = 1.0f;
    bool matrixOn_ = false;
    float matrix_[9] = {1, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1};
    bool bandGainsOn_ = false;
    float bandGains_[32];
    bool lineGainsOn_ = false;
    std::vector<float> lineGains_;

    std::unique_ptr<NMPEGSubbandBlock> subbands_;
    std::unique_ptr<NMPEGLayer3> layer3_;
    NMPEGSynthesis synthesis_[2];
    uint8_t body_[kLargestFrame + kBodySlack];
    /// The block that reads hand out.
    std::vector<uint8_t> block_;
};
