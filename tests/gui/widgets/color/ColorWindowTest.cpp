#include "ColorTestSupport.h"
#include "gui/widgets/NColorEditor.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// A colour select button in a window.
class ColorWindow : public ColorFixture {
protected:
    NColorSelectButton& MakeButton(const NValueOrReference<NColor>& color = {}) {
        NWindow& window = MakeColumn({200, 100});
        NColorSelectButton& button = Add<NColorSelectButton>(window, "swatch", color);
        ShowSized(window);
        return button;
    }
    /// Clicks the button and runs `inside` in the colour window's modal loop; the loop then ends with a
    /// click on `finish` ("buttonok", "buttoncancel") of the editor, or by itself when it is empty.
    void ChooseWith(NColorSelectButton& button, std::function<void(NColorEditor&)> inside,
                    const char* finish) {
        Desktop().Post([this, &button, inside, finish] {
            NColorEditor* editor = button.GetOpenEditor();
            ASSERT_NE(editor, nullptr);
            Pump();
            inside(*editor);
            if (finish == nullptr)
                return;
            for (NControl* child : editor->GetChildren())
                if (child->GetID() == NString(finish)) {
                    ClickAt(*child, 3, 3);
                    return;
                }
            ADD_FAILURE() << "no " << finish;
        });
        // Clicks are blocked for a moment after a window closes.
        Desktop().AdvanceClock(200);
        ClickAt(button, 5, 5);
        Pump();
    }
};

TEST_F(ColorWindow, OkKeepsTheChosenColourAfterALivePreview) {
    NColorSelectButton& button = MakeButton(NColor{0, 0, 255, 255});
    ChangeCounter changes(button);
    NColor previewed{};
    ChooseWith(
        button,
        [&](NColorEditor& editor) {
            EXPECT_EQ(editor.GetColor(), (NColor{0, 0, 255, 255}));
            EXPECT_EQ(editor.GetCaption(), NString("Select a color"));
            ClickAt(editor.GetPaletteButton(3), 6, 6); // green
            Pump();
            previewed = button.GetColor();
        },
        "buttonok");
    EXPECT_EQ(previewed, (NColor{0, 255, 0, 255}));
    EXPECT_EQ(button.GetColor(), (NColor{0, 255, 0, 255}));
    EXPECT_EQ(button.GetOpenEditor(), nullptr);
    EXPECT_EQ(changes.count, 2);
}

TEST_F(ColorWindow, CancelOrClosingRestoresTheOldColourAndStillPosts) {
    NColorSelectButton& button = MakeButton(NColor{0, 0, 255, 255});
    ChangeCounter changes(button);
    const auto pickYellow = [this](NColorEditor& editor) {
        ClickAt(editor.GetPaletteButton(2), 6, 6);
        Pump();
    };
    ChooseWith(button, pickYellow, "buttoncancel");
    EXPECT_EQ(button.GetColor(), (NColor{0, 0, 255, 255}));
    EXPECT_EQ(changes.count, 2);
    ChooseWith(button, pickYellow, nullptr);
    EXPECT_EQ(button.GetColor(), (NColor{0, 0, 255, 255}));
    EXPECT_EQ(changes.count, 4);
}

TEST_F(ColorWindow, TheHostMayDeleteTheButtonWhileTheWindowIsOpen) {
    NColorSelectButton& button = MakeButton();
    NControl& window = *button.GetWindow();
    const NControlWatch watch = button.Watch();
    NControlWatch editor;
    Desktop().Post([this, &window, &button, &editor] {
        // The host closes its editor from inside the colour window's loop, after a change was previewed.
        ASSERT_NE(button.GetOpenEditor(), nullptr);
        editor = button.GetOpenEditor()->Watch();
        ClickAt(button.GetOpenEditor()->GetPaletteButton(4), 6, 6);
        DeleteWindow(window);
    });
    ClickAt(button, 5, 5);
    Pump();
    EXPECT_FALSE(watch.IsAlive());
    EXPECT_FALSE(editor.IsAlive()) << "the colour window is destroyed with the loop";
    EXPECT_TRUE(Manager().GetTopLevelControls().IsEmpty());
}

} // namespace
