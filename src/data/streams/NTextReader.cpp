/*
 * Decodes lines through a buffer once the codec has taken its header straight from the stream. The
 * members must keep their order: the codec's initializer already reads through adapter_, and
 * source_ takes over behind the header.
 */
#include "data/streams/NTextReader.h"

#include "foundation/text/NCodecRegistry.h"

namespace {

/// The codec, after its header has been read and checked.
const NEncoding::Codec* CodecAfterHeader(const NString& encoding, NCodecStream& stream) {
    const NEncoding::Codec* codec = NEncoding::GetCodec(encoding);
    codec->ReadHeader(stream);
    return codec;
}

} // namespace

NTextReader::NTextReader(NStream* stream, const NString& encoding, int32_t bufferSize)
    : adapter_(stream), codec_(CodecAfterHeader(encoding, adapter_)), source_(&adapter_, bufferSize) {}

bool NTextReader::ReadLine(NString& line) {
    return codec_->ReadLine(source_, line);
}
