// Repainting one page of a tree whose 100,000 items are open, scrolled to its middle, against the same page
// of a 100-item tree in the same window. Both trees are ten items per parent under one root.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NTreeControl.h"
#include "support/NTestStyle.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 600;

/// A window filled by a tree of `count` open items below a shown root, scrolled to its middle row.
class TreeWindow {
public:
    TreeWindow(NWindowSystemWindowless& desktop, int32_t count) : desktop_(desktop) {
        window_ = nt::bench::MakePlainWindow(kWidth, kHeight);
        tree_ = &window_->AddChild<NTreeControl>("tree");
        window_->SetLinkedControl(tree_);
        NTreeControlItem* root = tree_->CreateEmptyRoot();
        // Breadth first: every item gets up to ten children until `count` items exist.
        std::vector<NTreeControlItem*> parents{root};
        int32_t made = 0;
        for (size_t next = 0; made < count; ++next) {
            for (int32_t k = 0; k < 10 && made < count; ++k, ++made) {
                auto item =
                    std::make_unique<NTreeControlItem>(NString::FromNarrow(std::to_string(made).c_str()),
                                                       NItemFlags::kDefault | NItemFlags::kOpen);
                // Linked without actualising; the one `Actualise` below counts the rows.
                parents.push_back(NTreeControl::Traits::InsertChild(*parents[next], -1, std::move(item)));
            }
        }
        window_->ShowWindow();
        tree_->Actualise();
        tree_->SetFirstVisibleItem(tree_->GetItemAtIndex(count / 2));
        Settle();
    }

    NTreeControl& Tree() const noexcept { return *tree_; }
    void Settle() { nt::bench::Settle(desktop_); }
    void RepaintPage() {
        tree_->InvalidateInWindow();
        desktop_.PaintPending();
    }

private:
    NWindowSystemWindowless& desktop_;
    std::unique_ptr<NWindow> window_;
    NTreeControl* tree_ = nullptr;
};

} // namespace

int main() {
    NModule module;
    module.SetName("tree bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    int status = 0;
    {
        TreeWindow large(desktop, 100000);
        TreeWindow small(desktop, 100);
        if (large.Tree().GetRowCount() != 100001 || large.Tree().GetFirstVisibleIndex() != 50000) {
            std::fputs("tree_page_100k: the large tree is not open and scrolled to its middle\n", stderr);
            status = 1;
        }
        if (!nt::bench::StaysUnpaintedWhenIdle(desktop, *large.Tree().GetWindow())) {
            std::fputs("tree_page_100k: an idle tree paints\n", stderr);
            status = 1;
        }
        nt::bench::Compare(
            "tree_page_100k", 0.8, [&] { large.RepaintPage(); }, [&] { small.RepaintPage(); });
    }
    NDestroyWindowManager();
    return status;
}
