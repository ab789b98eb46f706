#include "data/support/DataTestSupport.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopePoint.h"
#include "foundation/NTranslate.h"
#include "graphics/NBitmap.h"
#include "graphics/NFont.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NSelector.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

constexpr NRect kWorkArea{0, 0, 1023, 767};

/// The envelope menu over a graph editor with a grid, in each built-in look.
class EnvelopeMenuShot : public GalleryDesktopTest {
protected:
    EnvelopeMenuShot() : GalleryDesktopTest("envelope menu shot") {}
    void SetUp() override {
        GalleryDesktopTest::SetUp();
        if (HasFatalFailure())
            return;
        // A small laptop's screen: the menu must fit it whole, in every look and size.
        desktop_->SetWorkAreas({kWorkArea});
    }
    void Save(const NControl& window, const std::string& name) {
        const NBitmap& image = desktop_->GetWindowImage(window);
        ASSERT_TRUE(image.HasPixels());
        std::printf("%s\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str());
    }

    NAxisRendererPercents percentsX_{0, 100, 20};
    NAxisRendererPercents percentsY_{0, 100, 20};
    NEnvelopeGraph graph_;
};

NControl* FindChild(const NControl& parent, const char* id) {
    for (NControl* child : parent.GetChildren())
        if (child->GetID() == NString(id))
            return child;
    return nullptr;
}

} // namespace

TEST_P(EnvelopeMenuShot, TheMenuWithItsTypeIconsFitsASmallScreenAndOpensTheGridUnitsMenu) {
    window_ = std::make_unique<NWindow>(nullptr, "envelope", "Envelope", false);
    window_->EditState().autoSaveState = false;
    window_->EditState().moveToScreenCenter = false;
    window_->SetWindowRectangle({40, 40, 40 + 499, 40 + 299});
    auto& editor = window_->AddChild<NGraphEditor>("graph");
    editor.SetAxisRenderer(NGraphEditor::Axis::X, &percentsX_);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, &percentsY_);
    window_->SetLinkedControl(&editor);
    NEnvelope& envelope = graph_.GetEnvelope();
    envelope.AddEndPoints(0.2, 0.6);
    envelope.AddPoint(0.4, 0.9, 0.3).type = NEnvelopePointType::Mode3;
    envelope.AddPoint(0.7, 0.3, 0.0);
    envelope.SortPoints();
    editor.AddGraph(graph_, true);
    window_->ShowWindow();
    Pump();

    std::vector<NEnvelopePoint*> targets{&envelope.GetPoint(1), &envelope.GetPoint(2), &envelope.GetPoint(3)};
    desktop_->MovePointer(200, 120);
    NEnvelopeGraphMenu menu(editor, graph_, {150, 80}, targets, true);
    bool shot = false;
    desktop_->Post([&] {
        Pump();
        ASSERT_TRUE(menu.IsWindowVisible());
        Save(menu, "envelopemenu");
        const NRect placed = desktop_->GetWindowRect(menu);
        EXPECT_GE(placed.left, kWorkArea.left);
        EXPECT_GE(placed.top, kWorkArea.top);
        EXPECT_LE(placed.right, kWorkArea.right);
        EXPECT_LE(placed.bottom, kWorkArea.bottom);
        // The type items' names keep apart from each other and from the selector's left edge, also where
        // they are wider than their icons.
        {
            NSelector& types = *menu.GetTypeSelector();
            const NMeasuringDrawer measuring(types);
            ASSERT_NE(measuring.Get(), nullptr);
            NFont* font = measuring.Get()->GetStdFont(static_cast<int32_t>(NStdFont::Small));
            ASSERT_NE(font, nullptr);
            const int32_t gap = NStyleConvertSizeX(&menu, 5);
            int32_t lastNameEnd = types.GetItemRect(0).left - gap;
            for (int32_t type = 0; type < NEnvelopeGraphMenu::kTypeCount; ++type) {
                const NRect item = types.GetItemRect(type);
                const int32_t width = font->GetTextWidth(
                    NTranslate(NEnvelopePointTypeName(static_cast<NEnvelopePointType>(type))));
                const int32_t nameStart = item.left + (item.right - item.left + 1 - width) / 2;
                EXPECT_GE(nameStart - lastNameEnd, gap) << type;
                lastNameEnd = nameStart + width;
            }
            // The first and the last names keep a margin from the sides of the selector's panel.
            const NControl& panel = *types.GetParent();
            const int32_t margin = NStyleConvertSizeX(&menu, 4);
            EXPECT_GE(types.GetXInParent(), margin);
            EXPECT_GE(panel.GetWidth() - types.GetXInParent() - types.GetWidth(), margin);
        }
        // Info texts wrapped to fit get the height their lines need at the width they were given.
        for (NControl* box :
             std::initializer_list<NControl*>{menu.GetDrawingModeBox(), menu.GetSnapXBox(),
                                              menu.GetLockSidesBox(), menu.GetProportionalBox()})
            EXPECT_GE(box->GetHeight(), box->GetPlasticExtent(NExtent::Width, box->GetWidth()));
        // The Ok button at the bottom is whole and clear of the rows above it; at size 1 the screen has room
        // for the gap between them too, which the menu gives up at 1.5 to fit.
        NControl* ok = FindChild(menu, "okbutton");
        ASSERT_NE(ok, nullptr);
        const NRect okRect = ok->GetRectangleInParent();
        EXPECT_LE(okRect.bottom, menu.GetHeight() - 1);
        const int32_t gap = std::string(GetParam().factor) == "1"
                                ? menu.GetStyle()->GetMetric(NStdMetric::DefLayoutSpace)
                                : 0;
        for (NControl* child : menu.GetChildren()) {
            if (child != ok) {
                EXPECT_LT(child->GetRectangleInParent().bottom + gap, okRect.top) << Utf8(child->GetID());
            }
        }
        NCheckBox* snap = menu.GetSnapXBox();
        ASSERT_NE(snap, nullptr);
        NControl* button = FindChild(*snap, "Menu");
        ASSERT_NE(button, nullptr);
        desktop_->Post([&] {
            Pump();
            NControl* units = menu.FindShownDialog();
            ASSERT_NE(units, nullptr);
            Save(*units, "envelopemenu-units");
            shot = true;
            desktop_->KeyDown(kKeyEscape);
        });
        NOnClickParams click{nullptr, button, 1, 1};
        menu.OnUnitsMenu(click);
        menu.CloseWindow(kModalCancelled);
    });
    menu.ExecuteMenu();
    EXPECT_TRUE(shot);
}

INSTANTIATE_TEST_SUITE_P(Looks, EnvelopeMenuShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
