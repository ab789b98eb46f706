#pragma once

#include "data/module/NModule.h"
#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NGeometry.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

/// One way the gallery is judged: a built-in style at a size factor.
struct GalleryLook {
    const char16_t* styleName;
    /// For file names: "light", "dark".
    const char* tag;
    /// The factor as "Style.cfg" writes it.
    const char* factor;
};

inline constexpr GalleryLook kGalleryLooks[] = {
    {u"Default (light)", "light", "1"},
    {u"Default (light)", "light", "1.5"},
    {u"Default", "dark", "1"},
    {u"Default", "dark", "1.5"},
};

/// "light-1.5".
std::string NameOf(const GalleryLook& look);
/// For test names and messages.
void PrintTo(const GalleryLook& look, std::ostream* out);
/// Names the cases of a suite over `kGalleryLooks`: "light_1_5", since a test name takes no '-' or '.'.
std::string TestNameOf(const testing::TestParamInfo<GalleryLook>& info);

/// A textured style that its settings point at the built-in style of `look` at its factor in both
/// directions, as a user's "Style.cfg" would; the window manager made with it reads it.
std::unique_ptr<NTexturedStyle> MakeGalleryStyle(const GalleryLook& look);

/// A case over `kGalleryLooks`: a window manager over the windowless desktop whose default style is the
/// look's, made before the case and destroyed after it once the case's windows are gone.
///
///     class MyShot : public GalleryDesktopTest {
///     protected:
///         MyShot() : GalleryDesktopTest("my shot") {}
///     };
///     TEST_P(MyShot, ...) { window_ = ...; window_->ShowWindow(); Pump(); SaveScreenshot(...); }
///     INSTANTIATE_TEST_SUITE_P(Looks, MyShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
class GalleryDesktopTest : public testing::TestWithParam<GalleryLook> {
protected:
    /// `moduleName` names the module whose window states the windows would keep.
    explicit GalleryDesktopTest(const char* moduleName);
    void SetUp() override;
    void TearDown() override;
    /// Deletes the case's windows before the window manager goes; a case that keeps more adds them.
    virtual void DeleteWindows() { window_.reset(); }
    /// Runs the desktop's queued steps and the posted events, then paints what is pending.
    void Pump();

    NModule module_;
    NWindowSystemWindowless* desktop_ = nullptr;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> window_;
};

/// Writes `image` as "NAME.png" into the build tree's screenshot folder; its path.
std::string SaveScreenshot(const NBitmap& image, const std::string& name);

/// The part of `image` under a control (its window coordinates).
NBitmap CutOut(const NBitmap& image, const NControl& control);
/// Copies `part` into `image` at the control's place.
void PasteIn(NBitmap& image, const NBitmap& part, const NControl& control);

/// The number of pixels in which two images of one size differ.
int32_t CountDifferences(const NBitmap& a, const NBitmap& b);

/// The contrast ratio of two opaque colours (1 to 21, as for the web's accessibility rules).
double ContrastRatio(NColor a, NColor b);
/// The contrast of the ink most unlike the surface in `rectangle` of `image` (the surface is the most
/// common colour there) against that surface.
double InkContrast(const NBitmap& image, const NRect& rectangle);
