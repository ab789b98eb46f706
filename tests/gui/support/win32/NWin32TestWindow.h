// What tests of real system windows share: a plain parent window of the kind a host gives the editor, a
// message pump and the pixels the system shows.
#pragma once

#include "graphics/NBitmap.h"
#include "gui/controls/NGeometry.h"

#include <windows.h>

#include <cstdint>
#include <functional>

/// A visible top-level window that only draws its grey background, `width` × `height` pixels outside.
HWND NMakeTestHostWindow(int32_t width, int32_t height);

/// Dispatches what is queued for this thread until a round finds nothing, so that posted work and paints
/// are done; at most `rounds` rounds.
void NPumpTestMessages(int32_t rounds = 5);

/// The window's client pixels as the system shows them.
NBitmap NReadWindowPixels(HWND window);

/// Red, green and blue of a colour, as GDI gives them back (it keeps no alpha).
uint32_t NRgbOf(NColor color);

/// Writes the window's client pixels as `name`.png into the folder that NTESSELLA_SCREENSHOTS names, or
/// else into "screenshots" in the working folder (a test program's build folder under CTest), which is
/// made when missing. The path written.
NString NSaveWindowScreenshot(HWND window, const char* name);

class NControl;
class NPluginEditorWindow;
class NWindow;
class NWindows;

/// Embeds `window` (a top-level control without a system window of its own yet) in `host` at the host's
/// client origin, shows it at its minimal size, makes the host's client area that size and works off
/// the painting. The size.
NSize NEmbedInTestHost(NControl& window, HWND host);

/// Shows `window` (a top-level control without a caption, its minimal sizes computed) embedded in `host` at
/// `place` of the host's client area, grows the host to hold it whole at the size it took when it was shown,
/// keeps the host above all other windows (the caller puts it back) and activates the window: an inactive
/// window takes presses only, and a user has clicked into the editor before. The window's size.
NSize NShowActiveInTestHost(NControl& window, HWND host, NPoint place);

/// Fills `editor`, a plug-in's editor root just made (no system window yet), with a plain area "area" of
/// 400 × 200 pixels standing for an effect's editor, without caption and saving no state, and shows it
/// active in `host` at (4, 4) as `NShowActiveInTestHost` does. The editor's size.
NSize NShowStandInEditorInTestHost(NPluginEditorWindow& editor, HWND host);

/// For a case without a fixture: a plain host window of 200 × 100 pixels and the window manager with the
/// test style over the system's windows, both gone with it.
class NTestHostDesktop {
public:
    NTestHostDesktop();
    ~NTestHostDesktop();
    NTestHostDesktop(const NTestHostDesktop&) = delete;
    NTestHostDesktop& operator=(const NTestHostDesktop&) = delete;

    /// Whether the system made the host and the manager started.
    bool IsReady() const noexcept { return host_ != nullptr && manager_ != nullptr; }
    HWND Host() const noexcept { return host_; }
    NWindows& Manager() const noexcept { return *manager_; }

private:
    HWND host_ = nullptr;
    NWindows* manager_ = nullptr;
};

/// One round of a leak loop over windows in `desktop`'s host: a top-level window `id` without caption or
/// saved state, filled by `fill`, embedded in the host and painted by the system, then deleted, its
/// messages and events worked off. Whether the system showed it.
bool NShowPaintAndDeleteInTestHost(const NTestHostDesktop& desktop, const char* id, const char* caption,
                                   const std::function<void(NWindow&)>& fill);

/// The size of a window's client area.
NSize NClientSizeOf(HWND window);
