/*
 * Checks the colour button by its painted pixels, its bound variable and its saved state. Each
 * case shows a window with one button in it and changes that button; Pump runs before a repainted
 * pixel or a change count is read. NColor literals list blue, green, red, alpha.
 */
#include "ColorTestSupport.h"
#include "data/xml/NXMLItem.h"
#include "gui/widgets/NColorButton.h"

#include <gtest/gtest.h>

namespace {

class ColorButtons : public ColorFixture {
protected:
    template <class B> B& MakeButton(const NValueOrReference<NColor>& color = {}) {
        NWindow& window = MakeColumn({200, 100});
        B& button = Add<B>(window, "swatch", color);
        ShowSized(window);
        return button;
    }
    /// The swatch's middle pixel.
    NColor Swatch(const NColorButton& button) {
        const NRect& client = button.GetClientRectangle();
        return PixelOf(button, (client.left + client.right) / 2, (client.top + client.bottom) / 2);
    }
};

TEST_F(ColorButtons, AButtonWithoutColourIsOpaqueBlackAndPaintsItsSwatch) {
    NColorButton& button = MakeButton<NColorButton>();
    EXPECT_EQ(button.GetColor(), (NColor{0, 0, 0, 255}));
    EXPECT_TRUE(Near(Swatch(button), NColor{0, 0, 0, 255}));
    // The colour's own alpha is not shown.
    button.SetColor(NColor{0, 200, 100, 0});
    Pump();
    EXPECT_TRUE(Near(Swatch(button), NColor{0, 200, 100, 255}));
}

TEST_F(ColorButtons, ABoundButtonRepaintsWhenItsOutsideColourIsSet) {
    NColor outside{10, 20, 30, 255};
    NColorButton& button = MakeButton<NColorButton>(NValueOrReference<NColor>::Bind(outside));
    EXPECT_TRUE(Near(Swatch(button), outside));
    // A plain colour set on a bound button is written through to the variable, so outside changes
    // although nothing here assigns it.
    button.SetColor(NColor{250, 0, 0, 255});
    EXPECT_EQ(outside, (NColor{250, 0, 0, 255}));
    Pump();
    EXPECT_TRUE(Near(Swatch(button), outside));
    // Own unbinds the button and starts it at opaque black; the last bound colour is not carried
    // over.
    button.SetColor(NValueOrReference<NColor>::Own());
    EXPECT_EQ(button.GetColor(), (NColor{0, 0, 0, 255}));
}

TEST_F(ColorButtons, StateKeepsTheColourAndSurvivesNonsense) {
    NColorButton& button = MakeButton<NColorButton>(NColor{1, 2, 3, 4});
    ChangeCounter changes(button);
    NXMLItem saved("swatch");
    EXPECT_TRUE(button.SaveState(saved));
    button.SetColor(NColor{});
    button.LoadState(saved);
    EXPECT_EQ(button.GetColor(), (NColor{1, 2, 3, 4}));
    NXMLItem absent("swatch");
    // An item without the attribute leaves the colour as it is, its alpha of 4 included.
    button.LoadState(absent);
    EXPECT_EQ(button.GetColor(), (NColor{1, 2, 3, 4}));
    NXMLItem nonsense("swatch");
    nonsense.SetAttribute("color", "not a colour at all");
    button.LoadState(nonsense);
    Pump();
    // For unreadable text only an opaque result is required. Pump has run by now, so a change
    // posted by SetColor or LoadState would show in the count.
    EXPECT_EQ(button.GetColor().alpha, 255);
    EXPECT_EQ(changes.count, 0);
}

} // namespace
