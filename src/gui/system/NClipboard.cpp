/*
 * Moves bytes, text, streams and XML between the program and the clipboard of the global window
 * manager's window system. The writers turn their value into one block of bytes and pass it to
 * NSetClipboardData. The text and XML readers cut the block they get at its first zero, while the
 * stream reader takes it whole. No state is kept here: the clipboard is looked up anew on each
 * call.
 */
#include "gui/system/NClipboard.h"

#include "data/streams/NMemoryStream.h"
#include "data/streams/NTextWriter.h"
#include "data/xml/NXMLEntities.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

#include <algorithm>
#include <cstring>

namespace {

NClipboard& GetClipboard() {
    NWindows* manager = NGetWindowManager();
    if (manager == nullptr)
        throw NException(NTranslate("Error opening system clipboard. ") + "No window system.");
    return manager->GetWindowSystem().GetClipboard();
}

/// The units of a text block up to its first zero or its end, whichever comes first: a block from another
/// program need not hold a terminator.
template <class Unit> NString TextUpToZero(const std::vector<uint8_t>& bytes) {
    // The division drops an incomplete last unit: 7 bytes read as 16-bit units give 3.
    const size_t count = bytes.size() / sizeof(Unit);
    NString text;
    std::vector<char16_t> units;
    units.reserve(count);
    for (size_t index = 0; index < count; ++index) {
        Unit unit;
        // Copied, because a byte buffer may not simply be read as if it held wider units.
        std::memcpy(&unit, bytes.data() + index * sizeof(Unit), sizeof(Unit));
        if (unit == 0)
            break;
        units.push_back(NCodeUnit(unit));
    }
    text.AppendWide(units.data(), static_cast<int32_t>(units.size()));
    return text;
}

} // namespace

// Without a window manager this gives 0, as for a refused format, where the other functions here
// throw through GetClipboard.
uint32_t NRegisterClipboardFormat(const NString& name) {
    NWindows* manager = NGetWindowManager();
    return manager == nullptr ? 0 : manager->GetWindowSystem().GetClipboard().RegisterFormat(name);
}

void NSetClipboardData(uint32_t format, const std::vector<uint8_t>& bytes) {
    GetClipboard().SetData(format, bytes);
}

std::vector<uint8_t> NGetClipboardData(uint32_t format) {
    return GetClipboard().GetData(format);
}

std::vector<uint8_t> NGetClipboardData(uint32_t format, size_t limit) {
    return GetClipboard().ReadData(format, limit);
}

void NSetClipboardText(const NString& text) {
    // The extra unit stays zero as the terminator: "Ab" takes 6 bytes. An empty text still gives 2
    // bytes, which matters because SetData ignores an empty block.
    std::vector<uint8_t> bytes((static_cast<size_t>(text.GetLength()) + 1) * sizeof(char16_t), 0);
    for (int32_t index = 0; index < text.GetLength(); ++index) {
        const char16_t unit = text[index];
        std::memcpy(bytes.data() + static_cast<size_t>(index) * sizeof(char16_t), &unit, sizeof(unit));
    }
    NSetClipboardData(NClipboard::kUnicodeText, bytes);
}

NString NGetClipboardText() {
    NClipboard& clipboard = GetClipboard();
    std::vector<uint8_t> bytes;
    // Any NException from the Unicode read leads to the 8-bit format; if that fails as well, its
    // exception reaches the caller.
    try {
        bytes = clipboard.GetData(NClipboard::kUnicodeText);
    } catch (const NException&) {
        return TextUpToZero<char>(clipboard.GetData(NClipboard::kText));
    }
    return TextUpToZero<char16_t>(bytes);
}

void NSetClipboardStream(uint32_t format, NMemoryStream& stream) {
    const NSharedBytes data = stream.GetData();
    // The length is held to the bytes really there: a stream size of 10 over 8 bytes copies 8. An
    // empty stream gives an empty block, which leaves the clipboard as it is.
    const auto size = static_cast<size_t>(std::clamp<int64_t>(stream.GetSize(), 0, data.Size()));
    NSetClipboardData(format, std::vector<uint8_t>(data.Data(), data.Data() + size));
}

void NGetClipboardStream(uint32_t format, NMemoryStream& stream) {
    const std::vector<uint8_t> bytes = NGetClipboardData(format);
    NSharedBytes block;
    block.Resize(static_cast<int32_t>(bytes.size()));
    // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
    if (!bytes.empty())
        std::memcpy(block.MutableData(), bytes.data(), bytes.size());
    stream.AttachData(block);
}

void NSaveXMLToClipboard(uint32_t format, const NXMLItem& item) {
    NMemoryStream stream;
    {
        // The writer is closed and gone before the stream's data is taken below, so the text is
        // complete by then.
        NTextWriter writer(&stream, "utf-8");
        NXMLEntities entities;
        entities.BuildLookup();
        item.WriteCompact(writer, entities, 0);
        entities.ReleaseLookup();
        writer.Close();
    }
    const NSharedBytes data = stream.GetData();
    const auto size = static_cast<size_t>(std::clamp<int64_t>(stream.GetSize(), 0, data.Size()));
    std::vector<uint8_t> bytes(data.Data(), data.Data() + size);
    // Marks the end for NLoadXMLFromClipboard, as the block read back may be longer than the one
    // written.
    bytes.push_back(0);
    NSetClipboardData(format, bytes);
}

void NLoadXMLFromClipboard(uint32_t format, NXMLItem& item) {
    const std::vector<uint8_t> block = NGetClipboardData(format);
    // Without a zero byte the search ends at the block's end and the whole block counts. 11 bytes
    // of text in a block padded to 16 give 11; a block that starts with zero gives 0 and is
    // refused like an empty one.
    const auto end = std::find(block.begin(), block.end(), uint8_t{0});
    const auto length = static_cast<int32_t>(
        std::min<size_t>(static_cast<size_t>(end - block.begin()), static_cast<size_t>(INT32_MAX)));
    if (length == 0)
        throw NException(NTranslate("No XML data present in clipboard."));
    NMemoryStream stream;
    stream.Write(block.data(), length);
    // Writing leaves the position behind the text, where the parser would find nothing.
    stream.Seek(0, NSeekOrigin::Start);
    NXMLItem parsed;
    if (!parsed.LoadFromStream(stream))
        throw NException(NTranslate("No XML data present in clipboard."));
    item = parsed;
}
