/*
 * Moves raw bytes between vectors and the Win32 clipboard. A write fills a global block first and
 * opens the clipboard only afterwards; a read copies out of the system's block while the clipboard
 * is still open. Two scope guards do the cleanup, so a failure at any step can simply throw.
 */
#include "gui/system/win32/NWin32Clipboard.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

/// The message (which ends in a blank) followed by the system's text of the last error.
[[noreturn]] void Fail(const char* message) {
    // Read before translating, since later calls may overwrite the thread's last error.
    const NString systemText = NGetSystemErrorText();
    NString text = NTranslate(message);
    text += systemText;
    throw NException(text);
}

/// Closes the clipboard at the end of a scope.
class ClipboardSession {
public:
    explicit ClipboardSession(const char* failure) {
        // A throw here leaves the object unconstructed, so the destructor does not close a
        // clipboard that was not opened.
        if (!::OpenClipboard(nullptr))
            Fail(failure);
    }
    ~ClipboardSession() { ::CloseClipboard(); }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
};

/// A movable global block, freed at the end of the scope unless handed to the system.
class GlobalBlock {
public:
    explicit GlobalBlock(size_t size) : memory_(::GlobalAlloc(GMEM_MOVEABLE, size)) {
        if (memory_ == nullptr)
            Fail("System memory error occured. ");
    }
    ~GlobalBlock() {
        if (memory_ != nullptr)
            ::GlobalFree(memory_);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    HGLOBAL Get() const noexcept { return memory_; }
    void HandOver() noexcept { memory_ = nullptr; }

private:
    HGLOBAL memory_;
};

} // namespace

uint32_t NWin32Clipboard::RegisterFormat(const NString& name) {
    const NSharedBytes wide = name.ToWide(true);
    return ::RegisterClipboardFormatW(reinterpret_cast<const wchar_t*>(wide.Data()));
}

void NWin32Clipboard::SetData(uint32_t format, const std::vector<uint8_t>& bytes) {
    // An empty vector returns before the clipboard is opened, so its present content stays.
    if (bytes.empty())
        return;
    // Declared before the session, hence destroyed after it: on failure the clipboard closes
    // first, then the block is freed.
    GlobalBlock block(bytes.size());
    void* target = ::GlobalLock(block.Get());
    if (target == nullptr)
        Fail("System memory error occured. ");
    std::memcpy(target, bytes.data(), bytes.size());
    ::GlobalUnlock(block.Get());

    const ClipboardSession open("Error opening system clipboard. ");
    // Emptying comes first and drops the old content in every format.
    if (!::EmptyClipboard() || ::SetClipboardData(format, block.Get()) == nullptr)
        Fail("Error accessing clipboard. ");
    // Only after success: the system now frees the block, and freeing it here too would destroy
    // the clipboard's data.
    block.HandOver();
}

std::vector<uint8_t> NWin32Clipboard::ReadData(uint32_t format, size_t limit) {
    const ClipboardSession open("Error accessing clipboard. ");
    // This handle stays the clipboard's property, so it is unlocked below but not freed.
    HANDLE memory = ::GetClipboardData(format);
    if (memory == nullptr)
        Fail("No data present in clipboard. ");
    const void* source = ::GlobalLock(memory);
    if (source == nullptr)
        Fail("System memory error occured. ");
    std::vector<uint8_t> bytes;
    try {
        const auto* begin = static_cast<const uint8_t*>(source);
        // A block of 10 bytes with a limit of 4 yields 4 bytes. The allocation may throw, hence
        // the unlock in the handler.
        bytes.assign(begin, begin + std::min<size_t>(::GlobalSize(memory), limit));
    } catch (...) {
        ::GlobalUnlock(memory);
        throw;
    }
    ::GlobalUnlock(memory);
    return bytes;
}
