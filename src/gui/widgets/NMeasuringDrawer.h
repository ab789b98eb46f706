#pragma once

#include "foundation/NException.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"

#include <memory>

/// A drawer lent by the renderer of a control's style for measuring contents outside the paint pass, given
/// back when the scope ends. `Get` is null when the control has no style or the style no renderer.
class NMeasuringDrawer {
public:
    explicit NMeasuringDrawer(NControl& control) : control_(control) {
        if (NStyle* style = control.GetStyle(); style != nullptr)
            if (NRenderer* renderer = style->GetRenderer(); renderer != nullptr)
                drawer_ = renderer->CreateControlDrawer(control);
    }
    ~NMeasuringDrawer() {
        if (drawer_)
            NCatchAll("NMeasuringDrawer", [this] { NReleaseControlDrawer(control_, std::move(drawer_)); });
    }
    NMeasuringDrawer(const NMeasuringDrawer&) = delete;
    NMeasuringDrawer& operator=(const NMeasuringDrawer&) = delete;

    NDrawer* Get() const noexcept { return drawer_.get(); }

private:
    NControl& control_;
    std::unique_ptr<NDrawer> drawer_;
};
