// The chooser's window in both built-in styles at sizes 1 and 1.5 on the windowless desktop: every part
// inside the window and clear of the others, written as PNGs for looking at.
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/containers/NStringList.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NPNGFile.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NSplitter.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "gui/widgets/NTreeControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

struct Look {
    const char16_t* styleName;
    const char* name;
    const char* factor;
};

constexpr Look kLooks[] = {
    {u"Default (light)", "light_1", "1"},
    {u"Default (light)", "light_1_5", "1.5"},
    {u"Default", "dark_1", "1"},
    {u"Default", "dark_1_5", "1.5"},
};

std::unique_ptr<NTexturedStyle> MakeStyle(const Look& look) {
    auto style = std::make_unique<NTexturedStyle>();
    NXMLItem settings("StyleConfiguration");
    settings.SetAttribute("Style", NString(look.styleName));
    settings.SetAttribute("ResizeX", look.factor);
    settings.SetAttribute("ResizeY", look.factor);
    style->LoadSettings(settings);
    return style;
}

void Save(const NBitmap& image, const std::string& name) {
    const std::filesystem::path folder(NT_SCREENSHOT_FOLDER);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    NSavePNGFile(image, NString::FromNarrow((folder / (name + ".png")).string().c_str()));
}

/// A control's rectangle in its window's client coordinates.
NRect InWindow(const NControl& control) {
    return {control.GetWindowX(), control.GetWindowY(), control.GetWindowX() + control.GetWidth() - 1,
            control.GetWindowY() + control.GetHeight() - 1};
}

bool Overlap(const NRect& a, const NRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

NControl& Child(const NControl& parent, const char* id) {
    for (NControl* child : parent.GetChildren()) {
        if (child->GetID() == NString(id))
            return *child;
    }
    throw std::runtime_error(std::string("no child ") + id);
}

class ChooserLook : public testing::TestWithParam<Look> {
protected:
    void SetUp() override {
        module_.SetName("chooser look");
        auto desktop = std::make_unique<NWindowSystemWindowless>();
        desktop_ = desktop.get();
        manager_ = NCreateWindowManager(&module_, MakeStyle(GetParam()), std::move(desktop));
        ASSERT_NE(manager_, nullptr);
    }

    void TearDown() override {
        window_.reset();
        gEventProcessor.ProcessEvents();
        if (manager_ != nullptr)
            NDestroyWindowManager();
    }

    void Pump() {
        desktop_->ProcessPendingMessages();
        gEventProcessor.ProcessEvents();
        desktop_->PaintPending();
    }

    void Add(std::initializer_list<const char*> texts, int32_t id) {
        NStringList path;
        for (const char* text : texts)
            path.Add(NString(text));
        window_->AddItem(path, id);
    }

    NModule module_;
    NWindowSystemWindowless* desktop_ = nullptr;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NStringListBoxWithTreeWindow> window_;
};

TEST_P(ChooserLook, EveryPartLiesInsideTheWindowClearOfTheOthers) {
    window_ =
        std::make_unique<NStringListBoxWithTreeWindow>("ParameterSelector", "Select parameter", "Parameters");
    window_->EditState().autoSaveState = false;
    const char* bands[] = {"Band 1", "Band 2", "Band 3"};
    int32_t id = 0;
    for (const char* band : bands) {
        for (const char* name : {"Frequency", "Gain", "Q", "Type", "Enabled"})
            Add({"Equalizer", band, name}, id++);
    }
    Add({"Analyser", "Speed"}, id++);
    Add({"Analyser", "Range"}, id++);
    Add({"MIDI controllers", "Modulation wheel"}, id++);
    Add({"Output gain"}, id++);
    Add({"Dry/wet mix"}, id++);
    window_->SetSelectedId(6);
    window_->ComputeMinimalSizes();
    window_->ShowWindow();
    Pump();

    const NRect client{0, 0, window_->GetWidth() - 1, window_->GetHeight() - 1};
    const NRect tree = InWindow(window_->GetTree());
    const NRect list = InWindow(window_->GetList());
    const NRect ok = InWindow(Child(*window_, "okbutton"));
    const NRect cancel = InWindow(Child(*window_, "cancelbutton"));
    for (const NRect& part : {tree, list, ok, cancel}) {
        EXPECT_GT(part.right, part.left);
        EXPECT_GT(part.bottom, part.top);
        EXPECT_TRUE(part.left >= client.left && part.top >= client.top && part.right <= client.right &&
                    part.bottom <= client.bottom);
    }
    EXPECT_FALSE(Overlap(tree, list));
    for (const NRect& button : {ok, cancel}) {
        EXPECT_FALSE(Overlap(button, tree));
        EXPECT_FALSE(Overlap(button, list));
    }
    EXPECT_FALSE(Overlap(ok, cancel));
    EXPECT_EQ(window_->GetList().GetItemCount(), 5) << "Band 2 of the equalizer";
    EXPECT_EQ(window_->GetList().GetCurrentIndex(), 1);

    Save(desktop_->GetWindowImage(*window_), std::string("chooser-") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(BuiltInStyles, ChooserLook, testing::ValuesIn(kLooks),
                         [](const testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
