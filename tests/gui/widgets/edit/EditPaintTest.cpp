#include "EditTestSupport.h"

#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Paints into a bitmap and records the texts drawn and the inverted rectangles (selection, cursor).
class RecordingDrawer final : public NDrawer {
public:
    struct Text {
        int32_t left;
        int32_t top;
        std::string text;
    };

    explicit RecordingDrawer(NDrawer& inner) : NDrawer(&inner, 0, 0) {}

    void AlignedTextOut(NFont* font, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        const NString& text, uint32_t flags, NColor color, NColorOp op) override {
        texts.push_back({left, top, Utf8(text)});
        NDrawer::AlignedTextOut(font, left, top, right, bottom, text, flags, color, op);
    }
    void FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                       NColorOp op) override {
        if (op == NColorOp::Invert)
            inverted.push_back({left, top, right, bottom});
        NDrawer::FillRectangle(left, top, right, bottom, color, op);
    }

    std::string AllText() const {
        std::string all;
        for (const Text& text : texts)
            all += text.text;
        return all;
    }

    std::vector<Text> texts;
    std::vector<NRect> inverted;
};

class EditPaint : public EditFixture {
protected:
    /// Paints the edit as the window would, recording what it draws.
    RecordingDrawer& PaintEdit(NEdit& edit) {
        bitmap_.Create(edit.GetWidth(), edit.GetHeight());
        target_ = std::make_unique<NDrawerToNBitmap>(&bitmap_);
        recorder_ = std::make_unique<RecordingDrawer>(*target_);
        edit.Paint(*recorder_);
        return *recorder_;
    }
    /// A multi-line edit whose text is `pixels` wide beside its vertical bar.
    NEdit& MakeNarrowEdit(const char* text, int32_t pixels) {
        // What the frame and the bar take, from a first edit.
        NEdit& probe = MakeEdit("", true, {200, 4 + 4 * kLineHeight});
        NRect area = probe.GetTextRect(probe.GetClientRectangle());
        const int32_t taken = 200 - (area.right - area.left + 1);
        delete &probe;
        NEdit& edit = MakeEdit(text, true, {taken + pixels, 4 + 4 * kLineHeight});
        area = edit.GetTextRect(edit.GetClientRectangle());
        EXPECT_EQ(area.right - area.left + 1, pixels);
        return edit;
    }

private:
    NBitmap bitmap_;
    std::unique_ptr<NDrawerToNBitmap> target_;
    std::unique_ptr<RecordingDrawer> recorder_;
};

} // namespace

TEST_F(EditPaint, WrappedLinesDrawEveryCharacterAndTheCursorOnce) {
    struct Case {
        const char* text;
        /// The text's width in pixels.
        int32_t width;
        int32_t cursor;
        const char* drawn;
        /// Row and column of the cursor.
        int32_t row, column;
    };
    const Case cases[] = {
        // The break blank is drawn on neither line; the cursor after it starts the next line.
        {"abc def", 4 * kCharWidth, 4, "abc|def|", 1, 0},
        {"abc def", 4 * kCharWidth, 3, "abc|def|", 0, 3},
        // A word wider than the line goes on on the next line, the cut position belonging to it.
        {"abcdefgh", 3 * kCharWidth, 3, "abc|def|gh|", 1, 0},
        {"abcdefgh", 3 * kCharWidth, 8, "abc|def|gh|", 2, 2},
        // Narrower than a character: one a line, and still each once.
        {"abc", 1, 1, "a|b|c|", 1, 0},
    };
    for (const Case& c : cases) {
        NEdit& edit = MakeNarrowEdit(c.text, c.width);
        edit.SetCursorPosition(c.cursor);
        RecordingDrawer& drawer = PaintEdit(edit);
        std::string drawn;
        for (const auto& text : drawer.texts)
            drawn += text.text + "|";
        EXPECT_EQ(drawn, c.drawn) << c.text;
        ASSERT_EQ(drawer.inverted.size(), 1u) << c.text;
        const NRect& cursor = drawer.inverted[0];
        EXPECT_EQ(cursor.left, kTextLeft + c.column * kCharWidth) << c.text << " at " << c.cursor;
        EXPECT_EQ(cursor.top, kTextLeft + c.row * kLineHeight) << c.text << " at " << c.cursor;
        delete &edit;
    }
}

TEST_F(EditPaint, SelectionIsInvertedFromItsFirstToItsLastVisibleCharacter) {
    NEdit& edit = MakeEdit("abcdef");
    edit.SetSelection(4, 1);
    edit.SetCursorPosition(1);
    edit.StopCursorBlink();
    RecordingDrawer& drawer = PaintEdit(edit);
    ASSERT_EQ(drawer.inverted.size(), 1u);
    EXPECT_EQ(drawer.inverted[0].left, kTextLeft + kCharWidth);
    EXPECT_EQ(drawer.inverted[0].right, kTextLeft + 4 * kCharWidth - 1);
}

TEST_F(EditPaint, ALongSingleLineScrollsToKeepTheCursorInside) {
    NEdit& edit = MakeEdit("0123456789012345678901234567890123456789");
    edit.SetCursorPosition(40);
    RecordingDrawer& drawer = PaintEdit(edit);
    EXPECT_EQ(edit.GetHorizontalScroll(), 20);
    ASSERT_EQ(drawer.texts.size(), 1u);
    EXPECT_EQ(drawer.texts[0].text, "01234567890123456789");
    // Cut at the end: the box fills with what comes before again.
    edit.SetText("0123456789012345678901234");
    PaintEdit(edit);
    EXPECT_EQ(edit.GetHorizontalScroll(), 5);
    edit.SetCursorPosition(3);
    PaintEdit(edit);
    EXPECT_EQ(edit.GetHorizontalScroll(), 3);
}

TEST_F(EditPaint, AnEmptyEditShowsItsHintOnlyWithoutTheFocus) {
    NEdit& edit = MakeEdit("");
    edit.SetHint("Search");
    EXPECT_EQ(PaintEdit(edit).AllText(), "") << "focused: the cursor, no hint";
    window.AddChild<NEdit>("other", "").SetFocus();
    Pump();
    RecordingDrawer& drawer = PaintEdit(edit);
    EXPECT_EQ(drawer.AllText(), "Search");
    EXPECT_TRUE(drawer.inverted.empty());
}
