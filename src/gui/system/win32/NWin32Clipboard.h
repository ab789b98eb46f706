#pragma once

#include "gui/system/NClipboard.h"

/// The system clipboard of Win32, opened without owner window for each call and closed on every path.
/// A written block belongs to the system once it is on the clipboard; a read copies the block as long as
/// the system reports it, or its first bytes up to the reader's limit.
class NWin32Clipboard final : public NClipboard {
public:
    uint32_t RegisterFormat(const NString& name) override;
    void SetData(uint32_t format, const std::vector<uint8_t>& bytes) override;
    std::vector<uint8_t> ReadData(uint32_t format, size_t limit) override;
};
