#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NString.h"
#include "gui/controls/NControl.h"
#include "gui/system/NSystemEvent.h"
#include "support/NTestText.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

inline const char* EventName(NSystemEventType type) {
    static const char* const kNames[] = {
        "LeftDown",    "RightDown",   "MiddleDown",   "LeftUp",    "RightUp",     "MiddleUp",
        "LeftDouble",  "RightDouble", "MiddleDouble", "Move",      "Wheel",       "Enter",
        "Leave",       "KeyDown",     "KeyUp",        "Char",      "FocusGained", "FocusLost",
        "WindowFocus", "Collapsed",   "Hiding",       "MenuClosed"};
    return kNames[static_cast<int>(type)];
}

/// A control that writes "<id>:<event>" into a shared log for every event its own handler sees, takes the
/// event types it is told to, and records the help requests that reach it.
class Probe : public NControl {
public:
    Probe(NControl* parent, NString id, std::vector<std::string>& log)
        : NControl(parent, std::move(id)), log_(log) {}

    std::set<NSystemEventType> takes;
    /// Runs in the handler, before it answers (to delete controls while an event is routed).
    std::function<void(const NSystemEvent&)> onEvent;
    NControl* helpFor = nullptr;

    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        log_.push_back(Utf8(GetID()) + ":" + EventName(event.type));
        const bool taken = takes.count(event.type) != 0;
        if (onEvent)
            onEvent(event);
        return taken || NControl::ProcessKeyboardEvent(event);
    }
    void ShowHelp(int32_t /*topic*/, NControl* control) override { helpFor = control; }

private:
    std::vector<std::string>& log_;
};

/// Places a tree without window system: each control's rectangles and window origin from its stored
/// position and size, parents first.
inline void Place(NControl& control) {
    control.OnPlacementChanged();
    for (NControl* child : control.GetChildren())
        Place(*child);
}

/// A 200 x 100 window without style or window system, holding a panel that fills it and three probes in a
/// row; only the probes are tab stops.
///
///   window ─ panel ─ a (10, 10) 40 x 20
///                  ├ b (60, 10) 40 x 20
///                  └ c (110, 10) 40 x 20
struct ProbeTree {
    std::vector<std::string> log;
    Probe window{nullptr, "window", log};
    Probe& panel = window.AddChild<Probe>("panel", log);
    Probe& a = panel.AddChild<Probe>("a", log);
    Probe& b = panel.AddChild<Probe>("b", log);
    Probe& c = panel.AddChild<Probe>("c", log);

    ProbeTree() {
        window.StoreSize(200, 100);
        panel.StoreSize(200, 100);
        Probe* row[] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            row[i]->StorePosition(10 + 50 * i, 10);
            row[i]->StoreSize(40, 20);
        }
        window.EditState().tabStop = false;
        panel.EditState().tabStop = false;
        window.EditState().moveByCaptionOnly = false;
        Place(window);
        window.BuildTabRing();
    }

    NControl* Focused() const { return window.GetTopLevel()->focusedControl; }
    bool Send(NSystemEventType type, int32_t x = 0, int32_t y = 0, uint8_t modifiers = 0) {
        NSystemEvent event;
        event.type = type;
        event.x = x;
        event.y = y;
        event.modifiers = modifiers;
        return window.RouteSystemEvent(event);
    }
    bool Key(NSystemEventType type, uint32_t key, uint8_t modifiers = 0, int32_t x = 0, int32_t y = 0) {
        NSystemEvent event;
        event.type = type;
        event.key = key;
        event.modifiers = modifiers;
        event.x = x;
        event.y = y;
        return window.RouteSystemEvent(event);
    }
    /// The log so far, emptied.
    std::vector<std::string> TakeAll() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }
    /// The same without the hover and focus notices.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        for (std::string& entry : TakeAll())
            if (!EndsWith(entry, ":Enter") && !EndsWith(entry, ":Leave") &&
                !EndsWith(entry, ":FocusGained") && !EndsWith(entry, ":FocusLost"))
                taken.push_back(std::move(entry));
        return taken;
    }
    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
};

/// Runs the handlers of posted events.
inline void RunPostedEvents() {
    gEventProcessor.ProcessEvents();
}
