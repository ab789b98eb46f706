#pragma once

// What the style fuzz targets share: a windowless desktop whose window manager uses a textured style, and
// a sheet of one control of every kind, painted in every draw state, and the list, tree, tab, menu-bar and
// splitter items, each through a moved view under a clip inside its rectangle, each control as its window
// would paint it. The sheet checks that every painting keeps to its clip and answers a hash of its pixels,
// so that a target can tell whether the style kept its look.

#include "GuiFuzz.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NTracker.h"
#include "values/NValueNumber.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace stylefuzz {

using guifuzz::Check;

constexpr NColor kBackground{1, 2, 3, 255};
/// The painted view sits this far inside its canvas, and its clip this far inside the view.
constexpr int32_t kMargin = 6;
constexpr int32_t kClipInset = 2;

/// The draw states every control is painted in.
constexpr uint8_t kStates[] = {
    kDrawEnabled,
    kDrawEnabled | kDrawHovered,
    kDrawEnabled | kDrawFocused,
    kDrawEnabled | kDrawPressed,
    kDrawEnabled | kDrawPressed | kDrawHovered | kDrawFocused,
    0,
};

/// A control that reports the draw state it is given.
template <class W> class Stated : public W {
public:
    template <class... Args>
    explicit Stated(NControl* parent, Args&&... args) : W(parent, std::forward<Args>(args)...) {}
    uint8_t GetDrawState() override { return drawState; }

    uint8_t drawState = kDrawEnabled;
};

using ItemPainter = std::function<void(NTexturedStyle& style, NControl& control, NDrawer& drawer)>;

/// One control of the sheet with its size and the items painted over its kind's look.
struct Sample {
    NControl* control;
    uint8_t* drawState;
    NSize size;
    ItemPainter items;
};

inline NOwnedPointer<NValue> Percent(double percent) {
    auto value = std::make_unique<NValueDouble>(NValueRef<double>(), 0.0, 100.0);
    value->Set(percent);
    return NOwnedPointer<NValue>(std::move(value));
}

/// The controls, children of a window that is never shown, made once for the process.
class Sheet {
public:
    Sheet() : window_(nullptr, "stylepack", "Style pack", true) {
        for (int32_t kind = 0; kind < kControlTypeCount; ++kind) {
            auto& control = Add<NControl>({64, 34}, {}, "plain");
            control.SetControlType(static_cast<NControlType>(kind));
            if (kind % 4 != 0)
                control.SetCaption("Caption", static_cast<NCaptionType>(kind % 4));
        }
        auto& on = Add<NCheckBox>({90, 22}, {}, "on", NMakeTextContent("Check"));
        on.SetCheck(NCheckBoxState::On);
        auto& grayed = Add<NCheckBox>({90, 22}, {}, "grayed", NMakeTextContent("Grayed"));
        grayed.SetThreeState(true);
        grayed.SetCheck(NCheckBoxState::Grayed);
        for (int i = 0; i < 2; ++i)
            group_.Add(Add<NCheckBox>({90, 22}, {}, "radio", NMakeTextContent("Radio")));
        auto& tracker = Add<NTracker>({100, 22}, {}, "tracker", Percent(60));
        tracker.SetOptions(static_cast<uint8_t>(tracker.GetOptions() | NControlValue::kValueButton));
        Add<NTracker>({100, 22}, {}, "range", Percent(20), Percent(70));
        Add<NProgressBar>({100, 18}, {}, "progress", 0.0, 100.0).SetValue(35);
        Add<NRotator>({40, 40}, {}, "rotator", Percent(70));
        Add<NKnob>({112, 44}, {}, "knob", Percent(25));
        Add<NScrollBar>({100, 14}, {}, "hbar", NScrollBar::Direction::Horizontal, 0, 99, 30, 25, 1);
        Add<NScrollBar>({14, 60}, {}, "vbar", NScrollBar::Direction::Vertical, 0, 99, 30, 25, 1);
        AddItems(NControlType::TabSet, {120, 28},
                 [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
                     style.PaintTab(control, drawer, {4, 4, 54, 27}, true);
                     style.PaintTab(control, drawer, {56, 4, 106, 27}, false);
                 });
        AddItems(NControlType::MenuBar, {100, 24},
                 [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
                     style.PaintMenuBarItem(control, drawer, {4, 2, 44, 21}, true, true);
                     style.PaintMenuBarItem(control, drawer, {46, 2, 86, 21}, false, false);
                 });
        for (NControlType kind : {NControlType::ListBox, NControlType::Menu})
            AddItems(kind, {100, 50}, [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
                style.PaintListItem(control, drawer, {2, 2, 157, 22}, 4, false);
                style.PaintListItem(control, drawer, {2, 24, 157, 44}, 4 | 8, true);
                style.PaintListItem(control, drawer, {2, 46, 157, 66}, 8 | 32, false);
                for (NCheckBoxState state : {NCheckBoxState::Off, NCheckBoxState::On, NCheckBoxState::Grayed})
                    style.PaintCheckIcon(control, drawer, state, {6, 27, 19, 40});
            });
        AddItems(NControlType::TreeControl, {100, 50},
                 [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
                     style.PaintTreeLines(control, drawer, 12, -10, 12, 90);
                     style.PaintTreeLines(control, drawer, 12, 36, 200, 36);
                     style.PaintTreeCross(control, drawer, {5, 5, 19, 19}, true);
                     style.PaintTreeCross(control, drawer, {5, 29, 19, 43}, false);
                 });
        AddItems(NControlType::NoBackground, {100, 30},
                 [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
                     style.PaintSplitter(control, drawer, {0, 0, 5, 29}, 2, false);
                     style.PaintSplitter(control, drawer, {10, 0, 15, 29}, 2, true);
                     style.PaintSplitter(control, drawer, {20, 0, 159, 5}, 1, false);
                     style.PaintSplitter(control, drawer, {20, 12, 159, 17}, 1, true);
                 });
    }

    /// Paints every sample in each of `states` and answers a hash of all the pixels.
    uint64_t Paint(NTexturedStyle& style, std::span<const uint8_t> states) {
        uint64_t hash = 14695981039346656037u;
        for (Sample& sample : samples_)
            for (uint8_t state : states) {
                *sample.drawState = state;
                sample.control->StoreSize(sample.size.width, sample.size.height);
                canvas_.Create(sample.size.width + 2 * kMargin, sample.size.height + 2 * kMargin);
                canvas_.Fill(kBackground);
                PaintOne(style, sample);
                CheckUntouchedOutsideClip(sample.size);
                const NColor* pixels = canvas_.Pixels();
                const size_t count =
                    static_cast<size_t>(canvas_.Width()) * static_cast<size_t>(canvas_.Height());
                for (size_t i = 0; i < count; ++i) {
                    const NColor pixel = pixels[i];
                    const uint32_t word = uint32_t{pixel.red} | uint32_t{pixel.green} << 8 |
                                          uint32_t{pixel.blue} << 16 | uint32_t{pixel.alpha} << 24;
                    hash = (hash ^ word) * 1099511628211u;
                }
            }
        return hash;
    }

private:
    template <class W, class... Args> W& Add(NSize size, ItemPainter items, Args&&... args) {
        auto& control = window_.AddChild<Stated<W>>(std::forward<Args>(args)...);
        samples_.push_back({&control, &control.drawState, size, std::move(items)});
        return control;
    }

    void AddItems(NControlType kind, NSize size, ItemPainter items) {
        Add<NControl>(size, std::move(items), "items").SetControlType(kind);
    }

    void PaintOne(NTexturedStyle& style, Sample& sample) {
        NDrawerUsingStyle<NDrawerToNBitmap> bound(sample.control, style);
        bound.SetTarget(&canvas_);
        NDrawer view(&bound, kMargin, kMargin);
        view.SetClipRect({kClipInset, kClipInset, sample.size.width - 1 - kClipInset,
                          sample.size.height - 1 - kClipInset});
        sample.control->PaintBackground(view);
        sample.control->Paint(view);
        if (sample.items)
            sample.items(style, *sample.control, view);
        canvas_.ResetClipRect();
    }

    /// Every pixel of the canvas outside the clip still has the background colour.
    void CheckUntouchedOutsideClip(NSize size) const {
        const int32_t left = kMargin + kClipInset;
        const int32_t top = kMargin + kClipInset;
        const int32_t right = kMargin + size.width - 1 - kClipInset;
        const int32_t bottom = kMargin + size.height - 1 - kClipInset;
        const auto untouched = [this](int32_t x, int32_t y) {
            const NColor pixel = canvas_.PixelAt(x, y);
            Check(pixel.red == kBackground.red && pixel.green == kBackground.green &&
                  pixel.blue == kBackground.blue && pixel.alpha == kBackground.alpha);
        };
        for (int32_t y = 0; y < canvas_.Height(); ++y) {
            const bool beside = y >= top && y <= bottom;
            for (int32_t x = 0; x < canvas_.Width(); ++x) {
                if (beside && x == left)
                    x = right + 1;
                if (x < canvas_.Width())
                    untouched(x, y);
            }
        }
    }

    NWindow window_;
    NCheckBoxGroup group_;
    std::vector<Sample> samples_;
    NBitmap canvas_;
};

/// The global window manager over a windowless system whose style is a textured one, started with the
/// library's light default, and the sheet; made once for the process.
struct StyleDesktop {
    explicit StyleDesktop(const char* name) {
        module.SetName(name);
        auto textured = std::make_unique<NTexturedStyle>();
        style = textured.get();
        NCreateWindowManager(&module, std::move(textured), std::make_unique<NWindowSystemWindowless>());
        NGetWindowManager()->SetErrorBox(&errors);
        sheet = std::make_unique<Sheet>();
        sheet->Paint(*style, kStates);
        look = sheet->Paint(*style, kNormalState);
    }

    /// After a reading that took: remembers the look, and paints the sheet in every draw state when the
    /// look is new (a style read again as it was paints as before).
    void PaintNewLook() {
        const uint64_t now = sheet->Paint(*style, kNormalState);
        if (now != look)
            sheet->Paint(*style, kStates);
        look = now;
    }

    /// After a reading that failed: whether the sheet still looks as it did, pixel for pixel (in the normal
    /// state, which shows every element's image; the others pick from the same records).
    bool KeepsLook() { return sheet->Paint(*style, kNormalState) == look; }

    static constexpr uint8_t kNormalState[] = {kDrawEnabled};

    NModule module;
    guifuzz::SilentErrorBox errors;
    NTexturedStyle* style = nullptr;
    std::unique_ptr<Sheet> sheet;
    /// The hash of the sheet in the normal state in the look the style has now.
    uint64_t look = 0;
};

} // namespace stylefuzz
