#pragma once

#include "graphics/NColor.h"
#include "gui/widgets/NButton.h"
#include "values/NValueOrReference.h"

/// A button that shows a colour as a framed swatch (its red, green and blue, in the frame colour's
/// opacity: the colour's own alpha is not shown). It clicks as every `NButton`.
///
/// The colour is the button's own (opaque black unless one is given) or an outside colour it is bound to
/// (`SetColor` with `NValueOrReference::Bind`), which must outlive the button or the next binding.
///
/// State: "color", eight hexadecimal digits RRGGBBAA; loading it posts nothing. GUI description: the
/// button's attributes, then "color" (RRGGBBAA, or RRGGBB opaque) into the colour in use. GUI thread only;
/// setters take the window lock for writing and post nothing.
class NColorButton : public NButton {
public:
    NColorButton(NControl* parent, NString id, const NValueOrReference<NColor>& color = {});

    /// 32 x 16 converted by the style.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    void LoadFromXml(const NXMLItem& element) override;
    /// The swatch inside the client rectangle, 4 pixels in; the background is the button's.
    void Paint(NDrawer& drawer) override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    /// Binds, copies or returns to the own colour; invalidates when the colour in use changed. (write)
    void SetColor(const NValueOrReference<NColor>& color);
    NColor GetColor() const;

private:
    NBoundValue<NColor> color_;
};
