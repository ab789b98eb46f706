/*
 * Checks the envelope editor from the outside: the embeddable control, the modal window with OK
 * and Cancel, the presets and the preview pictures. Edits go straight into the caller's envelope,
 * and the window keeps a working copy from which Cancel restores it. Notices are posted, so the
 * tests run the event loop with Pump before they count them. Where a lock is lent, a counting lock
 * shows that it was taken and that it was given back.
 */
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NGraphEditor.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

/// A lock that counts its acquisitions and knows whether it is held.
class CountingLock : public NSynchronizer {
public:
    // The argument is ignored and nothing blocks, so the class only fits single-threaded tests.
    // `held` returns to 0 only if each Lock was paired with an Unlock.
    int Lock(int) override {
        ++acquisitions;
        ++held;
        return 0;
    }
    void Unlock() override { --held; }

    int acquisitions = 0;
    int held = 0;
};

/// An envelope of x 0 .. 2 and y -1 .. 1 with end points and two free points.
NEnvelope MakeEnvelope() {
    NEnvelope envelope;
    envelope.SetRangeX(0.0, 2.0);
    envelope.SetRangeY(-1.0, 1.0);
    envelope.AddEndPoints(-0.5, 0.5);
    envelope.AddPoint(0.5, 0.8, 0.0);
    envelope.AddPoint(1.5, -0.8, 0.0);
    // After sorting, the indices the tests use are fixed: 0 is the left end (y -0.5), 1 is (0.5,
    // 0.8), 2 is (1.5, -0.8) and 3 is the right end (y 0.5).
    envelope.SortPoints();
    return envelope;
}

// Returns copies, so a list taken before an edit still holds the old values. A removed point shows
// up as a shorter list.
std::vector<double> Ys(const NEnvelope& envelope) {
    std::vector<double> ys;
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i)
        ys.push_back(envelope.GetPoint(i).y);
    return ys;
}

std::vector<NString> Labels(const NAxisRendererPercents& renderer) {
    std::vector<NString> labels;
    for (const NAxisMark& mark : renderer.GetMarks())
        labels.push_back(mark.label->GetText());
    return labels;
}

/// A preset item as the manager stores one for `envelope`.
NXMLItem PresetOf(NEnvelope& envelope) {
    NXMLItem item("preset");
    // The ranges go in beside the points because a preview is refused when they differ from the
    // envelope's.
    item.SetAttributeDouble("minx", envelope.GetMinX());
    item.SetAttributeDouble("maxx", envelope.GetMaxX());
    item.SetAttributeDouble("miny", envelope.GetMinY());
    item.SetAttributeDouble("maxy", envelope.GetMaxY());
    NStoreContext context(NStoreContext::Direction::Store, item);
    envelope.Store(context);
    return item;
}

class EnvelopeEditorTest : public NGuiFixture {};

} // namespace

TEST_F(EnvelopeEditorTest, TheControlWithoutAnEnvelopeIsDisabledAndShowsAnEmptyOneFrom0To100Percent) {
    NWindow& window = MakeWindow({400, 300});
    auto& control = window.AddChild<NEnvelopeEditorControl>("envelope", nullptr);
    window.SetLinkedControl(&control);
    Show(window);
    EXPECT_FALSE(control.GetState().enabled);
    EXPECT_TRUE(control.GetGraph().GetModel().OwnsEnvelope());
    EXPECT_EQ(control.GetGraph().GetEnvelope().GetPointCount(), 0);
    const std::vector<NString> expected{"0%", "20%", "40%", "60%", "80%", "100%"};
    EXPECT_EQ(Labels(control.GetXRenderer()), expected);
    EXPECT_EQ(Labels(control.GetYRenderer()), expected);
    EXPECT_EQ(control.GetGraphEditor().GetID(), NString("Graph"));
    EXPECT_EQ(control.GetGraphEditor().GetControlType(), NControlType::NoBackground);
    EXPECT_EQ(control.GetLinkedControl(), &control.GetGraphEditor());
    // In a 400 x 300 window the axes and margins may take at most 100 pixels in each direction.
    EXPECT_GE(control.GetGraphEditor().GetWidth(), 300);
    EXPECT_GE(control.GetGraphEditor().GetHeight(), 200);
    DeleteWindow(window);
}

TEST_F(EnvelopeEditorTest, AxesAreTheRangesInRoundedPercentsAndAnEmptyRangeMakesNoMarks) {
    struct Case {
        double minimum;
        double maximum;
        std::vector<NString> labels;
    };
    // Limits are rounded to whole percents before marks are made: 0.004 and 0.996 become 0 and
    // 100. 0.5 and 0.504 both become 50, which leaves an empty range and no marks. A minimum that
    // is not a number ends up as 0.
    const Case cases[] = {
        {0.004, 0.996, {"0%", "20%", "40%", "60%", "80%", "100%"}},
        {-1.0, 1.0, {"-100%", "-80%", "-60%", "-40%", "-20%", "0%", "20%", "40%", "60%", "80%", "100%"}},
        {0.5, 0.504, {}},
        {std::numeric_limits<double>::quiet_NaN(), 1.0, {"0%", "20%", "40%", "60%", "80%", "100%"}},
    };
    for (const Case& c : cases) {
        // Starts with a usable range, so the case without labels proves that the call really
        // empties the renderer.
        NAxisRendererPercents renderer(0, 100, 20);
        NBuildEnvelopePercentRenderer(renderer, c.minimum, c.maximum);
        EXPECT_EQ(Labels(renderer), c.labels) << c.minimum << " .. " << c.maximum;
    }
}

TEST_F(EnvelopeEditorTest, TheControlEditsTheGivenEnvelopeAndForwardsTheGraphsChange) {
    NEnvelope envelope = MakeEnvelope();
    CountingLock lock;
    NWindow& window = MakeWindow({400, 300});
    auto& control = window.AddChild<NEnvelopeEditorControl>("envelope", &envelope, &lock);
    window.SetLinkedControl(&control);
    Show(window);
    EXPECT_TRUE(control.GetState().enabled);
    EXPECT_EQ(&control.GetGraph().GetEnvelope(), &envelope);
    EXPECT_EQ(control.GetGraph().GetEnvelopeLock(), &lock);
    // The envelope's x range ends at 2.0, which reads as 200%; the default range would end at
    // 100%.
    EXPECT_EQ(Labels(control.GetXRenderer()).back(), NString("200%"));
    NPostCounter changes(control);
    // The graph posts the change, yet the listeners of the control must see the control itself as
    // the sender, once and with no second notice from the graph.
    control.GetGraph().Changed();
    Pump();
    EXPECT_EQ(changes.Delivered(), 1);
    EXPECT_EQ(changes.FromOthers(), 0);
    DeleteWindow(window);
}

TEST_F(EnvelopeEditorTest, CancelRestoresPointsAndSettingsUnderTheLentLockAndTellsEverybody) {
    for (bool lent : {false, true}) {
        SCOPED_TRACE(lent ? "lent lock" : "no lock");
        // Made anew in each round and declared before the editor, which is deleted at the end of
        // the round while the envelope still exists.
        NEnvelope envelope = MakeEnvelope();
        const std::vector<double> before = Ys(envelope);
        CountingLock lock;
        auto& editor = Adopt(std::make_unique<NEnvelopeEditor>("envelopeeditor", NString("Shape"), envelope,
                                                               lent ? &lock : nullptr));
        editor.EditState().autoSaveState = false;
        EXPECT_EQ(editor.GetGraphEditor().GetID(), NString("graph"));
        EXPECT_EQ(editor.GetCaptionType(), NCaptionType::Normal);
        ASSERT_NE(editor.GetCancelButton(), nullptr);
        NPostCounter windowChanges(editor);
        NPostCounter parameters(editor.GetGraph().GetModel().OnParameterChange);

        // Edits reach the envelope at once.
        {
            NSynchronizerLocker locker(editor.GetGraph().GetEnvelopeLock());
            envelope.GetPoint(1).y = 0.1;
            // Removing a point as well as moving one makes the revert restore the list and not
            // just values: the ys go from -0.5, 0.8, -0.8, 0.5 to -0.5, 0.1, 0.5 and must come
            // back in full.
            envelope.RemovePointAt(2);
            envelope.SetDrawingMode(1);
            envelope.SetSnapToGridX(1);
            envelope.SetOverrideUnitsY(7);
        }
        // Read after the edits above, so that their own locking does not count towards the revert.
        const int acquisitions = lock.acquisitions;
        // Posted beforehand because ShowModal does not return until the window is closed; the
        // click runs inside its event loop.
        Desktop().Post([&] { editor.GetCancelButton()->Click(1, 1); });
        EXPECT_EQ(editor.ShowModal(nullptr), kModalCancelled);
        // Restored by the time the modal run returns.
        EXPECT_EQ(Ys(envelope), before);
        EXPECT_EQ(envelope.GetDrawingMode(), 0);
        EXPECT_EQ(envelope.GetSnapToGridX(), 0);
        EXPECT_EQ(envelope.GetOverrideUnitsY(), 0);
        EXPECT_EQ(lock.held, 0);
        if (lent) {
            EXPECT_GT(lock.acquisitions, acquisitions) << "the revert copies under the lock";
        }
        // Only now are the posted notices delivered. The revert puts back points and several
        // settings but may announce itself just once on each channel.
        Pump();
        EXPECT_EQ(windowChanges.Delivered(), 1);
        EXPECT_EQ(parameters.Delivered(), 1);
        DeleteWindow(editor);
    }
}

TEST_F(EnvelopeEditorTest, OkIsTheDefaultButtonAndKeepsTheEdits) {
    NEnvelope envelope = MakeEnvelope();
    auto& editor = Adopt(std::make_unique<NEnvelopeEditor>("envelopeeditor", NString("Shape"), envelope));
    editor.EditState().autoSaveState = false;
    ASSERT_NE(editor.GetOkButton(), nullptr);
    EXPECT_NE(editor.GetOkButton()->GetClassFlags() & 8, 0);
    envelope.GetPoint(1).y = 0.3;
    // The key goes to the desktop and not to the button, so the accepted result shows that Enter
    // finds OK by itself.
    Desktop().Post([this] {
        Desktop().KeyDown(kKeyEnter);
        Desktop().KeyUp(kKeyEnter);
    });
    EXPECT_EQ(editor.ShowModal(nullptr), kModalAccepted);
    Pump();
    EXPECT_EQ(envelope.GetPoint(1).y, 0.3);
    // The working copy was taken when the editor was built, before the edit, and OK does not bring
    // it up to date: it still has 0.8 while the envelope has 0.3.
    EXPECT_EQ(editor.GetWorkingCopy().GetPoint(1).y, 0.8);
    DeleteWindow(editor);
}

TEST_F(EnvelopeEditorTest, PresetsAreStoredWithoutAPromptAndLoadedByStepRandomAndReplace) {
    NEnvelope envelope = MakeEnvelope();
    NWindow& window = MakeWindow({400, 300});
    auto& control = window.AddChild<NEnvelopeEditorControl>("envelope", &envelope);
    window.SetLinkedControl(&control);
    Show(window);
    NEnvelopeGraphPresetManager& presets = control.GetPresetManager();
    EXPECT_EQ(presets.GetLibraryName(), NString("nenvelope"));
    EXPECT_EQ(presets.GetManagedObject(), &control.GetGraph().GetModel());

    ASSERT_TRUE(presets.AddPreset()) << "no name prompt";
    // Sets the two presets apart: the first holds 0.8 at point 1, the second 0.0. The checks below
    // tell by this value which one was loaded.
    envelope.GetPoint(1).y = 0.0;
    ASSERT_TRUE(presets.AddPreset());
    ASSERT_EQ(presets.GetPresetCount(), 2);

    // Created after the presets were added, so only the step below is counted.
    NPostCounter changes(control);
    // Starting from the last of two presets, a step of 1 has to wrap around to index 0.
    presets.SetCurrentPreset(1);
    ASSERT_TRUE(presets.StepPreset(&control, 1));
    EXPECT_EQ(presets.GetCurrentPreset(), 0);
    EXPECT_EQ(envelope.GetPoint(1).y, 0.8);
    Pump();
    EXPECT_EQ(changes.Delivered(), 1);

    // The step made preset 0 current, so storing overwrites that one. The value is then spoiled in
    // the envelope, and 0.25 can only return from the stored preset.
    envelope.GetPoint(2).y = 0.25;
    ASSERT_TRUE(presets.StoreCurrentPreset(&control));
    envelope.GetPoint(2).y = 0.0;
    ASSERT_TRUE(presets.LoadPresetByIndex(&control, 0));
    EXPECT_EQ(envelope.GetPoint(2).y, 0.25);

    EXPECT_GT(presets.LoadRandomPreset(), 0);
    // Either preset may come up, so both values of point 1 are accepted.
    const double y = envelope.GetPoint(1).y;
    EXPECT_TRUE(y == 0.8 || y == 0.0) << y;
    DeleteWindow(window);
}

TEST_F(EnvelopeEditorTest, BadPresetsLoadWithinTheRangesOrLeaveTheEnvelope) {
    NEnvelope envelope = MakeEnvelope();
    NWindow& window = MakeWindow({400, 300});
    auto& control = window.AddChild<NEnvelopeEditorControl>("envelope", &envelope);
    NEnvelopeGraphPresetManager& presets = control.GetPresetManager();
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> point;
    };
    const Case cases[] = {
        {"huge", {{"x", "1e300"}, {"y", "-1e300"}}},
        {"not a number", {{"x", "nan"}, {"y", "inf"}}},
        {"nonsense", {{"x", "abc"}, {"y", ""}, {"Type", "Nonsense"}, {"c", "-7"}}},
    };
    // The envelope is not rebuilt between the cases; each load starts from whatever the one before
    // left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NXMLItem item("preset");
        // A reversed range that also differs from the envelope's. The checks below expect the
        // envelope to keep its own 0 .. 2.
        item.SetAttribute("minx", "5");
        item.SetAttribute("maxx", "-5");
        for (int i = 0; i < 3; ++i) {
            NXMLItem* point = item.AddSubItem("Point");
            for (const auto& [name, value] : c.point)
                point->SetAttribute(name, value);
        }
        presets.LoadPresetItem(item, &control);
        EXPECT_EQ(envelope.GetMinX(), 0.0);
        EXPECT_EQ(envelope.GetMaxX(), 2.0);
        // The number of points is left open, since a load may drop bad points or keep the old
        // ones; with no points the loop checks nothing.
        for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
            const NEnvelopePoint& p = envelope.GetPoint(i);
            // Written as two conditions that must hold, so a coordinate that is not a number fails
            // as well: every comparison with it is false.
            EXPECT_TRUE(p.x >= 0.0 && p.x <= 2.0) << p.x;
            EXPECT_TRUE(p.y >= -1.0 && p.y <= 1.0) << p.y;
        }
    }
    DeleteWindow(window);
}

TEST_F(EnvelopeEditorTest, ThePreviewDrawsOneValuePerColumnInsideABorderAndNothingWhenTooSmall) {
    constexpr NColor kPaper{0x44, 0x33, 0x22, 0x11};
    NEnvelope envelope;
    envelope.AddEndPoints(0.0, 1.0);
    // The border takes one pixel on each side. 20 x 12 leaves 18 x 10 to draw in, while a side of
    // 2 leaves 2 - 2 = 0 and the bitmap must stay untouched.
    for (const auto& [width, height, inked] :
         std::vector<std::tuple<int32_t, int32_t, bool>>{{20, 12, true}, {2, 40, false}, {40, 2, false}}) {
        NBitmap bitmap(width, height);
        bitmap.Fill(kPaper);
        NDrawerToNBitmap drawer(&bitmap);
        NDrawEnvelopePreview(envelope, drawer, NColorOp::Copy);
        int32_t count = 0;
        // The paper is an unusual colour, so each pixel that differs from it counts as drawn.
        for (int32_t i = 0; i < width * height; ++i)
            count += bitmap.Pixels()[i] != kPaper ? 1 : 0;
        EXPECT_EQ(count > 0, inked) << width << " x " << height;
        if (inked) {
            // The rising line leaves the lower left for the upper right, one pixel in.
            EXPECT_NE(bitmap.Pixels()[1 + (height - 2) * width], kPaper);
            EXPECT_EQ(bitmap.Pixels()[0], kPaper);
        }
    }
    NEnvelope flat;
    // Equal limits leave no height to scale by. The pixel checked below, column 1 of row 18, is
    // the lower left corner inside the border.
    flat.SetRangeY(0.5, 0.5);
    NBitmap bitmap(20, 20);
    bitmap.Fill(kPaper);
    NDrawerToNBitmap drawer(&bitmap);
    NDrawEnvelopePreview(flat, drawer, NColorOp::Copy);
    EXPECT_EQ(bitmap.Pixels()[1 + 18 * 20], kPaper) << "an empty range draws nothing";
}

TEST_F(EnvelopeEditorTest, APresetPreviewNeedsTheEnvelopesRangesAndHoldsTheLock) {
    NEnvelope envelope = MakeEnvelope();
    CountingLock lock;
    NWindow& window = MakeWindow({400, 300});
    auto& control = window.AddChild<NEnvelopeEditorControl>("envelope", &envelope, &lock);
    Show(window);
    NEnvelopeModel& model = control.GetGraph().GetModel();
    NXMLItem good = PresetOf(envelope);

    NContentRef content;
    ASSERT_TRUE(NMakeEnvelopePresetPreview(model, good, content, &window));
    ASSERT_TRUE(content);
    const auto* bitmap = dynamic_cast<const NBitmap*>(content->GetExtraObject());
    ASSERT_NE(bitmap, nullptr) << "the content owns its picture";
    // The nominal size is 48, but the style scales it for the window, so the expected size goes
    // through the same conversion.
    EXPECT_EQ(bitmap->Width(), NStyleConvertSizeX(&window, 48));
    EXPECT_EQ(bitmap->Height(), NStyleConvertSizeY(&window, 48));
    // The curve is drawn so that it shows when the picture is blended: inked pixels inside the outline,
    // about one per column.
    int32_t inked = 0;
    // Leaves out the outermost pixels, so the faint outline cannot add to the count. A picture 48
    // pixels wide has 46 inner columns and needs at least 46 inked pixels.
    for (int32_t y = 1; y + 1 < bitmap->Height(); ++y)
        for (int32_t x = 1; x + 1 < bitmap->Width(); ++x)
            inked += bitmap->Pixels()[x + y * bitmap->Width()].alpha > 64 ? 1 : 0;
    EXPECT_GE(inked, bitmap->Width() - 2);
    EXPECT_LT(bitmap->Pixels()[0].alpha, 64) << "a faint outline";
    EXPECT_EQ(lock.held, 0);
    EXPECT_GT(lock.acquisitions, 0);

    struct Case {
        const char* name;
        const char* attribute;
        const char* value;
    };
    // Each case spoils a single attribute of a good preset. The second is off by only 0.0000001
    // and is still refused, so the comparison is far tighter than anything visible in the picture.
    const Case bad[] = {
        {"other maxx", "maxx", "3"},
        {"miny off by little", "miny", "-0.9999999"},
        {"not a number", "maxy", "nan"},
        {"nonsense", "maxx", "two"},
    };
    for (const Case& c : bad) {
        NXMLItem item = good;
        item.SetAttribute(c.attribute, c.value);
        NContentRef none;
        // On refusal the content must stay empty too, so a caller may test either the result or
        // the reference.
        EXPECT_FALSE(NMakeEnvelopePresetPreview(model, item, none, &window)) << c.name;
        EXPECT_FALSE(none) << c.name;
    }
    // Ranges left out read as the envelope's own, printed with 6 decimals: whole ranges match.
    NXMLItem bare("preset");
    NContentRef bareContent;
    EXPECT_TRUE(NMakeEnvelopePresetPreview(model, bare, bareContent, &window));
    DeleteWindow(window);
}
