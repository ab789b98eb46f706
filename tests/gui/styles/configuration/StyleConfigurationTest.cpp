// The textured style's configuration window over other windows of the style: a colour picked in a colour
// window, a style chosen in the list and a size factor moved each apply at once to every window; Cancel
// puts all of it back; damaged packs show the error box and change nothing; only the window's place is
// kept in its state file.
#include "ConfigurationFixture.h"

#include "../selection/StylePacks.h"
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/text/NPathText.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace configuration;

namespace {

class StyleConfiguration : public ConfigurationFixture {
protected:
    /// Picks palette colour `paletteIndex` in the colour window of main colour `colorIndex`; `inside` runs
    /// while the colour window is still open, after the pick was worked off; `finish` ends the window
    /// ("buttonok" or "buttoncancel").
    void PickColor(NBaseStyleConfiguration& window, int32_t colorIndex, int32_t paletteIndex,
                   const std::function<void()>& inside, const char* finish) {
        NColorSelectButton& button = window.GetColorButton(colorIndex);
        // Queued before the click that opens the colour window, because the step has to run while
        // that window is open. It finds the editor through the button and closes it with `finish`.
        // `inside` is copied into the step, but `finish` is kept as a bare pointer, so pass a
        // string literal.
        Desktop().Post([this, &button, paletteIndex, inside, finish] {
            NColorEditor* editor = button.GetOpenEditor();
            ASSERT_NE(editor, nullptr);
            Pump();
            ClickMiddle(editor->GetPaletteButton(paletteIndex));
            inside();
            ClickMiddle(Find(*editor, finish));
        });
        // Clicks are blocked for a moment after a window closes.
        Desktop().AdvanceClock(200);
        ClickMiddle(button);
    }
    /// "maincolor<index>" of the style's definition.
    std::string DefinitionColor(int32_t index) {
        // Index 2 reads "maincolor2". A missing attribute gives an empty string, so the comparison
        // in the case fails instead of stopping the run.
        return Utf8(Style().GetResources().GetIndex().GetAttributeOr(
            NString("maincolor") + NString::Format("%d", index), NString()));
    }
};

TEST_F(StyleConfiguration, AColourWindowChangesAMainColourLiveInEveryWindowOfTheStyle) {
    NWindow& first = MakeOtherWindow({700, 40}, "first");
    NWindow& second = MakeOtherWindow({700, 400}, "second");
    const NBitmap firstBefore = ImageOf(first);
    const NBitmap secondBefore = ImageOf(second);
    NTexturedStyleConfiguration& window = OpenTextured();
    // The index has to match the palette index given to PickColor below.
    const NColor green = NColorEditor::kPalette[3];

    // Stays false if the step never reaches `inside`, so a colour window that does not open fails
    // the case too.
    bool livePreview = false;
    PickColor(
        window, 0, 3,
        [&] {
            // Judged before "buttonok" is clicked, which proves that the windows follow the pick
            // itself and not its confirmation.
            livePreview = Style().GetMainColor(0) == green && !LooksAlike(ImageOf(first), firstBefore) &&
                          !LooksAlike(ImageOf(second), secondBefore);
        },
        "buttonok");
    EXPECT_TRUE(livePreview) << "the windows follow while the colour window is open";
    EXPECT_EQ(Style().GetMainColor(0), green);
    EXPECT_EQ(DefinitionColor(0), Utf8(NColorToHexText(green)));
    EXPECT_TRUE(window.IsChanged());

    // Read anew from the pack with its settings, the style looks as the live one does.
    NXMLItem settings(NString("StyleConfiguration"));
    // The style's own definition was checked above; this checks the other place the colour must
    // reach, the settings it stores.
    Style().StoreSettings(settings);
    EXPECT_EQ(Utf8(settings.GetAttributeOr(NString("maincolor0"), NString())), Utf8(NColorToHexText(green)));
}

TEST_F(StyleConfiguration, ChoosingAStyleRepaintsEveryWindowAsAWindowMadeInThatStyle) {
    NWindow& first = MakeOtherWindow({700, 40}, "first");
    NWindow& second = MakeOtherWindow({700, 400}, "second");
    const NBitmap lightImage = ImageOf(first);
    NTexturedStyleConfiguration& window = OpenTextured();
    // The case needs a real change of style, so the light one must be selected at the start.
    ASSERT_EQ(Utf8(window.GetStylesList().GetItemText(window.GetStylesList().GetCurrentIndex())),
              "Default (light)");

    ClickStyle(window, "Default");
    EXPECT_EQ(Utf8(Style().GetStyleName()), "Default");
    EXPECT_TRUE(window.IsChanged());
    EXPECT_FALSE(LooksAlike(ImageOf(first), lightImage));
    // Takes the same id as the first window because MakeOtherWindow also uses the id as caption;
    // another text would make the images differ. The position plays no part, since only the
    // window's own image is compared.
    NWindow& fresh = MakeOtherWindow({1200, 40}, "first");
    EXPECT_TRUE(LooksAlike(ImageOf(first), ImageOf(fresh))) << "the refreshed window looks as a new one";
    NWindow& freshSecond = MakeOtherWindow({1200, 400}, "second");
    EXPECT_TRUE(LooksAlike(ImageOf(second), ImageOf(freshSecond))) << "both windows follow";
    EXPECT_TRUE(errors_.messages.empty());

    ClickStyle(window, "Default (light)");
    // Compared with the picture from before the first change, so anything left behind by the other
    // style would show.
    EXPECT_TRUE(LooksAlike(ImageOf(first), lightImage)) << "and back";
}

TEST_F(StyleConfiguration, ASizeFactorResizesEveryWindowOfTheStyle) {
    NWindow& other = MakeOtherWindow({700, 40}, "other");
    const NSize before{other.GetWidth(), other.GetHeight()};
    NTexturedStyleConfiguration& window = OpenTextured();
    const int32_t windowWidth = window.GetWidth();

    // The trackers take a share of their range: 1.0 is the upper end, which the checks below
    // expect to be factor 2.0.
    window.GetHorizontalTracker().SetNormalizedValue(1.0, false);
    window.GetVerticalTracker().SetNormalizedValue(1.0, false);
    Pump();
    EXPECT_DOUBLE_EQ(Style().GetResizeX(), 2.0);
    EXPECT_DOUBLE_EQ(Style().GetResizeY(), 2.0);
    // Factors belong to the style in use and must not switch it to another one.
    EXPECT_EQ(Utf8(Style().GetStyleName()), "Default (light)");
    EXPECT_GT(other.GetWidth(), before.width);
    EXPECT_GT(other.GetHeight(), before.height);
    EXPECT_GT(window.GetWidth(), windowWidth) << "the configuration window is one of them";
}

TEST_F(StyleConfiguration, CancelRestoresColourFactorAndStyleAndStillReportsAChange) {
    NWindow& other = MakeOtherWindow({700, 40}, "other");
    const NBitmap image = ImageOf(other);
    const auto colors = MainColorsOf(Style());
    bool applied = false;
    // Configure returns only once its window is ended, so the whole user session is queued
    // beforehand and runs inside that call. The captured locals are still alive then.
    Desktop().Post([&] {
        // The newest top level control is last in the list, which is the configuration window
        // while Configure runs. Should Find fall back to some other window, the cast gives null
        // and the ASSERT ends the step.
        auto* window = dynamic_cast<NTexturedStyleConfiguration*>(
            &Find(*Manager().GetTopLevelControls()[Manager().GetTopLevelControls().GetCount() - 1],
                  NBaseStyleConfiguration::kWindowId));
        ASSERT_NE(window, nullptr);
        Pump();
        window->GetColorButton(2).SetColor(NColorFromValue(0xFF00FF00));
        // SetColor and PostChange together stand in for a pick, without opening the colour window.
        window->GetColorButton(2).PostChange();
        window->GetHorizontalTracker().SetNormalizedValue(0.0, false);
        Pump();
        // The style is chosen last on purpose: the checks below show that the colour and the
        // factor set before carry over to it.
        ClickStyle(*window, "Default");
        EXPECT_EQ(Style().GetMainColor(2), NColorFromValue(0xFF00FF00));
        EXPECT_LT(Style().GetResizeX(), 0.85);
        EXPECT_EQ(Utf8(Style().GetStyleName()), "Default");
        // Set after the checks, because a failed ASSERT leaves only this lambda; the case looks at
        // the flag to know that the step got this far.
        applied = true;
        ClickMiddle(Find(*window, "cancel"));
    });
    // True although everything is put back: the changes had already been applied to the windows
    // while the dialog was open.
    EXPECT_TRUE(Style().Configure(&other));
    EXPECT_TRUE(applied);
    EXPECT_EQ(Utf8(Style().GetStyleName()), "Default (light)");
    EXPECT_DOUBLE_EQ(Style().GetResizeX(), 1.0);
    EXPECT_EQ(MainColorsOf(Style()), colors);
    EXPECT_TRUE(LooksAlike(ImageOf(other), image));
}

TEST_F(StyleConfiguration, OkWithoutAChangeReportsNone) {
    NWindow& other = MakeOtherWindow({700, 40}, "other");
    // Queued first for the same reason as in the Cancel case: Configure does not return until
    // something ends its window.
    Desktop().Post([this] {
        NControl& window = *Manager().GetTopLevelControls()[Manager().GetTopLevelControls().GetCount() - 1];
        Pump();
        ClickMiddle(Find(window, "ok"));
    });
    EXPECT_FALSE(Style().Configure(&other));
    EXPECT_TRUE(Manager().IsTopLevelControl(&other));
    // Only `other` may remain, so a count of 2 would mean that the configuration window is still
    // there.
    EXPECT_EQ(Manager().GetTopLevelControls().GetCount(), 1) << "the window is gone with Configure";
}

/// How a style pack goes bad while the window is open.
struct Damage {
    // Goes into SCOPED_TRACE, so a failure names the damage it happened with.
    const char* what;
    /// Written over the pack; none: the pack is removed.
    std::optional<std::string> bytes;
};
// The three entries fail at different points: the file is no pack, the pack has an unreadable
// definition, or there is no file. The table is filled before main runs, so the functions called
// here must not depend on globals of other source files that may not be set up yet.
const Damage kDamages[] = {
    {"a file that is no pack", stylepacks::DamagedPackBytes()},
    {"a pack whose definition does not read", stylepacks::PackBytes("broken", stylepacks::Definition::Fails)},
    {"a pack removed", std::nullopt},
};

void Spoil(const NString& path, const Damage& damage) {
    // Asks whether bytes are given, not whether there are some: an empty string would still be
    // written as an empty file.
    if (damage.bytes)
        stylepacks::WriteFile(path, *damage.bytes);
    else
        NDeleteFile(path);
}

TEST_F(StyleConfiguration, ADamagedPackInTheListShowsTheErrorAndNothingChanges) {
    NWindow& other = MakeOtherWindow({700, 40}, "other");
    const NString path = NJoinPath(stylepacks::UserStyleFolder(), NString("Broken.nrf"));
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        errors_.messages.clear();
        errors_.owners.clear();
        // Every round starts from a whole pack, since the round before left it damaged or removed.
        // It has to be in place before the window opens to be listed, under its file name
        // "Broken", and is spoiled only after that.
        stylepacks::WriteFile(path, stylepacks::PackBytes("whole"));
        NTexturedStyleConfiguration& window = OpenTextured();
        const NBitmap image = ImageOf(other);
        Spoil(path, damage);
        ClickStyle(window, "Broken");
        // An ASSERT, because the first message and its owner are read right below.
        ASSERT_EQ(errors_.messages.size(), 1U);
        // rfind with position 0 can match only at the start, so this checks the beginning of the
        // message and lets the rest vary with the damage.
        EXPECT_EQ(errors_.messages[0].rfind("Error loading specified style definition.", 0), 0U)
            << errors_.messages[0];
        EXPECT_EQ(errors_.owners[0], &window);
        EXPECT_EQ(Utf8(Style().GetStyleName()), "Default (light)");
        NStringListBox& list = window.GetStylesList();
        EXPECT_EQ(Utf8(list.GetItemText(list.GetCurrentIndex())), "Default (light)")
            << "the list shows the style in use again";
        // A pick that failed does not count as a change.
        EXPECT_FALSE(window.IsChanged());
        EXPECT_TRUE(LooksAlike(ImageOf(other), image));

        window.GetHorizontalTracker().SetNormalizedValue(1.0, false);
        Pump();
        EXPECT_DOUBLE_EQ(Style().GetResizeX(), 2.0) << "the window goes on working";
        // Puts the factor back to 1.0 for the next round: on a range from 0.8 to 2.0 that value
        // lies at (1.0 - 0.8) / (2.0 - 0.8), about 0.167.
        window.GetHorizontalTracker().SetNormalizedValue(0.2 / 1.2, false);
        Pump();
        // Still the one message from the click: moving the factor must not try the damaged pack
        // again.
        EXPECT_EQ(errors_.messages.size(), 1U);
        Close(window);
    }
}

TEST_F(StyleConfiguration, CancelAfterTheSavedStyleWentBadPutsItsColoursAndFactorsOnThePackInUse) {
    const NString path = NJoinPath(stylepacks::UserStyleFolder(), NString("Mine.nrf"));
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        errors_.messages.clear();
        stylepacks::WriteFile(path, stylepacks::PackBytes("mine"));
        NXMLItem settings(NString("StyleConfiguration"));
        settings.SetAttribute(NString("Style"), NString("Mine"));
        settings.SetAttribute(NString("maincolor1"), NString("11223344"));
        settings.SetAttribute(NString("ResizeY"), NString("1.2"));
        // Makes "Mine" the style in use with its own colour and factor. The window opens after
        // this, so these are the values Cancel has to bring back.
        Style().LoadSettings(settings);
        Style().Initialize(Manager());
        NTexturedStyleConfiguration& window = OpenTextured();
        // The style must be in the list here; the case further down covers a style that is not.
        ASSERT_TRUE(window.HasStyleChoice());

        window.GetColorButton(1).SetColor(NColorFromValue(0xFF0000FF));
        window.GetColorButton(1).PostChange();
        window.GetVerticalTracker().SetNormalizedValue(1.0, false);
        Pump();
        ASSERT_DOUBLE_EQ(Style().GetResizeY(), 2.0);
        // Spoiled only after the changes, so the pack is good while they are applied and bad by
        // the time Cancel wants it.
        Spoil(path, damage);
        window.Cancel();
        Pump();

        ASSERT_EQ(errors_.messages.size(), 1U);
        EXPECT_EQ(Utf8(Style().GetStyleName()), "Mine") << "no other style instead";
        // The name alone would not show which pack is loaded; the marker comes from the pack's
        // contents.
        EXPECT_EQ(stylepacks::MarkerOf(Style()), "mine") << "the pack in use stays";
        // Back from FF0000FF to the saved colour, and ResizeY likewise from 2.0 to 1.2, although
        // the pack could not be read again.
        EXPECT_EQ(Utf8(NColorToHexText(Style().GetMainColor(1))), "11223344");
        EXPECT_DOUBLE_EQ(Style().GetResizeY(), 1.2);
        EXPECT_TRUE(window.IsChanged());
        // Cancel hides the window but does not delete it, so the fixture still holds it and Close
        // follows.
        EXPECT_FALSE(window.IsWindowVisible());
        Close(window);
    }
}

TEST_F(StyleConfiguration, WithoutItsStyleInTheListAFactorAppliesToThePackInUse) {
    const NString path = NJoinPath(stylepacks::UserStyleFolder(), NString("Gone.nrf"));
    stylepacks::WriteFile(path, stylepacks::PackBytes("gone"));
    NXMLItem settings(NString("StyleConfiguration"));
    settings.SetAttribute(NString("Style"), NString("Gone"));
    Style().LoadSettings(settings);
    Style().Initialize(Manager());
    // The style is already loaded, so it stays in use while its file is gone before the window
    // fills its list.
    NDeleteFile(path);
    NTexturedStyleConfiguration& window = OpenTextured();
    EXPECT_FALSE(window.HasStyleChoice());
    // A negative index means that the list has no such item.
    EXPECT_LT(window.GetStylesList().FindItemByText(NString("Gone")), 0);

    window.GetHorizontalTracker().SetNormalizedValue(1.0, false);
    Pump();
    // An error here would mean that the factor made the window look for the missing pack.
    EXPECT_TRUE(errors_.messages.empty());
    EXPECT_DOUBLE_EQ(Style().GetResizeX(), 2.0);
    EXPECT_EQ(Utf8(Style().GetStyleName()), "Gone");
    EXPECT_EQ(stylepacks::MarkerOf(Style()), "gone");

    ClickStyle(window, "Default");
    EXPECT_TRUE(window.HasStyleChoice()) << "a pick counts";
    EXPECT_EQ(Utf8(Style().GetStyleName()), "Default");
    // The factor was set while no listed style was chosen, and it must still survive the first
    // pick.
    EXPECT_DOUBLE_EQ(Style().GetResizeX(), 2.0) << "with the factors";
}

TEST_F(StyleConfiguration, OnlyThePlaceIsKeptInTheWindowState) {
    // Opened once just to learn the path. The window is closed before the file is written, so
    // nothing it saves on its way out can replace the prepared state.
    const NString path = OpenTextured().GetWindowStatePath();
    Close(*Manager().GetTopLevelControls()[0]);
    // A state file as the window would have written it had it kept everything, with other values.
    NXMLItem state(NString("ControlState"));
    state.SetAttributeInt("windowposx", 300);
    state.SetAttributeInt("windowposy", 200);
    // One entry each for a colour, the chosen style and a size factor, all different from what is
    // in use, so restoring any of them would show in the checks below.
    state.AddSubItem(NString("maincoloreditor0"))->SetAttribute(NString("color"), NString("FF0000FF"));
    state.AddSubItem(NString("styles"))->SetAttribute(NString("selected"), NString("Default"));
    state.AddSubItem(NString("size"))
        ->AddSubItem(NString("resizex"))
        ->SetAttribute(NString("value"), NString("2"));
    state.SaveToFile(path, false, NString("utf-8"));
    // Taken before the window opens, as opening it is what could bring in the colour from the
    // file.
    const auto colors = MainColorsOf(Style());

    NTexturedStyleConfiguration& window = OpenTextured();
    EXPECT_EQ(window.GetX(), 300);
    EXPECT_EQ(window.GetY(), 200);
    EXPECT_EQ(MainColorsOf(Style()), colors);
    EXPECT_EQ(Utf8(window.GetStylesList().GetItemText(window.GetStylesList().GetCurrentIndex())),
              "Default (light)");
    EXPECT_DOUBLE_EQ(window.GetHorizontalFactor().Get(), 1.0);

    // Hiding makes the window write its state. The prepared file had no "windowsizex", so finding
    // it below proves that the file was written anew.
    window.HideWindow();
    NXMLItem saved;
    ASSERT_TRUE(saved.LoadFromFile(path));
    EXPECT_TRUE(saved.HasAttribute(NString("windowposx")));
    EXPECT_TRUE(saved.HasAttribute(NString("windowsizex")));
    // The three prepared sub items must be gone as well, not just left unread.
    EXPECT_EQ(saved.GetSubItems().GetCount(), 0) << "nothing of the controls";
}

TEST_F(StyleConfiguration, TheListHoldsTheFolderPacksAndTheBuiltInStyles) {
    // Written in reverse order, so the expected list shows that packs are sorted by name, come
    // before the built-in styles and leave out files such as notes.txt.
    stylepacks::WriteFile(NJoinPath(stylepacks::UserStyleFolder(), NString("Zebra.nrf")),
                          stylepacks::PackBytes("zebra"));
    stylepacks::WriteFile(NJoinPath(stylepacks::UserStyleFolder(), NString("Amber.nrf")),
                          stylepacks::PackBytes("amber"));
    stylepacks::WriteFile(NJoinPath(stylepacks::UserStyleFolder(), NString("notes.txt")), "no style");
    NTexturedStyleConfiguration& window = OpenTextured();
    NStringListBox& list = window.GetStylesList();
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.GetItemCount(); ++i)
        names.push_back(Utf8(list.GetItemText(i)));
    EXPECT_EQ(names, (std::vector<std::string>{"Amber", "Zebra", "Default (light)", "Default"}));

    ClickStyle(window, "Zebra");
    // The pack has really changed, while main colour 0 below is not taken from it.
    EXPECT_EQ(stylepacks::MarkerOf(Style()), "zebra");
    EXPECT_EQ(Utf8(NColorToHexText(Style().GetMainColor(0))), "F9A002B6")
        << "the user's colours go with the new style";
}

} // namespace
