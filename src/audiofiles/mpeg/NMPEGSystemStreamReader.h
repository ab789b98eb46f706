#pragma once

#include "audiofiles/mpeg/NBitFile.h"

/// The payload of one elementary stream of an MPEG-1 system stream, read as a bit file: packs, system
/// headers and the packets of other streams are passed over, and the wanted stream's packet headers
/// (stuffing, buffer size, time stamps) are dropped.
///
/// A packet or system header whose declared length is used up by its own header fields is damaged: the
/// search for the next start code goes on behind it.
class NMPEGSystemStreamReader : public NBitFile {
public:
    /// The first MPEG audio stream.
    static constexpr int32_t kFirstAudioStream = 0xC0;
    /// Answers the end flag.
    static constexpr int32_t kEndCode = kAtEnd;

    NMPEGSystemStreamReader() noexcept = default;
    ~NMPEGSystemStreamReader() override;

    /// Opens the payload of stream `streamId` of `source` (which must be readable) at its first packet;
    /// with `skipSystemHeaders` system headers are passed over unexamined. -1 when the source is not
    /// readable or holds no packet of the stream, else 0.
    int32_t OpenStream(NBitFile& source, int32_t streamId, bool skipSystemHeaders);

    int64_t Control(int32_t code, void* pointer, int64_t value) override;

protected:
    int32_t DoRead(void* buffer, int32_t count) override;
    int32_t DoPeek(void* buffer, int32_t count) override;

private:
    /// Finds the next packet of the stream and positions the source on its payload; false when the
    /// source ends or holds no further packet of it.
    bool NextPacket();
    /// Skips a positive count of source bytes.
    void Skip(int64_t count);
    /// Makes sure a packet with payload left is current, unless the end was met.
    bool HavePayload();

    NBitFile* source_ = nullptr;
    int32_t streamId_ = kFirstAudioStream;
    int64_t packetLeft_ = 0;
    bool ended_ = false;
    bool skipSystemHeaders_ = false;
};
