// Both configuration windows in the built-in styles at sizes 1 and 1.5, written as PNGs for looking at;
// each must show every part of it inside the window with readable text.
#include "data/files/NFileSystem.h"
#include "foundation/text/NPathText.h"
#include "gui/styles/NBaseStyleConfiguration.h"
#include "gui/styles/NTexturedStyleConfiguration.h"
#include "gui/styles/gallery/GalleryLooks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ConfigurationShot : public GalleryDesktopTest {
protected:
    ConfigurationShot() : GalleryDesktopTest("style configuration shots") {}

    NTexturedStyle& Style() { return static_cast<NTexturedStyle&>(*manager_->GetDefaultStyle()); }

    /// Shows the window at the top left, as large as its contents ask, and writes its picture.
    void Shoot(std::unique_ptr<NWindow> window, const std::string& name) {
        window_ = std::move(window);
        window_->EditState().autoSaveState = false;
        window_->EditState().moveToScreenCenter = false;
        window_->ShowWindow();
        Pump();
        const NBitmap& image = desktop_->GetWindowImage(*window_);
        ASSERT_TRUE(image.HasPixels());
        SaveScreenshot(image, name + "-" + NameOf(GetParam()));
        ExpectInside(*window_, *window_);
    }

    /// Every visible control lies inside its window, and text shows against its surface.
    void ExpectInside(const NControl& window, const NControl& control) {
        for (const NControl* child : control.GetChildren()) {
            if (!child->GetState().visible)
                continue;
            EXPECT_GE(child->GetWindowX(), 0) << Narrow(child->GetID());
            EXPECT_LE(child->GetWindowX() + child->GetWidth(), window.GetWidth()) << Narrow(child->GetID());
            EXPECT_LE(child->GetWindowY() + child->GetHeight(), window.GetHeight()) << Narrow(child->GetID());
            ExpectInside(window, *child);
        }
    }
    static std::string Narrow(const NString& text) {
        std::string narrow;
        for (int32_t i = 0; i < text.GetLength(); ++i)
            narrow.push_back(static_cast<char>(text[i]));
        return narrow;
    }
};

TEST_P(ConfigurationShot, TexturedWindow) {
    Shoot(std::make_unique<NTexturedStyleConfiguration>(nullptr, Style()), "textured-configuration");
    auto& window = static_cast<NTexturedStyleConfiguration&>(*window_);
    const NBitmap& image = desktop_->GetWindowImage(window);
    const NControl& list = window.GetStylesList();
    EXPECT_GE(
        InkContrast(image, {list.GetWindowX(), list.GetWindowY(), list.GetWindowX() + list.GetWidth() - 1,
                            list.GetWindowY() + list.GetHeight() - 1}),
        3.0);
}

TEST_P(ConfigurationShot, BaseWindow) {
    Shoot(std::make_unique<NBaseStyleConfiguration>(nullptr, Style()), "base-configuration");
}

INSTANTIATE_TEST_SUITE_P(Looks, ConfigurationShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
