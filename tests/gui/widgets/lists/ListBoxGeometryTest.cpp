#include "ListBoxTestSupport.h"

#include "gui/widgets/NScrollBar.h"

namespace {

class ListBoxGeometry : public ListBoxFixture {};

TEST_F(ListBoxGeometry, UniformRowsFillColumnsLeftToRight) {
    NStringListBox& list = Build(10, [](NStringListBox& l) {
        l.SetItemHeight(10);
        l.SetColumnCount(2);
    });
    const NRect area = list.GetClientRectangle();
    const int32_t width = list.GetColumnWidth();
    EXPECT_EQ(width, (area.right - area.left + 1) / 2);
    EXPECT_EQ(list.GetItemRectangle(0), (NRect{area.left, area.top, area.left + width - 1, area.top + 9}));
    EXPECT_EQ(list.GetItemRectangle(1).left, area.left + width);
    EXPECT_EQ(list.GetItemRectangle(2).top, area.top + 10);
    EXPECT_EQ(list.GetItemAt(area.left + width + 1, area.top + 11), 3);
}

} // namespace
