/*
 * Walks an MPEG-1 system stream held in another bit file and hands out just the payload bytes of
 * one stream id. OpenStream finds the first packet; from then on DoRead and DoPeek go through
 * HavePayload, which calls NextPacket whenever the current packet is used up. The methods share
 * packetLeft_, the payload bytes still ahead at the source's own position, so nothing else may
 * move the source while it is being read through here.
 */
#include "audiofiles/mpeg/NMPEGSystemStreamReader.h"

#include <algorithm>

namespace {

enum StartCode : int32_t { kEnd = 0xB9, kPack = 0xBA, kSystemHeader = 0xBB, kFirstPacketCode = 0xBC };

/// Bytes of a pack header behind its start code.
constexpr int32_t kPackBytes = 8;
/// Fixed bytes of a system header behind its length field.
constexpr int32_t kSystemHeaderFixed = 6;

} // namespace

NMPEGSystemStreamReader::~NMPEGSystemStreamReader() {
    // An exception that left a destructor would end the program, so it is caught here.
    try {
        CloseFile();
    } catch (...) {
        // The source stays the caller's.
    }
}

int32_t NMPEGSystemStreamReader::OpenStream(NBitFile& source, int32_t streamId, bool skipSystemHeaders) {
    CloseFile();
    if ((source.GetMode() & kReadable) == 0)
        return -1;
    source_ = &source;
    streamId_ = streamId;
    skipSystemHeaders_ = skipSystemHeaders;
    packetLeft_ = 0;
    ended_ = false;
    // The search starts at the source's current position and runs before OpenFile. On failure the
    // source stays where the search stopped.
    if (!NextPacket()) {
        source_ = nullptr;
        return -1;
    }
    OpenFile(kReadable, 0, 0);
    return 0;
}

void NMPEGSystemStreamReader::Skip(int64_t count) {
    while (count > 0) {
        const auto piece = static_cast<int32_t>(std::min<int64_t>(count, 1 << 20));
        // Reading into a null buffer drops the bytes. A source that ends early just stops the
        // skip; the next peek in NextPacket then reports the end.
        if (source_->ReadBytes(nullptr, piece) < piece)
            return;
        count -= piece;
    }
}

bool NMPEGSystemStreamReader::NextPacket() {
    packetLeft_ = 0;
    for (;;) {
        uint8_t code[4];
        if (source_->PeekBytes(code, 4) < 4)
            return false;
        // Moving on by one byte keeps overlapping zeros in play: in 00 00 00 01 C0 the first four
        // bytes do not match, but the four from the second byte on do.
        if (code[0] != 0 || code[1] != 0 || code[2] != 1) {
            source_->ReadBytes(nullptr, 1);
            continue;
        }
        source_->ReadBytes(nullptr, 4);
        const int32_t id = code[3];
        if (id == streamId_) {
            // The cast keeps a length of 0x8000 or more positive.
            int64_t length = static_cast<uint16_t>(source_->ReadBE16());
            uint8_t next = 0;
            // Reads header bytes and charges them to the packet's length; false means the header
            // overran it. Exactly 0 left is valid and gives an empty packet.
            const auto take = [&](int32_t bytes) {
                source_->ReadBytes(nullptr, bytes);
                length -= bytes;
                return length >= 0;
            };
            const auto peek = [&] { return source_->PeekBytes(&next, 1) == 1; };
            bool damaged = false;
            while (!damaged && peek() && next == 0xFF)
                damaged = !take(1);
            if (!damaged && peek() && next >> 6 == 1) {
                damaged = !take(2);
                peek();
            }
            // The byte now in `next` tells the size of the last header part. With a length of 100,
            // two stuffing bytes, a 2-byte buffer field and a byte 0x21, the payload is 100 - 2 -
            // 2 - 5 = 91 bytes.
            if (!damaged) {
                if (next >> 4 == 2) {
                    damaged = !take(5);
                } else if (next >> 4 == 3) {
                    damaged = !take(10);
                } else if (next == 0x0F) {
                    damaged = !take(1);
                } else {
                    // A byte of no known form gives up the whole search, not just this packet:
                    // OpenStream answers -1 and HavePayload sets the end flag.
                    Skip(length);
                    return false;
                }
            }
            if (damaged)
                continue;
            packetLeft_ = length;
            return true;
        }
        if (id == kEnd)
            return false;
        if (id == kPack) {
            source_->ReadBytes(nullptr, kPackBytes);
        } else if (id == kSystemHeader) {
            int64_t length = static_cast<uint16_t>(source_->ReadBE16()) - kSystemHeaderFixed;
            if (length < 0)
                continue;
            if (skipSystemHeaders_) {
                Skip(length);
                continue;
            }
            source_->ReadBytes(nullptr, kSystemHeaderFixed);
            // The stream entries, 3 bytes each, begin with a byte of 0x80 or more; the walk stops at the
            // wanted stream or at a byte that begins no entry. Only a walk to the header's end shows that
            // the stream is not there.
            while (length > 2) {
                uint8_t entry = 0;
                if (source_->PeekBytes(&entry, 1) < 1)
                    return false;
                if (entry < 0x80 || entry == streamId_)
                    break;
                source_->ReadBytes(nullptr, 3);
                length -= 3;
            }
            // A match leaves the loop with at least 3 bytes, so 2 or fewer mean that every entry
            // was passed.
            const bool unlisted = length <= 2;
            Skip(length);
            if (unlisted)
                return false;
        } else if (id >= kFirstPacketCode) {
            Skip(static_cast<uint16_t>(source_->ReadBE16()));
        }
    }
}

bool NMPEGSystemStreamReader::HavePayload() {
    // A loop, because a packet found may have no payload.
    while (!ended_ && packetLeft_ == 0) {
        if (!NextPacket())
            ended_ = true;
    }
    return !ended_;
}

int32_t NMPEGSystemStreamReader::DoRead(void* buffer, int32_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count && HavePayload()) {
        // One read may span packets: for 100 bytes with 30 left, 30 are read, the next header is
        // dropped, and the rest follows.
        const auto want = static_cast<int32_t>(std::min<int64_t>(count - done, packetLeft_));
        const int32_t got = source_->ReadBytes(bytes + done, want);
        done += got;
        packetLeft_ -= got;
        if (got < want)
            ended_ = true;
    }
    return done;
}

int32_t NMPEGSystemStreamReader::DoPeek(void* buffer, int32_t count) {
    if (!HavePayload())
        return 0;
    // Behind the payload the source holds the next packet's header, so a peek stops at the
    // packet's end and may give fewer bytes than a read would.
    return source_->PeekBytes(buffer, static_cast<int32_t>(std::min<int64_t>(count, packetLeft_)));
}

int64_t NMPEGSystemStreamReader::Control(int32_t code, void* pointer, int64_t value) {
    if (code == kEndCode)
        return ended_ ? 1 : 0;
    return NBitFile::Control(code, pointer, value);
}
