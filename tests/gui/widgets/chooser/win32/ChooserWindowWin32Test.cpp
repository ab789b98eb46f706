// The chooser's window in the system's own modal loop: a double click of the system's input queue on a
// row of its list ends the loop with OK, and the entry of that row is the chosen one.
#include "foundation/containers/NStringList.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <tuple>

namespace {

/// The window that the timers of the running case act on; null between cases.
NStringListBoxWithTreeWindow* gChooser = nullptr;
/// Keeps the chooser above other programs' windows while the pointer works on it.
std::optional<NKeepAboveOthers> gAbove;

HWND HandleOf(const NControl& window) {
    return static_cast<HWND>(NGetWindowManager()->GetWindowSystem().GetWindowHandle(window));
}

/// Double-clicks the middle of row 1 of the list on show, through the system's input queue.
void CALLBACK DoubleClickRow(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    if (gChooser == nullptr)
        return;
    const HWND window = HandleOf(*gChooser);
    gAbove.emplace(window);
    NStringListBoxWithTree::ListBox& list = gChooser->GetShownList();
    const NRect row = list.GetItemRectangle(1);
    const POINT point = NScreenPointIn(window, list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
    ::SetCursorPos(point.x, point.y);
    NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP),
                    NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
}

/// Ends a window that the double click left open, so that the case fails instead of hanging.
void CALLBACK CloseLeftOpen(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    if (gChooser != nullptr && gChooser->IsWindowVisible()) {
        ADD_FAILURE() << "the chooser stayed open after the double click";
        ::PostMessageW(HandleOf(*gChooser), WM_CLOSE, 0, 0);
    }
}

TEST(ChooserWindowOnTheSystem, ADoubleClickOnARowEndsTheModalLoopWithOk) {
    NWindows* manager = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                             std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager, nullptr);
    {
        auto chooser = std::make_unique<NStringListBoxWithTreeWindow>("ParameterSelector", "Select parameter",
                                                                      "Parameters");
        chooser->EditState().autoSaveState = false;
        for (const auto& [group, name, id] :
             {std::tuple{"Band 1", "Gain", 10}, std::tuple{"Band 1", "Q", 11},
              std::tuple{"Band 2", "Gain", 20}, std::tuple{"Band 2", "Q", 21}}) {
            NStringList path;
            path.Add(NString(group));
            path.Add(NString(name));
            chooser->AddItem(path, id);
        }
        chooser->SetSelectedId(20);
        gChooser = chooser.get();
        ::SetTimer(nullptr, 0, 500, &DoubleClickRow);
        const UINT_PTR guard = ::SetTimer(nullptr, 0, 5000, &CloseLeftOpen);

        EXPECT_EQ(chooser->ShowModal(nullptr), kModalAccepted);
        int32_t id = 0;
        EXPECT_TRUE(chooser->GetChosenId(id));
        EXPECT_EQ(id, 21);
        ::KillTimer(nullptr, guard);
        gAbove.reset();
        gChooser = nullptr;
    }
    NDestroyWindowManager();
    NPumpTestMessages(1);
}

} // namespace
