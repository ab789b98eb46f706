#include "audiofiles/mpeg/NMPEGAudioDecoder.h"

#include "audiofiles/mpeg/NMPEGBitReader.h"
#include "audiofiles/mpeg/NMPEGLayer12.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// The input held at least, while the source goes on: more than the largest frame.
constexpr int32_t kMinimumInput = 2048;
constexpr int32_t kBlockFrames = 1152;
constexpr int32_t kSlots = NMPEGSubbandBlock::kSlots;
constexpr int32_t kSubbands = NMPEGSubbandBlock::kSubbands;
/// Frames the probe walks to average a Layer III stream's bit rate.
constexpr int32_t kProbeFrames = 8;

// The neutral matrix. Entries 0, 1 and 3, 4 mix left and right for stereo, 2 and 5 scale the two
// copies of a duplicated channel, 6 and 7 weigh a downmix, and 8 scales a mono stream.
constexpr float kMatrixOff[9] = {1, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1};

bool AllOnes(const float* values, int32_t count) noexcept {
    return std::all_of(values, values + count, [](float v) { return v == 1.0f; });
}

/// A 16-bit output value: truncated toward zero, clipped; NaN from a damaged frame gives 0.
int16_t ToInt16(float value) noexcept {
    // NaN fails both range comparisons below and would reach the cast, whose result would then be
    // undefined.
    if (std::isnan(value))
        return 0;
    if (value <= -32768.0f)
        return -32768;
    if (value >= 32767.0f)
        return 32767;
    return static_cast<int16_t>(value);
}

} // namespace

NMPEGAudioDecoder::NMPEGAudioDecoder() {
    std::fill(std::begin(bandGains_), std::end(bandGains_), 1.0f);
}

NMPEGAudioDecoder::~NMPEGAudioDecoder() {
    try {
        // Closing here still reaches this class's DoClose; in the base destructor the virtual call
        // would no longer do so.
        CloseFile();
    } catch (...) {
        // The source stays the caller's.
    }
}

// Only peeks at the source, except for a seekable Layer III stream (layer index 2), where it walks
// up to eight frames, averages their header bit rates and returns to the start. A stream whose
// rate varies thus gets a better length estimate than its first frame alone would give.
bool NMPEGAudioDecoder::ProbeHeader(NBitFile& source, StreamInfo& info) {
    uint8_t bytes[4];
    NMPEGHeader header;
    if (source.PeekBytes(bytes, 4) < 4 || !header.Parse(bytes))
        return false;
    info.version = header.version;
    info.layer = header.layer;
    info.sampleRate = header.SampleRate();
    info.channels = header.ChannelCount();
    info.bitRate = header.BitRate();
    if ((source.GetMode() & kSeekable) == 0 || header.layer != 2)
        return true;
    const int64_t start = source.GetPosition();
    int64_t sum = 0;
    int32_t frames = 0;
    for (; frames < kProbeFrames; ++frames) {
        NMPEGHeader next;
        if (source.PeekBytes(bytes, 4) < 4)
            break;
        // A frame that does not follow where the previous one ends means that the first header was
        // a false sync or the stream is damaged.
        if (!next.Parse(bytes) || !next.Matches(header)) {
            source.SeekTo(start);
            return false;
        }
        sum += next.BitRate();
        source.ReadBytes(nullptr, next.FrameBytes());
    }
    source.SeekTo(start);
    info.bitRate = static_cast<int32_t>(sum / std::max(frames, 1));
    return true;
}

void NMPEGAudioDecoder::Prepare(NBitFile& source, int32_t inputBytes, int32_t refillThreshold,
                                const Options& options) {
    // Must come before the new state is set, because DoClose drops source_ and the input buffer.
    CloseFile();
    source_ = &source;
    options_ = options;
    options_.downsampling = std::clamp(options.downsampling, 0, 2);
    options_.bytesPerSample = options.bytesPerSample == 4 ? 4 : 2;
    inputCapacity_ = std::max(inputBytes, 2 * kMinimumInput);
    // A request of 1000 input bytes and threshold 0 becomes 4096 and 2048. The lower bound makes
    // NextFrame refill before less than a largest frame is left.
    refillThreshold_ = std::clamp(refillThreshold, kMinimumInput, inputCapacity_);
    input_.assign(static_cast<size_t>(inputCapacity_ + kMPEGBitReaderPadding), 0);
    ResetInput();
    haveReference_ = false;
    firstBlock_ = true;
    ended_ = false;
    seekable_ = (source.GetMode() & kSeekable) != 0;
    blockNumber_ = 0;
    readPosition_ = 0;
    blockBytes_ = 0;
    estimatedBlocks_ = 0;
    if (!subbands_)
        subbands_ = std::make_unique<NMPEGSubbandBlock>();
    if (!layer3_)
        layer3_ = std::make_unique<NMPEGLayer3>();
    layer3_->Reset();
    synthesis_[0].Reset();
    synthesis_[1].Reset();
    // The length stays 0 until the first block is decoded, since the size of a block is not known
    // earlier.
    OpenFile(kReadable | (seekable_ ? kSeekable : 0), 0, 0);
}

int32_t NMPEGAudioDecoder::DoClose() {
    const int32_t result = CloseBuffers();
    source_ = nullptr;
    // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
    std::vector<uint8_t>().swap(input_);
    std::vector<uint8_t>().swap(block_);
    return result;
}

void NMPEGAudioDecoder::ResetInput() noexcept {
    inputFill_ = 0;
    inputPosition_ = 0;
    sourceEnded_ = false;
    std::fill(input_.begin(), input_.end(), 0);
}

// Moves the unread bytes to the front and appends from the source. Pointers into input_, such as
// the body of an earlier Frame, no longer show the same data afterwards.
void NMPEGAudioDecoder::FillInput() {
    const int32_t unread = inputFill_ - inputPosition_;
    std::memmove(input_.data(), input_.data() + inputPosition_, static_cast<size_t>(unread));
    inputFill_ = unread;
    inputPosition_ = 0;
    bool first = true;
    // Reads at least once if there is room, then goes on only while less than the minimum is held,
    // so a source that delivers small pieces is not drained to fill the whole buffer.
    while (!sourceEnded_ && inputFill_ < inputCapacity_ && (first || inputFill_ < kMinimumInput)) {
        const int32_t got = source_->ReadBytes(input_.data() + inputFill_, inputCapacity_ - inputFill_);
        if (got <= 0)
            sourceEnded_ = true;
        inputFill_ += std::max(got, 0);
        first = false;
    }
    // Clears the stale bytes behind the data, padding included, so that a bit reader running past
    // the end sees zeros.
    std::memset(input_.data() + inputFill_, 0, input_.size() - static_cast<size_t>(inputFill_));
}

// Finds the next complete frame and steps over it. The body points into input_ and holds only
// until the next call, which may move the buffer. False means that the source has ended with no
// whole matching frame left.
bool NMPEGAudioDecoder::NextFrame(Frame& frame) {
    for (;;) {
        if (inputFill_ - inputPosition_ <= refillThreshold_)
            FillInput();
        const uint8_t* data = input_.data();
        int32_t i = inputPosition_;
        // Each byte pair that carries the sync is tried; after a false one the search goes on at the next
        // byte, so that in a run of 0xFF bytes the last one may start the frame.
        bool found = false;
        for (; i + 4 <= inputFill_; ++i) {
            if (!NMPEGHeader::IsSync(data + i))
                continue;
            NMPEGHeader header;
            if (!header.Parse(data + i))
                continue;
            // Sync bits also occur by chance inside audio data; a header unlike the stream's own
            // is passed over as such.
            if (haveReference_ && !header.Matches(reference_))
                continue;
            const int32_t bytes = header.FrameBytes();
            if (i + bytes > inputFill_) {
                // The frame is not all in the buffer: refill from its start. When nothing more comes, it
                // is cut or a false sync, and the search goes on behind it.
                if (sourceEnded_)
                    continue;
                inputPosition_ = i;
                found = true;
                break;
            }
            if (!haveReference_) {
                reference_ = header;
                haveReference_ = true;
            }
            // The two CRC bytes after the header are skipped, not checked: a frame of 417 bytes
            // with CRC has a body of 411.
            const int32_t headerBytes = header.crc ? 6 : 4;
            frame.header = header;
            frame.body = data + i + headerBytes;
            frame.bodyBytes = std::max(bytes - headerBytes, 0);
            inputPosition_ = i + bytes;
            return true;
        }
        if (found) {
            FillInput();
            if (inputFill_ - inputPosition_ < 4)
                return false;
            continue;
        }
        // Keep the last three bytes, which may begin a header.
        inputPosition_ = std::max(inputPosition_, inputFill_ - 3);
        if (sourceEnded_)
            return false;
        FillInput();
        if (sourceEnded_ && inputFill_ - inputPosition_ < 4)
            return false;
    }
}

bool NMPEGAudioDecoder::EndWithin(int32_t part) noexcept {
    // Nothing of the block was found, so the caller has to decide how the stream ends.
    if (part == 0)
        return false;
    // The stream ended inside the block: it is given out completed, and it is the last.
    ended_ = true;
    return true;
}

// Fills subbands_ with one block. False means that not even its first frame was found; the
// sub-bands are filled even then, so DecodeBlock can still synthesise a tail from them. Without
// `transform` a Layer III block only feeds the reservoir and leaves no new samples.
bool NMPEGAudioDecoder::DecodeFrames(bool transform) {
    NMPEGSubbandBlock& block = *subbands_;
    const int32_t shift = options_.downsampling;
    const int32_t bands = kSubbands >> shift;
    const float* lineGains = lineGainsOn_ ? lineGains_.data() : nullptr;
    Frame frame;
    switch (reference_.layer) {
    case 0:
        for (int32_t part = 0; part < 3; ++part) {
            if (!NextFrame(frame)) {
                for (int32_t ch = 0; ch < 2; ++ch)
                    std::memset(block.samples[ch] + 12 * part * kSubbands, 0,
                                sizeof(float) * (3 - part) * 12 * kSubbands);
                return EndWithin(part);
            }
            NMPEGDecodeLayer1(frame.header, CopyBody(frame), frame.bodyBytes, block, 12 * part);
        }
        return true;
    case 1:
        if (!NextFrame(frame)) {
            std::memset(block.samples, 0, sizeof block.samples);
            return false;
        }
        NMPEGDecodeLayer2(frame.header, CopyBody(frame), frame.bodyBytes, block);
        return true;
    default: {
        // Version 0 carries two granules of 18 slots in a frame; the other versions carry one, so
        // two of their frames make a block.
        const int32_t frames = reference_.version == 0 ? 1 : 2;
        const int32_t granules = reference_.version == 0 ? 2 : 1;
        for (int32_t part = 0; part < frames; ++part) {
            if (!NextFrame(frame)) {
                layer3_->Flush(streamChannels_, block, 18 * granules * part, granules * (frames - part),
                               bands);
                return EndWithin(part);
            }
            if (transform)
                layer3_->DecodeFrame(frame.header, frame.body, frame.bodyBytes, block, 18 * granules * part,
                                     bands, lineGains);
            else
                layer3_->FillReservoir(frame.header, frame.body, frame.bodyBytes);
        }
        return true;
    }
    }
}

const uint8_t* NMPEGAudioDecoder::CopyBody(const Frame& frame) {
    const auto bytes = static_cast<size_t>(std::min(frame.bodyBytes, kLargestFrame));
    std::memcpy(body_, frame.body, bytes);
    std::memset(body_ + bytes, 0, sizeof body_ - bytes);
    return body_;
}

// Derives the output format from the first header and the options. Volume and matrix start neutral
// here, while band and line gains are kept.
void NMPEGAudioDecoder::SetUpStream(const NMPEGHeader& header) {
    streamChannels_ = header.ChannelCount();
    const int32_t requested = options_.channels;
    outputChannels_ = requested == kStreamChannels ? streamChannels_
                      : requested == kDuplicated   ? 2
                                                   : std::clamp(requested, 1, 2);
    downmix_ = streamChannels_ == 2 && (requested == kMono || requested == kDuplicated);
    duplicate_ = (streamChannels_ == 1 && outputChannels_ == 2) || requested == kDuplicated;
    // Mixing to one channel happens before synthesis and copying to two after it, so both cases
    // need only one run of the filter.
    synthChannels_ = downmix_ || duplicate_ || streamChannels_ == 1 ? 1 : 2;
    bands_ = kSubbands >> options_.downsampling;
    outputRate_ = header.SampleRate() >> options_.downsampling;
    // 16-bit stereo gives 2 * 2 * 1152 = 4608 bytes; with downsampling 1 it is 2 * 2 * 576 = 2304.
    blockBytes_ = options_.bytesPerSample * outputChannels_ * (kBlockFrames >> options_.downsampling);
    block_.assign(static_cast<size_t>(blockBytes_), 0);
    volume_ = 1.0f;
    matrixOn_ = false;
    std::copy(std::begin(kMatrixOff), std::end(kMatrixOff), matrix_);
    synthesis_[0].Reset();
    synthesis_[1].Reset();
}

// Applies matrix, volume and band gains to one slot in place, so it may run only once per slot of
// a decoded block. Working on sub-bands lets a downmix be done before the synthesis.
void NMPEGAudioDecoder::ApplyGains(int32_t slot) noexcept {
    float* left = subbands_->samples[0] + slot * kSubbands;
    float* right = subbands_->samples[1] + slot * kSubbands;
    if (matrixOn_) {
        if (synthChannels_ == 2) {
            for (int32_t sb = 0; sb < bands_; ++sb) {
                // Both inputs are copied first, because the right output still needs the old left
                // value.
                const float l = left[sb];
                const float r = right[sb];
                left[sb] = matrix_[0] * l + matrix_[1] * r;
                right[sb] = matrix_[3] * l + matrix_[4] * r;
            }
        } else if (downmix_) {
            for (int32_t sb = 0; sb < bands_; ++sb)
                left[sb] = matrix_[6] * left[sb] + matrix_[7] * right[sb];
        } else {
            for (int32_t sb = 0; sb < bands_; ++sb)
                left[sb] *= matrix_[8];
        }
    } else if (downmix_) {
        for (int32_t sb = 0; sb < bands_; ++sb)
            left[sb] = 0.5f * (left[sb] + right[sb]);
    }
    if (volume_ != 1.0f || bandGainsOn_) {
        for (int32_t ch = 0; ch < synthChannels_; ++ch) {
            float* samples = ch == 0 ? left : right;
            for (int32_t sb = 0; sb < bands_; ++sb)
                samples[sb] *= volume_ * (bandGainsOn_ ? bandGains_[sb] : 1.0f);
        }
    }
}

// Turns subbands_ into interleaved PCM. With a null `output` the filters still run, which builds
// up their history before a seek target without storing anything.
void NMPEGAudioDecoder::Synthesise(uint8_t* output) {
    const int32_t channels = outputChannels_;
    // The two copies come from one synthesised channel, so their separate gains can only be
    // applied after the filter.
    const float gainLeft = matrixOn_ && duplicate_ ? matrix_[2] : 1.0f;
    const float gainRight = matrixOn_ && duplicate_ ? matrix_[5] : 1.0f;
    float pcm[2][kSubbands];
    auto* ints = reinterpret_cast<int16_t*>(output);
    auto* floats = reinterpret_cast<float*>(output);
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        ApplyGains(slot);
        for (int32_t ch = 0; ch < synthChannels_; ++ch)
            synthesis_[ch].Process(subbands_->samples[ch] + slot * kSubbands, pcm[ch], bands_);
        for (int32_t j = 0; j < bands_; ++j) {
            float values[2];
            if (synthChannels_ == 2) {
                values[0] = pcm[0][j];
                values[1] = pcm[1][j];
            } else {
                values[0] = pcm[0][j] * gainLeft;
                values[1] = pcm[0][j] * gainRight;
            }
            // With 32 bands and two channels, sample 3 of slot 1 starts at value (32 + 3) * 2 =
            // 70.
            const int32_t index = (slot * bands_ + j) * channels;
            if (!output)
                continue;
            for (int32_t c = 0; c < channels; ++c) {
                if (options_.bytesPerSample == 2) {
                    const int16_t value = ToInt16(values[c]);
                    // Copied bytewise because DoRead may pass any address within the caller's
                    // buffer, aligned or not. Floats are stored likewise, on the same scale but
                    // without clipping.
                    std::memcpy(ints + index + c, &value, 2);
                } else {
                    std::memcpy(floats + index + c, &values[c], 4);
                }
            }
        }
    }
}

// The estimated byte at which a block starts, counted from the source's beginning. Multiplying
// before dividing keeps rounding from adding up: at 128000 bit/s and 44100 Hz, block 10 starts at
// 4179, while ten times the whole 417 would give 4170.
int64_t NMPEGAudioDecoder::BlockStart(int64_t block) const noexcept {
    if (streamRate_ == 0)
        return 0;
    return block * slotBytes_ * (slotsPerBlock_ * streamRate_ + slotRemainder_) / streamRate_;
}

// Decodes the next block into `output`, or into block_ when that is null, and returns its size or
// 0 at the end. The set-up waits for the first call, as it needs a header from the source.
int32_t NMPEGAudioDecoder::DecodeBlock(uint8_t* output) {
    if (!source_)
        return 0;
    if (firstBlock_) {
        StreamInfo info;
        if (!ProbeHeader(*source_, info))
            return 0;
        uint8_t bytes[4];
        NMPEGHeader header;
        if (source_->PeekBytes(bytes, 4) < 4 || !header.Parse(bytes))
            return 0;
        // A bit rate of 0 leaves the block estimate, and so the length, at 0 for a source that
        // cannot seek.
        SetUpSeeking(header, seekable_ ? info.bitRate : 0);
        SetUpStream(header);
        reference_ = header;
        haveReference_ = true;
        if (!DecodeFrames(true))
            return 0;
        firstBlock_ = false;
        SetLength(estimatedBlocks_ * blockBytes_);
        blockNumber_ = 0;
    } else if (ended_) {
        return 0;
    } else if (!DecodeFrames(true)) {
        // The block is still synthesised from what DecodeFrames left, giving the stream one last
        // tail block; the next call returns 0.
        ended_ = true;
    }
    ++blockNumber_;
    Synthesise(output ? output : block_.data());
    // A block decoded into the caller's buffer is not held for later reads.
    readPosition_ = output ? static_cast<int32_t>(block_.size()) : 0;
    return blockBytes_;
}

void NMPEGAudioDecoder::SetUpSeeking(const NMPEGHeader& header, int64_t bitRate) {
    streamRate_ = header.SampleRate();
    slotBytes_ = header.layer == 0 ? 4 : 1;
    // A block of 1152 samples at a given bit rate takes 1152 / 32 = 36 times rate over sample rate
    // in 4-byte slots, or 1152 / 8 = 144 times in bytes.
    const int64_t factor = header.layer == 0 ? 36 : 144;
    slotsPerBlock_ = bitRate * factor / streamRate_;
    slotRemainder_ = bitRate * factor % streamRate_;
    estimatedBlocks_ = 0;
    preRoll_ = 0;
    if (bitRate <= 0)
        return;
    const double blockBytes =
        static_cast<double>(slotBytes_) * static_cast<double>(streamRate_ * slotsPerBlock_ + slotRemainder_);
    const double length = static_cast<double>(source_->GetLength() + slotBytes_);
    // The parenthesised sum above equals bit rate times factor, so no fraction is lost. At 128000
    // bit/s and 44100 Hz, 417959 bytes give 1000 blocks after rounding.
    estimatedBlocks_ = static_cast<int64_t>(length * streamRate_ / blockBytes + 0.5);
    if (header.layer == 2) {
        // The less data a block has, the more blocks the reservoir can reach back over. For
        // version 0, 417 bytes a block give 510 / 379 + 3 = 4 blocks, and 104 bytes give 510 / 66
        // + 3 = 10. The lower limit of 1 avoids a division by zero.
        const int64_t mainData = std::max<int64_t>(slotsPerBlock_ - 38, 1);
        preRoll_ = static_cast<int32_t>((header.version == 0 ? 510 : 254) / mainData) + 3;
    }
}

// Whether block_ has unread bytes. Moving readPosition_ to the block's size is how other methods
// discard it.
bool NMPEGAudioDecoder::Holding() const noexcept {
    return blockNumber_ > 0 && readPosition_ < static_cast<int32_t>(block_.size());
}

// Empties the held block first, then decodes on. The first block always goes through block_, since
// blockBytes_ is not known before it. The result falls short only when no more blocks come.
int32_t NMPEGAudioDecoder::DoRead(void* buffer, int32_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        if (Holding()) {
            const int32_t take = std::min(static_cast<int32_t>(block_.size()) - readPosition_, count - done);
            std::memcpy(bytes + done, block_.data() + readPosition_, static_cast<size_t>(take));
            readPosition_ += take;
            done += take;
            continue;
        }
        // A whole block still wanted goes straight into the caller's buffer.
        const bool whole = !firstBlock_ && count - done >= blockBytes_;
        const int32_t got = DecodeBlock(whole ? bytes + done : nullptr);
        if (got == 0)
            break;
        if (whole)
            done += got;
    }
    return done;
}

// Looks no further than the held block: with 10 bytes left in it, a count of 16 gives 10.
int32_t NMPEGAudioDecoder::DoPeek(void* buffer, int32_t count) {
    if (!Holding() && DecodeBlock(nullptr) == 0)
        return 0;
    const int32_t take = std::min(count, static_cast<int32_t>(block_.size()) - readPosition_);
    std::memcpy(buffer, block_.data() + readPosition_, static_cast<size_t>(take));
    return take;
}

// Seeks in output bytes. Before the first block there is no block size to reckon with, so the
// result is 0. The source position is computed, not looked up, and NextFrame then searches for the
// next matching header from there.
int64_t NMPEGAudioDecoder::DoSeek(int64_t position) {
    if (!seekable_ || !source_ || firstBlock_ || blockBytes_ == 0)
        return 0;
    position = std::clamp<int64_t>(position, 0, estimatedBlocks_ * blockBytes_);
    const int64_t target = position / blockBytes_;
    // With blocks of 4608 bytes, position 10000 is block 2, offset 784.
    const auto offset = static_cast<int32_t>(position - target * blockBytes_);
    // The target block is still held, so moving within it needs no decoding.
    if (blockNumber_ == target + 1 && Holding()) {
        readPosition_ = offset;
        return position;
    }
    // Restart some blocks before the target: Layer III needs its reservoir and overlap back, every layer
    // the synthesis history.
    const int64_t lead = fastSeek_ ? preRoll_ : preRoll_ + 1;
    const int64_t start = std::max<int64_t>(target - lead, 0);
    source_->SeekTo(BlockStart(start));
    ResetInput();
    ended_ = false;
    layer3_->Reset();
    synthesis_[0].Reset();
    synthesis_[1].Reset();
    const bool layer3 = reference_.layer == 2;
    for (int64_t block = start; block < target && !ended_; ++block) {
        // With a pre-roll of 4 and target 100, Layer III starts at block 95: 95 to 97 only feed
        // the reservoir, 98 restores the overlap, and 99 also fills the synthesis history. A fast
        // seek starts at 96, transforms only 99 and leaves the history empty.
        const bool ringBlock = !fastSeek_ && block == target - 1;
        const bool overlapBlock = layer3 && block == target - (fastSeek_ ? 1 : 2);
        if (ringBlock || overlapBlock || !layer3) {
            if (!DecodeFrames(true)) {
                ended_ = true;
                break;
            }
            if (ringBlock)
                Synthesise(nullptr);
        } else if (!DecodeFrames(false)) {
            ended_ = true;
        }
    }
    blockNumber_ = target;
    // The stream ended before the target, so the held block is discarded and reads give nothing.
    if (ended_) {
        readPosition_ = static_cast<int32_t>(block_.size());
        return target * blockBytes_;
    }
    // The estimated end has no block to decode ahead. As ended_ stays false, a later read still
    // delivers whatever the stream holds beyond the estimate.
    if (offset == 0 && target == estimatedBlocks_) {
        readPosition_ = static_cast<int32_t>(block_.size());
        return position;
    }
    if (DecodeBlock(nullptr) == 0) {
        readPosition_ = static_cast<int32_t>(block_.size());
        return target * blockBytes_;
    }
    readPosition_ = offset;
    return position;
}

int64_t NMPEGAudioDecoder::Control(int32_t code, void* pointer, int64_t value) {
    switch (code) {
    case kAtEnd:
        // ended_ is already set while the last block waits to be read, so both conditions count.
        return !Holding() && ended_ ? 1 : 0;
    case kSetVolume:
        // Takes effect with the next block synthesised; samples already held keep their old
        // volume.
        volume_ = pointer ? *static_cast<const float*>(pointer) : 1.0f;
        return 0;
    case kSetStereoMatrix: {
        const auto* values = static_cast<const float*>(pointer);
        // A null pointer or the neutral values switch the matrix off, which spares the
        // multiplications.
        matrixOn_ = values && !std::equal(values, values + 9, kMatrixOff);
        std::copy(values && matrixOn_ ? values : kMatrixOff, (values && matrixOn_ ? values : kMatrixOff) + 9,
                  matrix_);
        return 0;
    }
    case kSetBandGains: {
        const auto* values = static_cast<const float*>(pointer);
        bandGainsOn_ = values && !AllOnes(values, 32);
        for (int32_t i = 0; i < 32; ++i)
            bandGains_[i] = bandGainsOn_ ? values[i] : 1.0f;
        return 0;
    }
    case kSetLineGains: {
        const auto* values = static_cast<const float*>(pointer);
        const bool on = values && !AllOnes(values, 576);
        if (haveReference_ && reference_.layer != 2) {
            float means[32];
            for (int32_t sb = 0; sb < 32; ++sb) {
                float sum = 0.0f;
                for (int32_t i = 0; i < 18; ++i)
                    sum += on ? values[18 * sb + i] : 1.0f;
                means[sb] = sum / 18.0f;
            }
            return Control(kSetBandGains, on ? means : nullptr, 0);
        }
        lineGainsOn_ = on;
        if (on)
            lineGains_.assign(values, values + 576);
        return 0;
    }
    case kSetFastSeek: {
        // The previous setting is returned so that a caller can restore it.
        const bool old = fastSeek_;
        fastSeek_ = value != 0;
        return old ? 1 : 0;
    }
    case kFastSeek:
        return fastSeek_ ? 1 : 0;
    default:
        return NBitFile::Control(code, pointer, value);
    }
}
