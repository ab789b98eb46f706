#pragma once

#include "foundation/NObject.h"
#include "foundation/events/NTaggedData.h"

#include <windows.h>

class NCursor;

/// The system cursor made from an `NCursor`: pixels whose alpha is below the cursor's threshold are
/// transparent, the others show their colour (alpha dropped). The window system keeps it in the cursor's
/// tagged data under `kTag`, so that each cursor is converted once.
class NWin32Cursor : public NObject {
public:
    static constexpr int32_t kTag = NTag("W3CD");

    /// "Could not create system cursor." when the system refuses or the cursor has no image.
    explicit NWin32Cursor(const NCursor& cursor);
    ~NWin32Cursor() override;
    NWin32Cursor(const NWin32Cursor&) = delete;
    NWin32Cursor& operator=(const NWin32Cursor&) = delete;

    HCURSOR Get() const noexcept { return cursor_; }

    /// The system cursor of `cursor`, made and kept in its tagged data on first use.
    static HCURSOR Of(NCursor& cursor);

private:
    HCURSOR cursor_ = nullptr;
};
