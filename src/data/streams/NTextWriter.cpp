#include "data/streams/NTextWriter.h"

#include "foundation/NException.h"
#include "foundation/text/NCodecRegistry.h"

NTextWriter::NTextWriter(NStream* stream, const NString& encoding)
    : adapter_(stream), codec_(NEncoding::GetCodec(encoding)), sink_(&adapter_, kBufferSize) {
    codec_->WriteHeader(adapter_);
}

NTextWriter::~NTextWriter() {
    NCatchAll("NTextWriter::~NTextWriter", [this] { Close(); });
}

void NTextWriter::Write(const NString& text) {
    if (codec_ != nullptr)
        codec_->Write(sink_, text);
}

void NTextWriter::WriteLine(const NString& text) {
    if (codec_ != nullptr)
        codec_->WriteLine(sink_, text);
}

void NTextWriter::Close() {
    codec_ = nullptr;
    sink_.Close();
}
