/*
 * Supplies the painting tests with a textured style whose tables hold fixed values, functions that
 * fill element records by hand, and pixel checks. A test adds images or plain colours to the
 * style's records, paints, then compares pixels against the colours it put in. `AddSolidImage` and
 * `AddColorState` both go through `StateOf` and mark the state present, which is what lets the
 * element choose it over a fallback. `PaintOnBlack` covers the case of one control painted without
 * a window.
 */
#include "PaintingSupport.h"

#include "graphics/NPNGFile.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/styles/NRendererBitmap.h"
#include "platform/NPlatformShell.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The position of an entry is its slot in `tables.colors`, so reordering these gives the standard
// colours other values.
constexpr uint32_t kColors[] = {
    0xFF1E2329, // text
    0xFF405060, // shape
    0xFF2F6FEB, // highlight
    0xFFFFFFFF, // light
    0xFFB9C0CA, // dark
    0xFFD93F3F, // red
    0xFF2F9E5B, // green
    0xFF3567D6, // blue
};

} // namespace

NPaintingStyle::NPaintingStyle() {
    // `NTexturedStyle::Initialize` makes a renderer only when there is none, so this one is kept
    // and just receives the window manager.
    SetRenderer(std::make_unique<NRenderer_NBitmap>());
    Tables& tables = GetTables();
    for (size_t i = 0; i < std::size(kColors); ++i)
        tables.colors[i] = NColorFromValue(kColors[i]);
    // Set by name, so that the slot agrees with the `kShape` constant whatever the order of
    // `kColors`.
    tables.colors[static_cast<size_t>(NStdColor::Shape)] = kShape;
    tables.metrics[static_cast<size_t>(NStdMetric::CheckBoxIconSize)] = kCheckBoxIconSize;
    tables.metrics[static_cast<size_t>(NStdMetric::AlphaEnabled)] = 255;
    tables.metrics[static_cast<size_t>(NStdMetric::AlphaDisabled)] = 255;
    // With this factor a colour of alpha 255 asked for a disabled control, with no other state
    // bits, comes out at 127.
    tables.disabledAlpha = 0.5F;
}

NFont* NPaintingStyle::GetStdFont(NStdFont font, const NControl* control, uint8_t drawState) {
    return font_ != nullptr ? font_ : NTexturedStyle::GetStdFont(font, control, drawState);
}

NBitmap SolidBitmap(int32_t width, int32_t height, NColor color) {
    NBitmap bitmap(width, height);
    bitmap.Fill(color);
    return bitmap;
}

NTexturedStateImages& StateOf(NTexturedElement& element, NElementState state) {
    return element.states[static_cast<size_t>(state)];
}

NTexturedImage& AddSolidImage(NTexturedElement& element, NElementState state, int32_t width, int32_t height,
                              NColor color, int32_t minWidth, int32_t minHeight) {
    // Further calls for the same state append images. The returned reference outlives later calls,
    // because each image has its own allocation and only the pointers move when the list grows.
    NTexturedStateImages& images = StateOf(element, state);
    images.present = true;
    auto image = std::make_unique<NTexturedImage>();
    image->bitmap = SolidBitmap(width, height, color);
    image->geometry.minWidth = minWidth;
    image->geometry.minHeight = minHeight;
    // Must run before the push: only the first image sets the state's size. Adding 10 x 10 and
    // then 20 x 5 leaves the parameters at 10 x 10, while `NaturalSize` goes by the last image.
    if (images.images.empty()) {
        images.parameters.width = width;
        images.parameters.height = height;
    }
    images.images.push_back(std::move(image));
    return *images.images.back();
}

NTexturedStateImages& AddColorState(NTexturedElement& element, NElementState state, NColor fill,
                                    NColor outline) {
    // Images already in the state are not removed. The returned reference lets a caller go on to
    // set other parameters, such as the height of a caption band.
    NTexturedStateImages& images = StateOf(element, state);
    images.present = true;
    images.parameters.color = fill;
    images.parameters.rectangleColor = outline;
    images.parameters.gradient = 0;
    return images;
}

NBitmap BlackCanvas(int32_t width, int32_t height) {
    return SolidBitmap(width, height, kBlack);
}

NBitmap PaintOnBlack(NTexturedStyle& style, NControl& control) {
    const NSize size = control.GetEffectiveSize();
    NBitmap canvas = BlackCanvas(size.width, size.height);
    NDrawerUsingStyle<NDrawerToNBitmap> drawer(&control, style);
    // The drawer writes straight into the local canvas, so the target has to be set before the
    // style paints.
    drawer.SetTarget(&canvas);
    style.PaintControl(control, drawer);
    return canvas;
}

std::string Describe(NColor color) {
    // The text puts red first although `NColor` is initialised with blue first: `kRed`, written
    // {0, 0, 255, 255}, reads "255,0,0,255".
    return std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) +
           "," + std::to_string(color.alpha);
}

::testing::AssertionResult UntouchedOutside(const NBitmap& bitmap, const NRect& inside, NColor background) {
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            if (NRectContainsPoint(inside, {x, y}))
                continue;
            // The comparison is exact, without the tolerance of `Near`, and the first differing
            // pixel in row order ends the search.
            if (!SameColor(bitmap.PixelAt(x, y), background))
                return ::testing::AssertionFailure()
                       << "pixel " << x << ", " << y << " is " << Describe(bitmap.PixelAt(x, y));
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(NColor actual, NColor expected, int tolerance) {
    // Both differences are taken as int, so neither can wrap. With tolerance 2 and 255 expected,
    // 253 passes and 252 fails.
    const auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    if (close(actual.blue, expected.blue) && close(actual.green, expected.green) &&
        close(actual.red, expected.red) && close(actual.alpha, expected.alpha))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(actual) << " instead of " << Describe(expected);
}

void SaveForViewing(const NBitmap& bitmap, const char* name) {
    // Without the variable, or with an empty one, nothing is written, so an ordinary test run
    // leaves no images behind.
    const char* root = std::getenv(nt::platform::kDataRootVariable);
    if (root == nullptr || *root == 0)
        return;
    const std::filesystem::path folder = std::filesystem::path(root) / "painting";
    std::error_code error;
    // The overload with an error code reports a failure instead of throwing; a folder that already
    // exists is no error.
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / name).string();
    NSavePNGFile(bitmap, NString::FromNarrow(path.c_str()));
}
