/*
 * Puts a string list box into a window for the list box tests and gives them short ways to send
 * input and to read the result. Build has to run first, since it sets the list_ pointer through
 * which most helpers work. PressAt and Key end with Pump, so their events are handled before a
 * test checks anything.
 */
#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/widgets/NListBox.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

/// "item0", "item1", ...
inline NString ItemText(int32_t index) {
    return NString::FromNarrow(("item" + std::to_string(index)).c_str());
}

/// A window whose client area a string list box fills; the list gets `count` items "item0" ... and
/// whatever `setup` sets before it is shown.
class ListBoxFixture : public NGuiFixture {
protected:
    using Setup = std::function<void(NStringListBox&)>;

    NStringListBox& Build(int32_t count, const Setup& setup = {}, NSize size = {200, 100}) {
        NWindow& window = MakeWindow(size, {0, 0}, NextId());
        window_ = &window;
        list_ = &window.AddChild<NStringListBox>("list");
        window.SetLinkedControl(list_);
        // Calling an empty std::function throws, and the default setup is empty.
        if (setup)
            setup(*list_);
        for (int32_t i = 0; i < count; ++i)
            list_->AddItem(std::make_unique<NStringListBoxItem>(ItemText(i)));
        Show(window);
        window.ActivateWindow();
        // Gives the list the keyboard focus that Key relies on, once the window is shown and
        // active.
        list_->SetFocus();
        Pump();
        return *list_;
    }

    /// The texts in list order, joined by spaces, item numbers only: "0 1 2".
    std::string Order() const {
        std::string order;
        for (int32_t i = 0; i < list_->GetItemCount(); ++i) {
            if (!order.empty())
                order += ' ';
            const NString text = list_->GetItemText(i);
            // Skips the four letters of the prefix, so item12 gives 12.
            for (int32_t c = 4; c < text.GetLength(); ++c)
                order += static_cast<char>(text[c]);
        }
        return order;
    }
    /// The marked indexes, joined by spaces.
    std::string Marks() const {
        std::string marks;
        for (int32_t i = 0; i < list_->GetItemCount(); ++i) {
            if ((list_->GetItemFlags(i) & NItemFlags::kMarked) == 0)
                continue;
            if (!marks.empty())
                marks += ' ';
            marks += std::to_string(i);
        }
        return marks;
    }
    /// The centre of an item's rectangle.
    NPoint CentreOf(int32_t index) const {
        const NRect r = list_->GetItemRectangle(index);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void PressAt(NPoint point, uint8_t modifiers = 0) {
        Desktop().SetHeldKeys(modifiers);
        ClickAt(*list_, point.x, point.y);
        // Lets go of the modifiers so that they do not carry over to the next input.
        Desktop().SetHeldKeys(0);
        Pump();
    }
    void Key(uint32_t key, uint8_t modifiers = 0) {
        Desktop().SetHeldKeys(modifiers);
        Desktop().KeyDown(key);
        Desktop().KeyUp(key);
        Desktop().SetHeldKeys(0);
        Pump();
    }

    NWindow* window_ = nullptr;
    // Both follow the latest Build, so after a second one the helpers work on the new list.
    NStringListBox* list_ = nullptr;

private:
    const char* NextId() {
        // The size is read before the push, so the ids run window0, window1 and so on. The
        // returned pointer is good until the next call, when the vector may move its strings.
        ids_.push_back("window" + std::to_string(ids_.size()));
        return ids_.back().c_str();
    }
    std::vector<std::string> ids_;
};
