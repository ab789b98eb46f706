// FLAC through libFLAC's stream decoder, which reads the `NStream` through callbacks. Every decoded frame
// is appended, channel by channel, to one array of 32-bit integers per channel, scaled to 32-bit full
// scale; once the whole stream is decoded and its MD5 signature checked, the integers become floats.
//
// No exception may unwind through libFLAC: every callback catches everything and answers with its abort
// or error status, and a failure recorded in the context ends the decoding at the next read or frame.

#include "audiofiles/NAudioSample.h"
#include "data/streams/NStream.h"
#include "foundation/NException.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

/// The float just above 2^-31, as for 32-bit integer PCM.
constexpr float kScale32 = 4.6566134e-10f;

// What a stream must declare to be loaded.
constexpr uint32_t kMinBits = 8;
constexpr uint32_t kMaxBits = 32;
constexpr uint32_t kMinRate = 11000;
constexpr uint32_t kMaxRate = 9999999;

/// The decoder's client data.
struct NFLACDecodeContext {
    explicit NFLACDecodeContext(NStream& input) noexcept : stream(input) {}

    /// Whether STREAMINFO came and describes a stream that can be loaded.
    bool IsLoadable() const noexcept {
        return haveInfo && bitsPerSample >= kMinBits && bitsPerSample <= kMaxBits && totalSamples > 0 &&
               totalSamples <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) &&
               sampleRate >= kMinRate && sampleRate <= kMaxRate && channelCount >= 1 &&
               channelCount <= NAudioSample::kMaxChannels;
    }

    NStream& stream;
    /// One array per channel of the samples times 2^(32 - bits per sample).
    std::vector<int32_t> channelData[NAudioSample::kMaxChannels];
    // From STREAMINFO.
    bool haveInfo = false;
    uint64_t totalSamples = 0;
    uint32_t sampleRate = 0;
    uint32_t channelCount = 0;
    uint32_t bitsPerSample = 0;
    /// Samples per channel decoded so far.
    uint64_t decoded = 0;
    /// A callback failed or libFLAC reported damaged data: the load fails.
    bool failed = false;
};

NFLACDecodeContext& ContextOf(void* clientData) noexcept {
    return *static_cast<NFLACDecodeContext*>(clientData);
}

FLAC__StreamDecoderReadStatus NFLACReadCallback(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                                size_t* bytes, void* clientData) {
    NFLACDecodeContext& context = ContextOf(clientData);
    if (*bytes == 0 || context.failed)
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    try {
        const auto asked =
            static_cast<int32_t>(std::min<size_t>(*bytes, std::numeric_limits<int32_t>::max()));
        const int32_t got = context.stream.Read(buffer, asked);
        if (got <= 0) {
            *bytes = 0;
            return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
        }
        *bytes = static_cast<size_t>(got);
        return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    } catch (...) {
        context.failed = true;
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    }
}

FLAC__StreamDecoderSeekStatus NFLACSeekCallback(const FLAC__StreamDecoder*, FLAC__uint64 offset,
                                                void* clientData) {
    if (offset > static_cast<FLAC__uint64>(std::numeric_limits<int64_t>::max()))
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    try {
        ContextOf(clientData).stream.Seek(static_cast<int64_t>(offset), NSeekOrigin::Start);
        return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
    } catch (...) {
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    }
}

FLAC__StreamDecoderTellStatus NFLACTellCallback(const FLAC__StreamDecoder*, FLAC__uint64* offset,
                                                void* clientData) {
    try {
        const int64_t position = ContextOf(clientData).stream.GetPosition();
        if (position < 0)
            return FLAC__STREAM_DECODER_TELL_STATUS_ERROR;
        *offset = static_cast<FLAC__uint64>(position);
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    } catch (...) {
        return FLAC__STREAM_DECODER_TELL_STATUS_ERROR;
    }
}

FLAC__StreamDecoderLengthStatus NFLACLengthCallback(const FLAC__StreamDecoder*, FLAC__uint64* length,
                                                    void* clientData) {
    try {
        const int64_t size = ContextOf(clientData).stream.GetSize();
        if (size < 0)
            return FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
        *length = static_cast<FLAC__uint64>(size);
        return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
    } catch (...) {
        return FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
    }
}

FLAC__bool NFLACEofCallback(const FLAC__StreamDecoder*, void* clientData) {
    // A stream that cannot tell leaves it to the next read, which finds the end.
    try {
        return ContextOf(clientData).stream.IsEnd();
    } catch (...) {
        return false;
    }
}

void NFLACMetadataCallback(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata,
                           void* clientData) {
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    NFLACDecodeContext& context = ContextOf(clientData);
    const FLAC__StreamMetadata_StreamInfo& info = metadata->data.stream_info;
    context.haveInfo = true;
    context.totalSamples = info.total_samples;
    context.sampleRate = info.sample_rate;
    context.channelCount = info.channels;
    context.bitsPerSample = info.bits_per_sample;
    // Nothing to decode a stream for that cannot be loaded.
    if (!context.IsLoadable())
        context.failed = true;
}

FLAC__StreamDecoderWriteStatus NFLACWriteCallback(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                  const FLAC__int32* const buffer[], void* clientData) {
    NFLACDecodeContext& context = ContextOf(clientData);
    const FLAC__FrameHeader& header = frame->header;
    // A frame unlike STREAMINFO, or beyond its total, is damage.
    if (context.failed || !context.haveInfo || header.channels != context.channelCount ||
        header.bits_per_sample != context.bitsPerSample ||
        context.decoded + header.blocksize > context.totalSamples) {
        context.failed = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    try {
        const uint32_t shift = kMaxBits - context.bitsPerSample;
        for (uint32_t channel = 0; channel < header.channels; ++channel) {
            std::vector<int32_t>& out = context.channelData[channel];
            const FLAC__int32* in = buffer[channel];
            // Within the declared width, so the shift loses nothing; done unsigned, as its sign bit moves.
            for (uint32_t i = 0; i < header.blocksize; ++i)
                out.push_back(static_cast<int32_t>(static_cast<uint32_t>(in[i]) << shift));
        }
        context.decoded += header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    } catch (...) {
        context.failed = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
}

void NFLACErrorCallback(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* clientData) {
    // Lost synchronisation and headers that are none are bytes skipped; if they held audio, the sample count
    // and the MD5 signature tell. Any other report is damaged data.
    if (status != FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC &&
        status != FLAC__STREAM_DECODER_ERROR_STATUS_BAD_HEADER)
        ContextOf(clientData).failed = true;
}

struct DecoderDeleter {
    void operator()(FLAC__StreamDecoder* decoder) const noexcept { FLAC__stream_decoder_delete(decoder); }
};

} // namespace

void NAudioSample::ReadFLAC(NStream& stream) {
    std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder(FLAC__stream_decoder_new());
    if (!decoder)
        throw NException("Error allocating flac decoder.");
    FLAC__stream_decoder_set_md5_checking(decoder.get(), true);
    NFLACDecodeContext context(stream);
    if (FLAC__stream_decoder_init_stream(decoder.get(), NFLACReadCallback, NFLACSeekCallback,
                                         NFLACTellCallback, NFLACLengthCallback, NFLACEofCallback,
                                         NFLACWriteCallback, NFLACMetadataCallback, NFLACErrorCallback,
                                         &context) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        throw NException("Error initializing flac decoder.");
    const bool decoded = FLAC__stream_decoder_process_until_end_of_stream(decoder.get());
    // Finishing checks the MD5 signature of the decoded samples.
    const bool signatureMatches = FLAC__stream_decoder_finish(decoder.get());
    decoder.reset();
    if (!decoded || !signatureMatches || context.failed || !context.IsLoadable() ||
        context.decoded != context.totalSamples)
        throw NException("Could not load flac file.");

    bitsPerSample_ = static_cast<int32_t>(context.bitsPerSample);
    const auto length = static_cast<int32_t>(context.decoded);
    const auto channelCount = static_cast<int32_t>(context.channelCount);
    SetFormat(channelCount, context.sampleRate, length, false);
    for (int32_t channel = 0; channel < channelCount; ++channel)
        NConvertInt32ToFloatScaled(data_[channel], context.channelData[channel].data(), length, kScale32);
}
