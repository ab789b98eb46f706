#pragma once

// The product's real editor built on the windowless desktop, and its layout as LayoutDump.h writes it.

#include "LayoutDump.h"

#include <cstdint>
#include <string>

namespace nt::layout {

struct Request {
    Look look;
    /// The editor's client size, held to at least what its contents need; 0 x 0 for the default size.
    int32_t width = 0;
    int32_t height = 0;
    /// When set, the id path (below the editor) of a control the user clicks once the editor is shown;
    /// every window or menu that the click opens is dumped after the editor.
    std::string press;
    /// When 0 or more, the item of the menu the press opened that the user then clicks; the windows that
    /// item opens are dumped instead of the menu.
    int32_t choose = -1;
};

/// Builds a plug-in instance as the VST entries do, opens its editor in `request`'s look and size, and
/// answers the dump: editor, controls, plot, and the windows the press opened. Throws `NException` for an
/// unknown style, factor or mode, an editor that cannot be made, or a press path that names no control.
std::string DumpRealEditor(const Request& request);

} // namespace nt::layout
