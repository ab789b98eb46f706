#include "data/xml/NMLStreamText.h"

#include "data/streams/NStream.h"
#include "foundation/text/NCodecRegistry.h"

int32_t NMLStreamPort::Read(void* data, int32_t count) {
    return stream_->Read(data, count);
}

void NMLStreamPort::ReadRequired(void* data, int32_t count) {
    auto* bytes = static_cast<uint8_t*>(data);
    while (count > 0) {
        const int32_t got = stream_->Read(bytes, count);
        if (got <= 0)
            NThrowStreamReadError();
        bytes += got;
        count -= got;
    }
}

void NMLStreamPort::Write(const void* data, int32_t count) {
    stream_->Write(data, count);
}

NMLStreamReader::NMLStreamReader(NStream& stream, const NString& encoding, int32_t bufferSize)
    : port_(stream), source_(&port_, bufferSize), codec_(NEncoding::GetCodec(encoding)) {
    codec_->ReadHeader(port_);
}

bool NMLStreamReader::NextLine(std::u16string_view& line) {
    if (codec_ == nullptr || !codec_->ReadLine(source_, line_))
        return false;
    line_.AppendNewLine();
    line_.VisitText([&line](const auto* units, int32_t length) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*units)>, char16_t>)
            line = std::u16string_view(units, static_cast<size_t>(length));
    });
    return true;
}

void NMLStreamReader::SetEncoding(const NString& encoding) {
    codec_ = NEncoding::GetCodec(encoding);
}

NMLStreamWriter::NMLStreamWriter(NStream& stream, const NString& encoding)
    : port_(stream), codec_(NEncoding::GetCodec(encoding)), sink_(&port_, 1024) {
    codec_->WriteHeader(port_);
}
