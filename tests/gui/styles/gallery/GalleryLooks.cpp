/*
 * Sets up and judges pictures of a style's controls without a real desktop. A look becomes a style
 * whose settings name a built-in style and a factor, and the fixture makes a window manager from
 * it over a windowless desktop that it keeps a borrowed pointer to. A case pumps that desktop and
 * takes an image; the remaining functions save it, cut out or paste in a control's area, count
 * differing pixels, or measure how well the ink stands out.
 */
#include "GalleryLooks.h"

#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NPNGFile.h"
#include "gui/controls/NControl.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

std::string NameOf(const GalleryLook& look) {
    return std::string(look.tag) + "-" + look.factor;
}

void PrintTo(const GalleryLook& look, std::ostream* out) {
    *out << NameOf(look);
}

std::string TestNameOf(const testing::TestParamInfo<GalleryLook>& info) {
    std::string name = NameOf(info.param);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '-' || c == '.'; }, '_');
    return name;
}

std::unique_ptr<NTexturedStyle> MakeGalleryStyle(const GalleryLook& look) {
    auto style = std::make_unique<NTexturedStyle>();
    NXMLItem settings("StyleConfiguration");
    settings.SetAttribute("Style", NString(look.styleName));
    settings.SetAttribute("ResizeX", look.factor);
    settings.SetAttribute("ResizeY", look.factor);
    style->LoadSettings(settings);
    return style;
}

GalleryDesktopTest::GalleryDesktopTest(const char* moduleName) {
    module_.SetName(moduleName);
}

void GalleryDesktopTest::SetUp() {
    auto desktop = std::make_unique<NWindowSystemWindowless>();
    // Borrowed: the window manager takes ownership below, so the pointer is valid only while the
    // manager exists.
    desktop_ = desktop.get();
    manager_ = NCreateWindowManager(&module_, MakeGalleryStyle(GetParam()), std::move(desktop));
    ASSERT_NE(manager_, nullptr);
}

void GalleryDesktopTest::TearDown() {
    DeleteWindows();
    // Events posted while the windows were deleted run here, while the manager still stands. The
    // manager is null if SetUp failed, hence the check that follows.
    gEventProcessor.ProcessEvents();
    if (manager_ != nullptr)
        NDestroyWindowManager();
}

void GalleryDesktopTest::Pump() {
    desktop_->ProcessPendingMessages();
    gEventProcessor.ProcessEvents();
    desktop_->PaintPending();
}

std::string SaveScreenshot(const NBitmap& image, const std::string& name) {
    const std::filesystem::path folder(NT_SCREENSHOT_FOLDER);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / (name + ".png")).string();
    NSavePNGFile(image, NString::FromNarrow(path.c_str()));
    return path;
}

NBitmap CutOut(const NBitmap& image, const NControl& control) {
    NBitmap part(control.GetWidth(), control.GetHeight());
    for (int32_t y = 0; y < part.Height(); ++y)
        for (int32_t x = 0; x < part.Width(); ++x) {
            const int32_t fromX = control.GetWindowX() + x;
            const int32_t fromY = control.GetWindowY() + y;
            const bool inside = fromX >= 0 && fromY >= 0 && fromX < image.Width() && fromY < image.Height();
            // Pixels outside the image become a default colour, so the part keeps the control's
            // full size even where the control sticks out.
            part.Row(y)[x] = inside ? image.Row(fromY)[fromX] : NColor{};
        }
    return part;
}

void PasteIn(NBitmap& image, const NBitmap& part, const NControl& control) {
    for (int32_t y = 0; y < part.Height(); ++y)
        for (int32_t x = 0; x < part.Width(); ++x) {
            const int32_t toX = control.GetWindowX() + x;
            const int32_t toY = control.GetWindowY() + y;
            if (toX >= 0 && toY >= 0 && toX < image.Width() && toY < image.Height())
                image.Row(toY)[toX] = part.Row(y)[x];
        }
}

int32_t CountDifferences(const NBitmap& a, const NBitmap& b) {
    // Images of different sizes count as wholly different: 10 x 10 against 10 x 12 gives 220, not
    // zero.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return a.Width() * a.Height() + b.Width() * b.Height();
    int32_t count = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x) {
            const NColor p = a.Row(y)[x];
            const NColor q = b.Row(y)[x];
            // Exact comparison of the colour channels; alpha is ignored.
            count += p.red != q.red || p.green != q.green || p.blue != q.blue ? 1 : 0;
        }
    return count;
}

namespace {

double Luminance(NColor color) {
    const auto linear = [](uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

uint32_t Key(NColor color) {
    // Red 1, green 2, blue 3 gives 0x010203. Alpha is dropped, so pixels that differ only in it
    // are counted as one colour.
    return (uint32_t{color.red} << 16) | (uint32_t{color.green} << 8) | color.blue;
}

} // namespace

double ContrastRatio(NColor a, NColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so the order of arguments does not matter. Black and white
    // give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double InkContrast(const NBitmap& image, const NRect& rectangle) {
    std::map<uint32_t, int32_t> counts;
    // The right and bottom edges are inclusive, and the rectangle is clipped to the image. With
    // nothing left, the result is 1, as for no contrast.
    for (int32_t y = std::max(0, rectangle.top); y <= std::min(image.Height() - 1, rectangle.bottom); ++y)
        for (int32_t x = std::max(0, rectangle.left); x <= std::min(image.Width() - 1, rectangle.right); ++x)
            ++counts[Key(image.Row(y)[x])];
    if (counts.empty())
        return 1.0;
    const auto surface = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto colorOf = [](uint32_t key) {
        return NColor{static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8),
                      static_cast<uint8_t>(key >> 16), 255};
    };
    double most = 1.0;
    for (const auto& [key, count] : counts)
        most = std::max(most, ContrastRatio(colorOf(key), colorOf(surface->first)));
    return most;
}
