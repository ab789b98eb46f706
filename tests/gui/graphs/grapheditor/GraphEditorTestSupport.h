#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/threads/NERWLock.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NDrawer.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NGraph.h"
#include "gui/graphs/NGraphEditor.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// What the recording graphs saw, in order: "paint A", "event A", ...
using GraphLog = std::vector<std::string>;

/// A graph over the ranges 0 .. 1 that writes what it is asked into a shared log, answers events and
/// cursors as told, keeps one value in the window state and checks the locks it is called under.
class RecordingGraph : public NGraphWithRanges<NGraphUnitRanges> {
public:
    RecordingGraph(GraphLog& log, std::string name) : log_(log), name_(std::move(name)) {}

    void Paint(NGraphEditor& editor, NDrawer& drawer) override {
        static_cast<void>(drawer);
        log_.push_back("paint " + name_);
        dataLockHeld = watchedLock != nullptr && watchedLock->depth > 0;
        if (!hoverText.IsEmpty())
            editor.SetHoverText(hoverText);
    }
    bool ProcessEvent(NGraphEditor& editor, const NSystemEvent& event) override {
        log_.push_back("event " + name_);
        windowLockHeld = IsHeldAgainstWriters(editor.GetLock());
        lastEvent = event.type;
        events.push_back(event.type);
        if (onPress && event.type == NSystemEventType::LeftButtonDown)
            onPress();
        return handles;
    }
    std::optional<NStdCursor> GetCursorAt(NGraphEditor&, int32_t, int32_t, NCursor*&) override {
        log_.push_back("cursor " + name_);
        return cursor;
    }
    void AppendHelp(NXMLItem& help) override { help.AddSubItem("controlitem", NString(name_.c_str())); }
    void Attach(NGraphEditor& editor) override {
        ++attachCount;
        UpdateMapping(editor);
    }
    bool Store(NXMLItem& item) override {
        if (!stores)
            return false;
        item.SetAttributeInt("value", value);
        return true;
    }
    void Load(const NXMLItem& item) override {
        if (const NAttribute* attribute = item.FindAttribute("value"))
            value = static_cast<int32_t>(attribute->value.ToInteger());
    }

    /// Whether another thread is kept from writing: the editor holds the window lock.
    static bool IsHeldAgainstWriters(NERWLock* lock) {
        if (lock == nullptr)
            return false;
        bool blocked = false;
        std::thread([&] {
            blocked = lock->Acquire(NERWLock::kWrite, 0) != 0;
            if (!blocked)
                lock->Release(NERWLock::kWrite);
        }).join();
        return blocked;
    }

    /// A lock whose depth shows whether the editor holds it.
    struct CountingLock : NSynchronizer {
        int Lock(int) override {
            ++depth;
            return 0;
        }
        void Unlock() override { --depth; }
        int depth = 0;
    };

    bool handles = false;
    /// Run while a press is handled, as a graph's modal step would let a host act.
    std::function<void()> onPress;
    bool stores = true;
    int32_t value = 0;
    int32_t attachCount = 0;
    std::optional<NStdCursor> cursor;
    NString hoverText;
    CountingLock* watchedLock = nullptr;
    bool dataLockHeld = false;
    bool windowLockHeld = false;
    NSystemEventType lastEvent = NSystemEventType::FocusLost;
    std::vector<NSystemEventType> events;
    bool Saw(NSystemEventType type) const {
        return std::find(events.begin(), events.end(), type) != events.end();
    }

private:
    GraphLog& log_;
    std::string name_;
};

/// An axis renderer with fixed marks and no labels of its own measure: lays each mark out at its pixel
/// along the band, every mark kept, and counts its layouts.
class FixedMarksRenderer : public NAxisRenderer {
public:
    explicit FixedMarksRenderer(std::vector<double> positions) {
        for (double position : positions) {
            NAxisMark mark;
            mark.position = position;
            marks_.push_back(std::move(mark));
        }
    }
    void Layout(NDrawer&, const NRect& band, NAxisDirection direction, NAxisMarks& out,
                const NAxisLayoutParameters&, double viewStart, double viewEnd) override {
        ++layouts;
        for (NAxisMark& mark : marks_) {
            const double v = (mark.position - viewStart) / (viewEnd - viewStart);
            if (direction == NAxisDirection::Horizontal)
                mark.pixelPosition = band.left + (band.right - band.left) * v;
            else
                mark.pixelPosition = band.bottom - (band.bottom - band.top) * v;
            mark.labelRect = band;
            out.labels.push_back(&mark);
        }
    }
    int32_t layouts = 0;

private:
    std::vector<NAxisMark> marks_;
};
