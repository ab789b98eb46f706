#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NControl.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "support/NGuiFixture.h"

#include <cstdint>
#include <vector>

/// What a widget posted, as its handlers saw it when the event processor ran: the clicks with their points
/// and the desktop's time, and the changes.
class PostedEvents : public NEventTarget {
public:
    explicit PostedEvents(NWindowSystemWindowless& desktop) : desktop_(desktop) {}

    void Listen(NClickEvent& clicks) { clicks.AddHandler(this, &PostedEvents::OnClick); }
    void Listen(NNotifyEvent& changes) { changes.AddHandler(this, &PostedEvents::OnChange); }

    std::vector<int64_t> clickTimes;
    std::vector<NPoint> clickPoints;
    int changes = 0;

private:
    void OnClick(NOnClickParams& params) {
        clickTimes.push_back(desktop_.GetTime());
        clickPoints.push_back({params.value1, params.value2});
    }
    void OnChange(NOnNotifyParams&) { ++changes; }

    NWindowSystemWindowless& desktop_;
};

/// The fixture of the widget tests: a shown window of 300 x 200 at (100, 100) on the windowless desktop.
class WidgetTest : public NGuiFixture {
protected:
    WidgetTest() : window(MakeWindow({300, 200}, {100, 100})) {}

    /// Sizes the window's controls (the fixture's windows keep their own size), shows the window as the
    /// active one (input goes to it) and paints it.
    void ShowActive() {
        window.ComputeMinimalSizes();
        Show(window);
        window.ActivateWindow();
        Pump();
    }
    /// Lays the window out and paints it again after its tree changed.
    void Refresh() {
        window.Repaint();
        Pump();
    }

    NWindow& window;
};
