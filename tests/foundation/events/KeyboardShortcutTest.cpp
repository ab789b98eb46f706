/*
 * Runs keyboard shortcuts end to end: AddHandler registers a method with a shortcut, PostKey
 * queues calls for the shortcuts that match, and ProcessEvents delivers them to the listener.
 * Tests therefore post first, process next, and read the recorded calls last. PostKey's result
 * tells whether anything matched.
 */
#include "foundation/events/NKeyboardShortcut.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kKeyS = 'S';
constexpr uint8_t kLeftButton = 0x01;
constexpr uint8_t kCtrl = 0x10;
constexpr uint8_t kShift = 0x40;

class ShortcutListener : public NEventTarget {
public:
    // Copies the record, so tests can inspect it after the event's own record is gone.
    void OnShortcut(NOnKeyboardShortcutParams& record) { calls.push_back(record); }
    std::vector<NOnKeyboardShortcutParams> calls;
};

NKeyboardShortcut Shortcut(uint8_t modifiers, uint8_t matchMode, uint8_t priority, int32_t data1) {
    NKeyboardShortcut shortcut;
    shortcut.key = kKeyS;
    shortcut.modifiers = modifiers;
    shortcut.matchMode = matchMode;
    shortcut.priority = priority;
    shortcut.data1 = data1;
    // Differs from data1 for any nonzero value, so swapped fields show up: 7 gives 70.
    shortcut.data2 = data1 * 10;
    return shortcut;
}

} // namespace

TEST(KeyboardShortcut, ExactShortcutIgnoresMouseButtonsOnlyWhenPosting) {
    ShortcutListener listener;
    NOnKeyboardShortcut event;
    NEventProcessor processor;
    event.AddHandler(&listener, &ShortcutListener::OnShortcut, Shortcut(kCtrl, 0, 1, 7));
    NObject control;

    // The posted byte is 0x11. The left button bit is dropped before the exact comparison, and the
    // handler receives 0x10.
    EXPECT_TRUE(event.PostKey(&processor, &control, 1, kKeyS, kCtrl | kLeftButton, 5, 6));
    processor.ProcessEvents();
    ASSERT_EQ(listener.calls.size(), 1u);
    const NOnKeyboardShortcutParams& call = listener.calls[0];
    EXPECT_EQ(call.processor, &processor);
    EXPECT_EQ(call.sender, &control);
    EXPECT_EQ(call.modifiers, kCtrl);
    EXPECT_EQ(call.x, 5);
    EXPECT_EQ(call.y, 6);
    EXPECT_EQ(call.data1, 7);
    EXPECT_EQ(call.data2, 70);

    // On key up the whole byte counts.
    EXPECT_TRUE(event.HasPriorityShortcut(kKeyS, kCtrl));
    EXPECT_FALSE(event.HasPriorityShortcut(kKeyS, kCtrl | kLeftButton));
    EXPECT_FALSE(event.HasOrdinaryShortcut(kKeyS, kCtrl));
}

TEST(KeyboardShortcut, MatchModeDecidesWhetherMoreModifiersMayBeHeld) {
    ShortcutListener atLeast;
    ShortcutListener exactly;
    NOnKeyboardShortcut event;
    NEventProcessor processor;
    event.AddHandler(&atLeast, &ShortcutListener::OnShortcut, Shortcut(kCtrl, 1, 0, 1));
    event.AddHandler(&exactly, &ShortcutListener::OnShortcut, Shortcut(kCtrl, 0, 0, 2));

    // Ctrl with Shift is 0x50, which satisfies only the mode 1 shortcut. Plain Ctrl, 0x10,
    // satisfies both, hence two calls against one.
    EXPECT_TRUE(event.PostKey(&processor, nullptr, 0, kKeyS, kCtrl | kShift, 0, 0));
    EXPECT_TRUE(event.PostKey(&processor, nullptr, 0, kKeyS, kCtrl, 0, 0));
    processor.ProcessEvents();
    EXPECT_EQ(atLeast.calls.size(), 2u);
    ASSERT_EQ(exactly.calls.size(), 1u);
    EXPECT_EQ(exactly.calls[0].data1, 2);
    EXPECT_EQ(atLeast.calls[1].data1, 1);
}

TEST(KeyboardShortcut, UnmatchedKeysQueueNothing) {
    ShortcutListener listener;
    NOnKeyboardShortcut event;
    NEventProcessor processor;
    // No handler is registered yet, so even the right key finds nothing.
    EXPECT_FALSE(event.PostKey(&processor, nullptr, 1, kKeyS, kCtrl, 0, 0));
    event.AddHandler(&listener, &ShortcutListener::OnShortcut, Shortcut(kCtrl, 0, 1, 0));
    EXPECT_FALSE(event.PostKey(&processor, nullptr, 0, kKeyS, kCtrl, 0, 0)); // wrong priority
    EXPECT_FALSE(event.PostKey(&processor, nullptr, 1, 'T', kCtrl, 0, 0));
    EXPECT_FALSE(event.PostKey(&processor, nullptr, 1, kKeyS, kShift, 0, 0));
    // Both the processor and the event must stay empty after the failed posts.
    EXPECT_EQ(processor.GetPendingCount(), 0);
    EXPECT_EQ(event.GetQueuedCount(), 0);
}
