// List boxes: the cost of a page must not grow with the length of the list. A page of a 10,000-item
// uniform list repaints as fast as the same page of 50 items; End with its repaint in a measured list of
// 10,000 wrapped texts costs what it costs in 100; restoring the marks and checks of 10,000 items costs
// about ten times restoring 1,000.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NListBox.h"
#include "support/NTestStyle.h"

#include <memory>
#include <string>

namespace {

NString Text(int32_t index, bool wrapped) {
    std::string text = "entry " + std::to_string(index);
    if (wrapped)
        text += " with a few more words that wrap onto a second line";
    return NString::FromNarrow(text.c_str());
}

/// A shown window filled by a list box of `count` items.
class ListWindow {
public:
    ListWindow(NWindowSystemWindowless& desktop, int32_t count, bool measured, bool checked)
        : desktop_(desktop) {
        window_ = nt::bench::MakePlainWindow(400, 300);
        list_ = &window_->AddChild<NStringListBox>("list");
        window_->SetLinkedControl(list_);
        list_->SetItemHeight(measured ? 0 : 12);
        list_->SetOption(NListBoxCore::kItemChecks, checked);
        list_->SetOption(NListBoxCore::kMultiSelect, checked);
        auto& items = list_->EnsureItemList();
        for (int32_t i = 0; i < count; ++i)
            items.Add(std::make_unique<NStringListBoxItem>(Text(i, measured)));
        window_->ShowWindow();
        list_->Actualise();
        nt::bench::Settle(desktop_);
    }
    NStringListBox& List() const noexcept { return *list_; }
    void Repaint() {
        list_->InvalidateInWindow();
        desktop_.PaintPending();
    }

private:
    NWindowSystemWindowless& desktop_;
    std::unique_ptr<NWindow> window_;
    NStringListBox* list_ = nullptr;
};

/// A state that checks and marks every other item.
NXMLItem StateOf(int32_t count) {
    NXMLItem state("state");
    for (int32_t i = 0; i < count; i += 2) {
        NXMLItem* entry = state.AddSubItem("item");
        entry->SetAttribute("id", Text(i, false));
        entry->SetAttribute("check", "1");
        entry->SetAttribute("selected", "1");
    }
    return state;
}

} // namespace

int main() {
    NModule module;
    module.SetName("list bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    {
        ListWindow longList(desktop, 10000, false, false);
        ListWindow shortList(desktop, 50, false, false);
        longList.List().SetFirstVisible(5000);
        nt::bench::Compare(
            "list_page_10k", 0.8, [&] { longList.Repaint(); }, [&] { shortList.Repaint(); });
    }
    {
        ListWindow longList(desktop, 10000, true, false);
        ListWindow shortList(desktop, 100, true, false);
        const auto end = [&](ListWindow& window) {
            NStringListBox& list = window.List();
            list.SetSelected(0, false);
            list.SetSelected(list.GetItemCount() - 1, false);
            window.Repaint();
        };
        nt::bench::Compare(
            "list_measured_end_10k", 0.5, [&] { end(longList); }, [&] { end(shortList); });
    }
    {
        ListWindow longList(desktop, 10000, false, true);
        ListWindow shortList(desktop, 1000, false, true);
        const NXMLItem longState = StateOf(10000);
        const NXMLItem shortState = StateOf(1000);
        nt::bench::Compare(
            "list_state_10k", 0.07, [&] { longList.List().LoadState(longState); },
            [&] { shortList.List().LoadState(shortState); });
    }
    NDestroyWindowManager();
    return 0;
}
