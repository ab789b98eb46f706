#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include <cstdint>
#include <vector>

/// A shown window filled by one graph editor, and helpers that give a graph events in the editor's own
/// coordinates and paint it alone into a bitmap of the editor's size.
class GraphFixture : public NGuiFixture {
protected:
    static constexpr NColor kBackground{255, 255, 255, 255};

    /// The editor without zoomers, so that the plot is the control shrunk by the label bands.
    NGraphEditor& MakeEditor(NSize size = {346, 222}, bool zoom = false) {
        NWindow& window = MakeWindow(size);
        editor_ = &window.AddChild<NGraphEditor>("graph");
        editor_->SetOption(NGraphEditor::ZoomX, zoom);
        editor_->SetOption(NGraphEditor::ZoomY, zoom);
        window.SetLinkedControl(editor_);
        Show(window);
        return *editor_;
    }
    NGraphEditor& Editor() const { return *editor_; }
    const NRect& Plot() const { return editor_->GetPlotRectangle(); }

    /// An event at a point of the editor's own coordinates, as the editor hands it on (window coordinates).
    static NSystemEvent EventAt(const NGraphEditor& editor, NSystemEventType type, int32_t x, int32_t y,
                                uint8_t modifiers = 0) {
        NSystemEvent event;
        event.type = type;
        event.x = x + editor.GetWindowX();
        event.y = y + editor.GetWindowY();
        event.modifiers = modifiers;
        return event;
    }
    bool Send(NGraph& graph, NSystemEventType type, int32_t x, int32_t y, uint8_t modifiers = 0) {
        return graph.ProcessEvent(*editor_, EventAt(*editor_, type, x, y, modifiers));
    }

    /// The graph painted alone over white, in the editor's coordinates.
    NBitmap PaintAlone(NGraph& graph) {
        const NRect& inner = editor_->GetInnerRectangle();
        NBitmap bitmap(inner.right + 1, inner.bottom + 1);
        NDrawerUsingStyle<NDrawerToNBitmap> drawer(editor_, Style());
        drawer.SetTarget(&bitmap);
        drawer.FillRectangle(0, 0, bitmap.Width() - 1, bitmap.Height() - 1, kBackground, NColorOp::Copy);
        graph.Paint(*editor_, drawer);
        return bitmap;
    }
    static NColor At(const NBitmap& bitmap, int32_t x, int32_t y) {
        return bitmap.Pixels()[x + static_cast<int64_t>(y) * bitmap.Width()];
    }
    static int32_t CountPainted(const NBitmap& bitmap) {
        int32_t count = 0;
        for (int32_t index = 0; index < bitmap.Width() * bitmap.Height(); ++index)
            count += bitmap.Pixels()[index] == kBackground ? 0 : 1;
        return count;
    }

private:
    NGraphEditor* editor_ = nullptr;
};

/// Records the items posted to an item event once the event processor delivers them.
class ItemRecorder : public NEventTarget {
public:
    explicit ItemRecorder(NEvent<NOnItemParams<int32_t>>& event) {
        event.AddHandler(this, &ItemRecorder::OnItem);
    }
    std::vector<int32_t> Delivered() {
        gEventProcessor.ProcessEvents();
        std::vector<int32_t> items;
        items.swap(items_);
        return items;
    }
    const NObject* LastSender() const noexcept { return sender_; }
    void OnItem(NOnItemParams<int32_t>& params) {
        items_.push_back(params.item);
        sender_ = params.sender;
    }

private:
    std::vector<int32_t> items_;
    const NObject* sender_ = nullptr;
};
