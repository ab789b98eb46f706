/*
 * Checks the vector editor from text to pixels. Clicks, SetVector and saved state all change the
 * one vector that GetVector returns, which belongs to the editor or is bound to a variable
 * outside. Vectors that come in these ways are made unit length, while one given to the
 * constructor stays as it is. Only the user's clicks and drags are expected to post changes, so
 * the tests pump the messages before they compare counts.
 */
#include "ColorTestSupport.h"
#include "data/xml/NXMLItem.h"
#include "gui/widgets/NVector2DEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Vector = NVector2DT<double>;

class VectorEditor : public ColorFixture {
protected:
    // The window is shown before the editor is returned, so that the centre and radius are those
    // of the laid out control.
    NVector2DEditor& MakeEditor(const NValueOrReference<Vector>& vector = {}) {
        NWindow& window = MakeColumn({200, 200});
        NVector2DEditor& editor = Add<NVector2DEditor>(window, "vector", vector);
        ShowSized(window);
        return editor;
    }
    /// Clicks at an offset from the editor's centre.
    void ClickFromCentre(NVector2DEditor& editor, int32_t dx, int32_t dy) {
        const NPoint centre = editor.GetCentre();
        ClickAt(editor, centre.x + dx, centre.y + dy);
        Pump();
    }
};

void ExpectVector(const Vector& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-12);
    EXPECT_NEAR(actual.y, y, 1e-12);
}

TEST(VectorText, ReadsCommaOrSemicolonPairs) {
    struct Case {
        const char* text;
        double x, y;
    };
    // The reader does not normalise: "-3,0.25" comes back as written. A missing or unreadable
    // number counts as 0, so "7" gives (7, 0).
    const Case cases[] = {
        {"1.5,2", 1.5, 2}, {"1.5;2", 1.5, 2}, {"-3,0.25", -3, 0.25}, {"7", 7, 0}, {"", 0, 0}, {"a,b", 0, 0},
    };
    for (const Case& test : cases) {
        const Vector v = NVector2DFromText(test.text);
        EXPECT_EQ(v.x, test.x) << test.text;
        EXPECT_EQ(v.y, test.y) << test.text;
    }
}

TEST_F(VectorEditor, ClicksPointTheVectorAtTheMouseWithYDown) {
    NVector2DEditor& editor = MakeEditor();
    ChangeCounter changes(editor);
    // Right and up by 10 has length 14.14 and gives (0.707, -0.707); y is negative because it
    // grows downwards.
    ClickFromCentre(editor, 10, -10);
    ExpectVector(editor.GetVector(), std::sqrt(0.5), -std::sqrt(0.5));
    // The centre has no direction, so the vector becomes zero, and this still counts as a change.
    ClickFromCentre(editor, 0, 0);
    ExpectVector(editor.GetVector(), 0, 0);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(changes.sender, &editor);
    // A drag follows the pointer.
    const NPoint centre = editor.GetCentre();
    // The drag starts where the direction is (1, 0) and ends where it is (0, 1); it adds two
    // changes, from 2 to 4.
    DragOn(editor, {centre.x + 5, centre.y}, {centre.x, centre.y + 20});
    ExpectVector(editor.GetVector(), 0, 1);
    EXPECT_EQ(changes.count, 4);
}

TEST_F(VectorEditor, SetVectorNormalisesOwnAndOutsideVectorsAndPostsNothing) {
    NVector2DEditor& editor = MakeEditor(Vector{3, 4});
    ChangeCounter changes(editor);
    // Given to the constructor, the vector is taken as it is, and the same copied again changes nothing.
    editor.SetVector(Vector{3, 4});
    ExpectVector(editor.GetVector(), 3, 4);
    editor.SetVector(Vector{6, 8});
    ExpectVector(editor.GetVector(), 0.6, 0.8);
    Pump();
    Pump();
    // Read after pumping, so that the repaint for (0.6, 0.8) is not counted against the next call,
    // which sets an equal vector and must not paint.
    const int32_t paints = Desktop().GetPaintCount(*editor.GetWindow());
    editor.SetVector(Vector{0.6, 0.8});
    Pump();
    EXPECT_EQ(Desktop().GetPaintCount(*editor.GetWindow()), paints);

    Vector outside{0, -5};
    // Binding normalises the variable itself, from (0, -5) to (0, -1), and the click below writes
    // to it as well.
    editor.SetVector(NValueOrReference<Vector>::Bind(outside));
    ExpectVector(outside, 0, -1);
    ClickFromCentre(editor, 30, 0);
    ExpectVector(outside, 1, 0);
    // The editor's own vector was kept while the outside one was in use, so (0.6, 0.8) returns.
    editor.SetVector(NValueOrReference<Vector>::Own());
    ExpectVector(editor.GetVector(), 0.6, 0.8);
    // Huge components keep their direction instead of overflowing to zero.
    editor.SetVector(Vector{1e300, -1e300});
    ExpectVector(editor.GetVector(), std::sqrt(0.5), -std::sqrt(0.5));
    Pump();
    EXPECT_EQ(changes.count, 1);
}

TEST_F(VectorEditor, StateKeepsTheVectorAndRefusesWhatIsNotFinite) {
    NVector2DEditor& editor = MakeEditor(Vector{0, 1});
    ChangeCounter changes(editor);
    NXMLItem saved("vector");
    editor.SetVector(Vector{-1, 1});
    EXPECT_TRUE(editor.SaveState(saved));
    // Moves the vector away, so that only LoadState can bring the saved direction back.
    editor.SetVector(Vector{1, 0});
    editor.LoadState(saved);
    ExpectVector(editor.GetVector(), -std::sqrt(0.5), std::sqrt(0.5));

    struct Case {
        const char* x;
        const char* y;
        double expectedX, expectedY;
    };
    const double half = std::sqrt(0.5);
    // Each component is judged alone, and one that is no finite number keeps its value from (0,
    // 1). So "3" with "-1e999" becomes (3, 1), divided by its length, the root of 10. Two zeros
    // are finite and are taken as the zero vector.
    const Case cases[] = {
        {"0", "0", 0, 0},     {"1e400", "1", 0, 1}, {"3", "-1e999", 3 / std::sqrt(10.0), 1 / std::sqrt(10.0)},
        {"abc", "-2", 0, -1}, {"", "5", 0, 1},      {"-4", "4", -half, half},
    };
    for (const Case& test : cases) {
        editor.SetVector(Vector{0, 1});
        NXMLItem state("vector");
        state.SetAttribute("x", test.x);
        state.SetAttribute("y", test.y);
        editor.LoadState(state);
        ExpectVector(editor.GetVector(), test.expectedX, test.expectedY);
    }
    Pump();
    EXPECT_EQ(changes.count, 0);
}

TEST_F(VectorEditor, PaintsTheLineTowardsTheVector) {
    NVector2DEditor& editor = MakeEditor(Vector{1, 0});
    const NPoint centre = editor.GetCentre();
    const int32_t radius = editor.GetRadius();
    // The pixels read below lie 3 inside the rim, which tells the directions apart only if the
    // radius is large enough.
    ASSERT_GT(radius, 10);
    const NColor shape = Style().GetColor(NStdColor::Shape, &editor, editor.GetDrawState());
    EXPECT_TRUE(Near(PixelOf(editor, centre.x + radius - 3, centre.y), shape));
    EXPECT_FALSE(Near(PixelOf(editor, centre.x, centre.y - radius + 3), shape));
    editor.SetVector(Vector{0, -1});
    Pump();
    EXPECT_TRUE(Near(PixelOf(editor, centre.x, centre.y - radius + 3), shape));
    // An outside vector holding anything still paints.
    Vector broken{std::numeric_limits<double>::quiet_NaN(), 1e308};
    editor.SetVector(NValueOrReference<Vector>::Bind(broken));
    broken = {std::numeric_limits<double>::infinity(), 2};
    // The variable was changed without the editor's knowledge, so the repaint has to be asked for.
    editor.InvalidateInWindow();
    Pump();
}

} // namespace
