#pragma once

#include "foundation/text/NString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class NMemoryStream;
class NXMLItem;

/// The system clipboard of a window system: one block of bytes per format. Opened and closed within each
/// call. Failures throw `NException` with the system's error text after the message.
class NClipboard {
public:
    /// The system's Unicode text format and the 8-bit text format read as a fallback.
    static constexpr uint32_t kUnicodeText = 13;
    static constexpr uint32_t kText = 1;

    virtual ~NClipboard() = default;

    /// The number of a named format (the same for every program that registers the name); 0 when the
    /// system refuses.
    virtual uint32_t RegisterFormat(const NString& name) = 0;
    /// Replaces the clipboard's contents with one block; an empty block leaves the clipboard as it is.
    /// Throws "Error opening system clipboard. ", "Error accessing clipboard. " or "System memory error
    /// occured. " with the system's text.
    virtual void SetData(uint32_t format, const std::vector<uint8_t>& bytes) = 0;
    /// The block of a format, which may be longer than what was put there. Throws "No data present in
    /// clipboard. " when there is none.
    std::vector<uint8_t> GetData(uint32_t format) { return ReadData(format, SIZE_MAX); }
    /// The same, but at most the block's first `limit` bytes: a reader with a size limit asks for one
    /// byte more than it takes, and another program's huge block is never copied whole.
    virtual std::vector<uint8_t> ReadData(uint32_t format, size_t limit) = 0;

protected:
    NClipboard() = default;
};

// The clipboard of the global window manager's window system.
uint32_t NRegisterClipboardFormat(const NString& name);
void NSetClipboardData(uint32_t format, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> NGetClipboardData(uint32_t format);
/// At most the first `limit` bytes of the format's block (`NClipboard::ReadData`).
std::vector<uint8_t> NGetClipboardData(uint32_t format, size_t limit);
/// As zero-terminated UTF-16 under the Unicode format; an empty text still writes its terminator.
void NSetClipboardText(const NString& text);
/// The Unicode text up to its first zero or the block's end; when that format cannot be read, the 8-bit
/// text the same way.
NString NGetClipboardText();
/// The stream's bytes up to its length under `format`.
void NSetClipboardStream(uint32_t format, NMemoryStream& stream);
/// The format's block becomes the stream's data, position 0.
void NGetClipboardStream(uint32_t format, NMemoryStream& stream);

/// Puts `item` (with everything below it) on the clipboard under `format` as compact UTF-8 XML without a
/// declaration, followed by one zero byte.
void NSaveXMLToClipboard(uint32_t format, const NXMLItem& item);
/// Reads the block of `format` up to its first zero byte (the system rounds blocks up; another program's
/// block may have none) and parses it with the library's XML reader into `item`, which changes only when
/// that succeeds. Throws `NException` when the clipboard holds no such block, when the block is empty and
/// when it is not XML.
void NLoadXMLFromClipboard(uint32_t format, NXMLItem& item);
