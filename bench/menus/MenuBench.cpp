// Opening a 40-item menu with icons at the cursor (measuring, placing, showing, the first paint) against
// building and first painting a plain window of the same size holding a 40-row list box of plain texts;
// moving the pointer from row to row over an open menu against repainting the whole menu at each move.
// The program fails when an open menu under a still pointer paints, or a move inside one row repaints.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NListBox.h"
#include "gui/widgets/NMenu.h"
#include "support/NTestStyle.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kItems = 40;

void FillMenu(NMenu& menu) {
    constexpr NStdIcon kIcons[] = {NStdIcon::Add, NStdIcon::Delete, NStdIcon::Load, NStdIcon::Save};
    for (int32_t i = 0; i < kItems; ++i)
        menu.AddItem(NString::Format("Command number %d", i), kIcons[i % 4], i);
}

/// The middle of a row of an open menu, on the screen.
NPoint RowPoint(NWindowSystemWindowless& desktop, NMenu& menu, int32_t index) {
    const NRect place = desktop.GetWindowRect(menu);
    const NRect row = menu.GetItemRectangle(index);
    return {place.left + (row.left + row.right) / 2, place.top + (row.top + row.bottom) / 2};
}

} // namespace

int main() {
    NModule module;
    module.SetName("menu bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), kWidth, kHeight);
    int status = 0;
    {
        auto owner = nt::bench::MakePlainWindow(200, 100);
        owner->ShowWindow();
        nt::bench::Settle(desktop);
        NMenu menu(owner.get(), "bench");
        FillMenu(menu);
        desktop.MovePointer(300, 200);

        const auto openMenu = [&] {
            menu.Show(owner.get());
            desktop.PaintPending();
            menu.Cancel();
        };
        openMenu();
        const NSize size = menu.GetEffectiveSize();
        nt::bench::Compare("menu_open", 0.3, openMenu, [&] {
            auto window = nt::bench::MakePlainWindow(size.width, size.height);
            auto& list = window->AddChild<NStringListBox>("list");
            window->MakeLayout<NLayoutTop>().AddControl(list);
            for (int32_t i = 0; i < kItems; ++i)
                list.AddItem(std::make_unique<NStringListBoxItem>(NString::Format("Command number %d", i)));
            window->ShowWindow();
            desktop.PaintPending();
        });

        menu.Show(owner.get());
        nt::bench::Settle(desktop);
        const NPoint first = RowPoint(desktop, menu, 5);
        desktop.MovePointer(first.x, first.y);
        nt::bench::Settle(desktop);
        if (!nt::bench::StaysUnpaintedWhenIdle(desktop, menu)) {
            std::fputs("menu_hover: an open menu under a still pointer painted\n", stderr);
            status = 1;
        }
        const int32_t paints = desktop.GetPaintCount(menu);
        desktop.MovePointer(first.x + 1, first.y + 1);
        nt::bench::Settle(desktop);
        if (desktop.GetPaintCount(menu) != paints) {
            std::fputs("menu_hover: a move inside one row repainted\n", stderr);
            status = 1;
        }
        int32_t next = 0;
        nt::bench::Compare(
            "menu_hover", 5.0,
            [&] {
                const NPoint point = RowPoint(desktop, menu, next++ % kItems);
                desktop.MovePointer(point.x, point.y);
                nt::bench::Settle(desktop);
            },
            [&] {
                menu.InvalidateInWindow();
                desktop.PaintPending();
            });
        menu.Cancel();
    }
    NDestroyWindowManager();
    return status;
}
