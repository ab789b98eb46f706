/*
 * Builds a small envelope, opens its editor at the smallest size it allows and saves a picture of
 * the window for every gallery look. It then stores the same envelope as a preset, has a preview
 * made from it and saves that too, blended over the window's light colour. The checks only
 * establish that both pictures exist; how they look is left to whoever opens the printed paths.
 */
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "graphics/NBitmap.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

/// The envelope editor window and an envelope preset's preview, in each built-in look.
class EnvelopeEditorShot : public GalleryDesktopTest {
protected:
    EnvelopeEditorShot() : GalleryDesktopTest("envelope editor shot") {}
    void DeleteWindows() override { editor_.reset(); }

    // The editor works on this envelope in place, so it is declared first and is destroyed after
    // the editor.
    NEnvelope envelope_;
    std::unique_ptr<NEnvelopeEditor> editor_;
};

} // namespace

TEST_P(EnvelopeEditorShot, TheEditorWindowAndAPresetPreview) {
    envelope_.AddEndPoints(0.1, 0.3);
    envelope_.AddPoint(0.3, 0.9, 0.4).type = NEnvelopePointType::Free1;
    envelope_.AddPoint(0.6, 0.5, 0.0).smoothX1 = 0.5;
    envelope_.AddPoint(0.8, 0.7, -0.5);
    envelope_.SortPoints();
    editor_ = std::make_unique<NEnvelopeEditor>("envelopeeditor", NString("Custom shape"), envelope_);
    editor_->EditState().autoSaveState = false;
    editor_->EditState().moveToScreenCenter = false;
    editor_->ComputeMinimalSizes();
    const NSize size = editor_->GetMinimalSize();
    // The right and bottom edges are inclusive, hence the - 1: a width of 300 spans 40 to 339.
    editor_->SetWindowRectangle({40, 40, 40 + size.width - 1, 40 + size.height - 1});
    editor_->ShowWindow();
    Pump();
    const NBitmap& image = desktop_->GetWindowImage(*editor_);
    ASSERT_TRUE(image.HasPixels());
    std::printf("%s\n", SaveScreenshot(image, std::string("envelopeeditor-") + NameOf(GetParam())).c_str());

    // Stored and previewed through the same model, so the preset's ranges match the envelope's; a
    // preset with other ranges gets no preview.
    NXMLItem preset("preset");
    ASSERT_TRUE(NStoreEnvelopePreset(editor_->GetGraph().GetModel(), preset));
    NContentRef content;
    ASSERT_TRUE(NMakeEnvelopePresetPreview(editor_->GetGraph().GetModel(), preset, content, editor_.get()));
    const auto* preview = dynamic_cast<const NBitmap*>(content->GetExtraObject());
    ASSERT_NE(preview, nullptr);
    // Shown over the window's face, as the preset window shows it.
    NBitmap shown(preview->Width() + 8, preview->Height() + 8);
    shown.Fill(editor_->GetStyleColor(NStdColor::Light));
    for (int32_t y = 0; y < preview->Height(); ++y) {
        for (int32_t x = 0; x < preview->Width(); ++x) {
            const NColor p = preview->Pixels()[x + y * preview->Width()];
            // The copy is 8 pixels larger each way, so preview pixel (0, 0) lands on (4, 4) and an
            // even margin remains.
            NColor& q = shown.Pixels()[x + 4 + (y + 4) * shown.Width()];
            const int32_t a = p.alpha;
            // Plain alpha blending per channel: alpha 0 keeps the face and 255 replaces it. A
            // preview value of 0 with alpha 64 over 200 gives 200 * 191 / 255 = 149.
            q.blue = static_cast<uint8_t>((p.blue * a + q.blue * (255 - a)) / 255);
            q.green = static_cast<uint8_t>((p.green * a + q.green * (255 - a)) / 255);
            q.red = static_cast<uint8_t>((p.red * a + q.red * (255 - a)) / 255);
        }
    }
    std::printf("%s\n", SaveScreenshot(shown, std::string("envelopepreview-") + NameOf(GetParam())).c_str());
}

INSTANTIATE_TEST_SUITE_P(Looks, EnvelopeEditorShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
