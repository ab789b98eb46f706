// The every-widget window on the windowless desktop: its layout leaves every widget its own place, its
// state survives a round trip into a fresh window, random input while handlers delete and rebuild widgets
// is clean, and building it again and again leaves nothing behind.
#include "EveryWidget.h"

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/controls/NControlValue.h"
#include "gui/layout/NLayout.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NSplitter.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NTracker.h"
#include "support/NGuiFixture.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// Where a window starts; it grows to what its widgets need.
constexpr NSize kWindowSize{200, 100};

bool Near(NColor a, NColor b) {
    const auto close = [](int x, int y) { return x - y <= 16 && y - x <= 16; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

bool Overlap(const NRect& a, const NRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

/// The form a scroller moves is larger than the scroller on purpose and passes under its bars.
bool IsScrolledForm(const NControl& parent, const NControl& child) {
    const auto* scroller = dynamic_cast<const NScroller*>(&parent);
    return scroller != nullptr && &scroller->GetContainer() == &child;
}

/// Below `control`: every shown child lies inside its parent, keeps its minimal size and shares no pixel
/// with a shown sibling. The number of children looked at.
int ExpectTidy(const NControl& control) {
    std::vector<const NControl*> shown;
    for (const NControl* child : control.GetChildren())
        if (child->GetState().visible && child->GetWidth() > 0 && child->GetHeight() > 0)
            shown.push_back(child);
    int looked = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const NControl& child = *shown[i];
        const NRect place = child.GetRectangleInParent();
        if (!IsScrolledForm(control, child)) {
            EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right < control.GetWidth() &&
                        place.bottom < control.GetHeight())
                << EveryWidget::PathOf(child) << " sticks out of its parent: " << place.left << ", "
                << place.top << " - " << place.right << ", " << place.bottom << " in " << control.GetWidth()
                << " x " << control.GetHeight();
            EXPECT_TRUE(child.GetWidth() >= child.GetMinimalSize().width &&
                        child.GetHeight() >= child.GetMinimalSize().height)
                << EveryWidget::PathOf(child) << " is smaller than it needs";
        }
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (!IsScrolledForm(control, child) && !IsScrolledForm(control, *shown[j])) {
                EXPECT_FALSE(Overlap(place, shown[j]->GetRectangleInParent()))
                    << EveryWidget::PathOf(child) << " overlaps " << EveryWidget::PathOf(*shown[j]);
            }
        looked += 1 + ExpectTidy(child);
    }
    return looked;
}

/// Every shown control below `control` that the test style frames shows its frame at its top-left corner
/// where that is not scrolled away. The number of frames looked at.
int ExpectFramesPainted(const NBitmap& image, const NControl& control) {
    int looked = 0;
    for (const NControl* framed : EveryWidget::FramedBelow(control)) {
        const NRect& visible = framed->GetVisibleRectangle();
        if (visible.left <= 0 && visible.top <= 0 && visible.right >= 0 && visible.bottom >= 0) {
            // A value button's bar lies lightly over its frame.
            EXPECT_TRUE(Near(image.ColorAt(framed->GetWindowX(), framed->GetWindowY()),
                             NTestStyle::FrameColor(framed->GetControlType())))
                << EveryWidget::PathOf(*framed);
            ++looked;
        }
    }
    return looked;
}

std::string Document(const NXMLItem& item) {
    NMemoryStream stream;
    item.WriteDocument(stream, false, "UTF-8");
    const NSharedBytes bytes = stream.GetData();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(stream.GetSize()));
}

class EveryWidgetTest : public NGuiFixture {
protected:
    /// A window with every widget, grown from `kWindowSize` to what they need, shown and active.
    NWindow& Build(EveryWidget*& widgets) {
        NWindow& window = MakeWindow(kWindowSize, {20, 20});
        builds_.push_back(std::make_unique<EveryWidget>(window));
        widgets = builds_.back().get();
        window.EditState().autoDetectMinimalSize = true;
        window.ComputeMinimalSizes();
        Show(window);
        window.ActivateWindow();
        Pump();
        return window;
    }
    template <class C> C& Get(const EveryWidget& widgets, const char* path) {
        NControl* found = EveryWidget::Find(*widgets.Root(), path);
        auto* control = dynamic_cast<C*>(found);
        if (control == nullptr)
            throw std::runtime_error(std::string("no widget ") + path);
        return *control;
    }

private:
    std::vector<std::unique_ptr<EveryWidget>> builds_;
};

TEST_F(EveryWidgetTest, EveryWidgetHasAPlaceOfItsOwnAndPaints) {
    EveryWidget* widgets = nullptr;
    NWindow& window = Build(widgets);
    for (const char* family : EveryWidget::kFamilies)
        ASSERT_NE(widgets->Family(family), nullptr) << family;
    // The window fits a common screen, so that real-window runs show it whole.
    EXPECT_LE(window.GetWidth(), 1920);
    EXPECT_LE(window.GetHeight(), 1040);
    EXPECT_GT(ExpectTidy(window), 100);
    EXPECT_GT(ExpectFramesPainted(Desktop().GetWindowImage(window), window), 100);
    // NTESSELLA_EVERYWIDGET_IMAGE=file.png keeps the window's image for a look by eye.
    if (const char* path = std::getenv("NTESSELLA_EVERYWIDGET_IMAGE"))
        NSavePNGFile(Desktop().GetWindowImage(window), NString::FromNarrow(path));
}

TEST_F(EveryWidgetTest, SavedStateLoadsIntoAFreshWindowAsItWasSaved) {
    EveryWidget* first = nullptr;
    NWindow& window = Build(first);
    Get<NEdit>(*first, "edits/edit").SetText("Changed text");
    Get<NEdit>(*first, "edits/multiline").SetText("one\ntwo");
    Get<NTabSet>(*first, "tabs/tabset").SetSelected(2);
    Get<NCheckBox>(*first, "checks/threestate").SetCheck(NCheckBoxState::Grayed);
    Get<NCheckBox>(*first, "checks/choicec").SetCheck(NCheckBoxState::On);
    Get<NButton>(*first, "buttons/toggle").SetSwitched(true);
    Get<NScrollBar>(*first, "scrolling/hbar").SetPosition(55, false);
    // The editor restores its colour only where it keeps its parts' state too ("savesubcontrolstate").
    Get<NColorButton>(*first, "colors/button").SetColor(NColor{1, 2, 3, 255});
    Pump();
    NXMLItem saved("ControlState");
    window.SaveState(saved);
    const std::string document = Document(saved);
    EXPECT_NE(document.find("Changed text"), std::string::npos) << document;

    EveryWidget* second = nullptr;
    NWindow& fresh = Build(second);
    fresh.LoadState(saved);
    Pump();
    EXPECT_EQ(Get<NEdit>(*second, "edits/edit").GetText(), NString("Changed text"));
    EXPECT_EQ(Get<NTabSet>(*second, "tabs/tabset").GetSelected(), 2);
    EXPECT_TRUE(Get<NControl>(*second, "tabs/page2").GetState().visible);
    EXPECT_FALSE(Get<NControl>(*second, "tabs/page0").GetState().visible);
    EXPECT_EQ(Get<NCheckBox>(*second, "checks/choicec").GetCheck(), NCheckBoxState::On);
    EXPECT_EQ(Get<NCheckBox>(*second, "checks/choicea").GetCheck(), NCheckBoxState::Off)
        << "the group follows the loaded box";
    NXMLItem again("ControlState");
    fresh.SaveState(again);
    EXPECT_EQ(Document(again), document);
    EXPECT_GT(ExpectTidy(fresh), 100) << "placed as neatly after the load";
}

TEST_F(EveryWidgetTest, BuildingAndDeletingTheWindowRepeatedlyLeavesNothingBehind) {
    // Under the address sanitizer, the leak checker reports what a cycle left at the program's end.
    for (int cycle = 0; cycle < 300; ++cycle) {
        NWindow& window = MakeWindow(kWindowSize, {20, 20});
        EveryWidget widgets(window);
        window.ComputeMinimalSizes();
        Show(window);
        DeleteWindow(window);
        EXPECT_EQ(widgets.Root(), nullptr);
        gEventProcessor.ProcessEvents();
    }
}

/// Random input over the whole window while change and click handlers delete widgets (an edit in its own
/// change handler, a tab set's pages, a splitter's cell controls, value controls) and build new ones. The
/// address sanitizer reports any step into a deleted control.
class EveryWidgetChaos : public EveryWidgetTest, public NEventTarget {
protected:
    int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(random_); }

    /// Connects the striking handlers to everything below `control`.
    void Arm(NControl& control) {
        if (auto* edit = dynamic_cast<NEdit*>(&control))
            edit->changeEvent.AddHandler(this, &EveryWidgetChaos::OnEditChange);
        else if (auto* tabs = dynamic_cast<NTabSet*>(&control))
            tabs->changeEvent.AddHandler(this, &EveryWidgetChaos::OnTabChange);
        else if (auto* value = dynamic_cast<NControlValue*>(&control))
            value->changeEvent.AddHandler(this, &EveryWidgetChaos::OnValueChange);
        else if (auto* button = dynamic_cast<NButton*>(&control))
            button->clickEvent.AddHandler(this, &EveryWidgetChaos::OnClick);
        for (NControl* child : control.GetChildren())
            Arm(*child);
    }

    /// The edit that changed goes, and a new one takes its place at the end of its panel.
    void OnEditChange(NOnNotifyParams& params) {
        ++edits;
        auto* edit = dynamic_cast<NEdit*>(static_cast<NControl*>(params.sender));
        if (edit == nullptr || Roll(3) != 0 || edit->GetParent() != widgets_->Family("edits"))
            return;
        delete edit;
        ++rebuilt;
        NPanel& panel = *widgets_->Family("edits");
        auto& fresh = Roll(2) == 0 ? panel.AddChild<NEdit>(Numbered("edit"), NString("new"))
                                   : panel.AddChild<NMultiLineEdit>(Numbered("edit"), NString("new\ntext"));
        EveryWidget::Place(fresh);
        Arm(fresh);
    }

    /// A page goes; now and then a new tab with a page comes.
    void OnTabChange(NOnNotifyParams& params) {
        ++tabChanges;
        auto* tabs = dynamic_cast<NTabSet*>(static_cast<NControl*>(params.sender));
        if (tabs == nullptr || tabs->GetTabCount() == 0)
            return;
        if (NControl* page = tabs->GetPage(Roll(tabs->GetTabCount()))) {
            delete page;
            ++rebuilt;
        }
        if (tabs->GetParent() == widgets_->Family("tabs") && Roll(2) == 0) {
            NPanel& panel = *widgets_->Family("tabs");
            NPanel& page = panel.AddChild<NPanel>(Numbered("page"), true);
            EveryWidget::Place(page);
            tabs->AddTab(NMakeTextContent("New"), &page);
        }
    }

    /// Any click deletes a splitter cell's control now and then and fills an empty cell.
    void OnClick(NOnClickParams&) {
        ++clicks;
        NSplitter* splitter = Splitter();
        if (splitter == nullptr || Roll(4) != 0)
            return;
        const int32_t column = Roll(2);
        const int32_t row = Roll(2);
        if (NControl* cell = splitter->GetCellControl(column, row)) {
            delete cell;
            ++rebuilt;
        } else {
            auto& fresh = splitter->AddChild<NButton>(Numbered("cell"), NMakeTextContent("Cell"));
            splitter->SetCellControl(column, row, &fresh);
            Arm(fresh);
        }
    }

    /// A value control that changed deletes another one now and then, and a tracker takes its place.
    void OnValueChange(NOnNotifyParams&) {
        ++valueChanges;
        NPanel* panel = widgets_->Family("values");
        if (panel == nullptr || panel->GetChildren().GetCount() == 0 || Roll(6) != 0)
            return;
        delete panel->GetChildren()[Roll(panel->GetChildren().GetCount())];
        ++rebuilt;
        auto value = std::make_unique<NValueDouble>(NValueRef<double>(), 0.0, 100.0);
        NTracker& fresh = panel->AddChild<NTracker>(
            Numbered("tracker"), NOwnedPointer<NValue>(std::unique_ptr<NValue>(std::move(value))));
        EveryWidget::Place(fresh);
        Arm(fresh);
    }

    NSplitter* Splitter() const {
        NPanel* panel = widgets_->Family("splitter");
        return panel != nullptr ? dynamic_cast<NSplitter*>(EveryWidget::Find(*panel, "splitter")) : nullptr;
    }

    NString Numbered(const char* base) {
        return NString::FromNarrow((base + std::string("new") + std::to_string(++serial_)).c_str());
    }

    /// Every control shown on screen below `control`.
    static void Collect(NControl& control, std::vector<NControl*>& shown) {
        for (NControl* child : control.GetChildren())
            if (child->IsShownOnScreen()) {
                shown.push_back(child);
                Collect(*child, shown);
            }
    }

    void Step(NWindow& window) {
        std::vector<NControl*> shown;
        Collect(window, shown);
        // Half the input goes to the widgets whose handlers strike back.
        std::vector<NControl*> armed;
        for (NControl* control : shown)
            if (dynamic_cast<NEdit*>(control) || dynamic_cast<NTabSet*>(control) ||
                dynamic_cast<NControlValue*>(control) || dynamic_cast<NButton*>(control))
                armed.push_back(control);
        const std::vector<NControl*>& from = Roll(2) == 0 && !armed.empty() ? armed : shown;
        NControl* target = from.empty() ? nullptr : from[Roll(static_cast<int>(from.size()))];
        // Every event may delete the target: its place is asked again before each move.
        const NControlWatch watch = target != nullptr ? target->Watch() : NControlWatch();
        const auto pointAt = [this, &watch] {
            if (NControl* control = watch.Get())
                MoveTo(*control, Roll(control->GetWidth() + 8) - 4, Roll(control->GetHeight() + 8) - 4);
        };
        static constexpr uint8_t kButtons[] = {kModLeftButton, kModMiddleButton, kModRightButton};
        static constexpr uint8_t kHeld[] = {0, 0, 0, kModCtrl, kModShift, kModAlt, kModCtrl | kModShift};
        static constexpr uint32_t kKeys[] = {kKeyEscape, kKeyEnter, 8,      9,         33,       34, 35,
                                             36,         kKeyLeft,  kKeyUp, kKeyRight, kKeyDown, 46, 'A',
                                             'C',        'V',       'X',    'Z',       ' '};
        Desktop().SetHeldKeys(kHeld[Roll(std::size(kHeld))]);
        switch (Roll(14)) {
        case 0:
        case 1:
            if (target != nullptr)
                pointAt();
            break;
        case 2:
        case 3:
            if (target != nullptr) {
                pointAt();
                Desktop().Click(kButtons[Roll(4) == 0 ? Roll(3) : 0]);
            }
            break;
        case 4:
            if (target != nullptr) {
                pointAt();
                Desktop().DoubleClick(kModLeftButton);
            }
            break;
        case 5:
            if (target != nullptr) {
                const uint8_t button = kButtons[Roll(5) == 0 ? Roll(3) : 0];
                pointAt();
                Desktop().PressButton(button);
                for (int moves = Roll(4); moves >= 0; --moves)
                    pointAt();
                if (Roll(6) != 0)
                    Desktop().ReleaseButton(button);
            }
            break;
        case 6:
            if (target != nullptr)
                pointAt();
            Desktop().TurnWheel((Roll(7) - 3) * 120);
            break;
        case 7:
        case 8: {
            const uint32_t key = kKeys[Roll(std::size(kKeys))];
            Desktop().KeyDown(key);
            Desktop().KeyUp(key);
            break;
        }
        case 9: {
            static const char16_t kTyped[] = u"aZ09 .-,\n\t\u00e9\u20ac";
            Desktop().SetHeldKeys(0);
            Desktop().TypeText(NString(std::u16string(1, kTyped[Roll(std::size(kTyped) - 1)]).c_str()));
            break;
        }
        case 10:
            if (target != nullptr && Roll(2) == 0)
                target->SetFocus();
            else if (Roll(2) == 0)
                Desktop().ActivateOtherApplication();
            else
                window.ActivateWindow();
            break;
        case 11:
            for (const uint8_t button : kButtons)
                Desktop().ReleaseButton(button);
            break;
        case 12:
            Desktop().AdvanceClock(Roll(600));
            break;
        default:
            if (target != nullptr && target != widgets_->Root() && Roll(3) == 0)
                target->SetEnabled(!target->GetState().enabled);
            break;
        }
        Desktop().SetHeldKeys(0);
        Pump();
        // A default or dialog button may close the window; the user opens it again.
        if (!window.GetState().visible) {
            Show(window);
            window.ActivateWindow();
        } else if (!window.GetState().windowActive && Roll(2) == 0) {
            // A menu that a right click or a value opened holds the keyboard; now and then the user
            // clicks back into the window, which cancels it, a moment later (clicks right after a window
            // was hidden are dropped).
            window.ActivateWindow();
            Desktop().AdvanceClock(200);
        }
    }

    void SetUpWidgets(EveryWidget* widgets) { widgets_ = widgets; }

    int edits = 0;
    int tabChanges = 0;
    int clicks = 0;
    int valueChanges = 0;
    int rebuilt = 0;

private:
    std::mt19937 random_{20261229};
    EveryWidget* widgets_ = nullptr;
    int serial_ = 0;
};

TEST_F(EveryWidgetChaos, RandomInputWhileHandlersDeleteAndRebuildWidgetsIsClean) {
    EveryWidget* widgets = nullptr;
    NWindow& window = Build(widgets);
    SetUpWidgets(widgets);
    Arm(*widgets->Root());
    for (int step = 0; step < 4000; ++step)
        Step(window);
    for (const uint8_t button : {kModLeftButton, kModMiddleButton, kModRightButton})
        Desktop().ReleaseButton(button);
    Pump();
    // The input reached the widgets, and their handlers did delete and rebuild.
    SCOPED_TRACE(testing::Message() << edits << " edit changes, " << tabChanges << " tab changes, " << clicks
                                    << " clicks, " << valueChanges << " value changes, " << rebuilt
                                    << " rebuilt");
    EXPECT_GT(edits, 10);
    EXPECT_GT(tabChanges, 3);
    EXPECT_GT(clicks, 20);
    EXPECT_GT(valueChanges, 20);
    EXPECT_GT(rebuilt, 20);
    EXPECT_GT(ExpectTidy(window), 50) << "still laid out without overlaps";
}

} // namespace
