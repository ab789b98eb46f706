/*
 * Checks when an audio image graph draws its cached bitmap anew and what that bitmap then holds. A
 * test opens a window with one editor, attaches the fixture's graph, lets Pump work off what is
 * pending or calls Render itself, and then reads the cached image. To tell a blit from a render, a
 * pixel of a known colour is planted in the cache: it survives the first and is lost in the
 * second. Open has to run before the editor is used, as the editor pointer is null until then.
 */
#include "audiofiles/NAudioSample.h"
#include "graphics/NBitmap.h"
#include "gui/graphs/NAudioImageGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// A sine of `length` samples in every channel, channel c at amplitude 0.9 / (c + 1).
NAudioSample Sine(int32_t channels, int32_t length) {
    NAudioSample sample;
    sample.Allocate(channels, length);
    for (int32_t c = 0; c < channels; ++c) {
        float* data = sample.GetChannelData(c);
        // At 0.01 radians a sample, one period takes about 628 samples. Sample 0 is exactly 0 in
        // every channel, which the colour test relies on.
        for (int32_t i = 0; i < length; ++i)
            data[i] = static_cast<float>(0.9 / (c + 1) * std::sin(i * 0.01));
    }
    return sample;
}

// Returns a copy, so that it keeps its values when the bitmap is rendered again. A bitmap without
// pixels gives an empty vector.
std::vector<NColor> PixelsOf(const NBitmap& bitmap) {
    return bitmap.HasPixels()
               ? std::vector<NColor>(bitmap.Pixels(), bitmap.Pixels() + bitmap.Width() * bitmap.Height())
               : std::vector<NColor>();
}

/// A window filled by a graph editor that shows one audio image graph.
class AudioImageGraphTest : public NGuiFixture {
protected:
    /// The editor goes before the graph it shows.
    ~AudioImageGraphTest() override {
        // This body runs before the member graph_ is destroyed, which gives the order needed. The
        // pointer is still null if Open was not called.
        if (window_ != nullptr)
            DeleteWindow(*window_);
    }

    void Open(NSize size = {300, 200}) {
        window_ = &MakeWindow(size);
        editor_ = &window_->AddChild<NGraphEditor>("graph");
        window_->SetLinkedControl(editor_);
        Show(*window_);
    }
    // The plot rectangle includes its right and bottom edges, hence the + 1: left 10 and right 19
    // make 10 pixels.
    NSize PlotSize() const {
        const NRect& plot = editor_->GetPlotRectangle();
        return {plot.right - plot.left + 1, plot.bottom - plot.top + 1};
    }
    /// Marks the cached picture, so that a render shows as the mark's loss.
    void Mark() { graph_.GetImageBitmap().PixelAt(3, 3) = kMark; }
    // The size checks come first, so that pixel (3, 3) is read only from an image that has it; a
    // smaller one counts as unmarked.
    bool Marked() {
        const NBitmap& image = graph_.GetImageBitmap();
        return image.Width() > 3 && image.Height() > 3 && image.PixelAt(3, 3) == kMark;
    }

    // The check holds as long as no render paints exactly this colour at (3, 3).
    static constexpr NColor kMark{1, 2, 3, 4};
    NWindow* window_ = nullptr;
    NGraphEditor* editor_ = nullptr;
    NAudioImageGraph graph_;
};

} // namespace

TEST_F(AudioImageGraphTest, RendersOnAttachAndAgainOnlyWhenThePlotOrTheViewChanges) {
    const NAudioSample sample = Sine(1, 5000);
    Open();
    graph_.SetSample(&sample);
    EXPECT_FALSE(graph_.GetImageBitmap().HasPixels()) << "released until rendered";
    // No Pump stands between this call and the checks below, so AddGraph itself has to make the
    // picture.
    editor_->AddGraph(graph_);
    ASSERT_TRUE(graph_.GetImageBitmap().HasPixels());
    EXPECT_EQ(graph_.GetImageBitmap().Width(), PlotSize().width);
    EXPECT_EQ(graph_.GetImageBitmap().Height(), PlotSize().height);

    // Paints blit the cache.
    Pump();
    // The Pump above finishes what opening the window left pending; a render still due would wipe
    // the mark.
    Mark();
    Pump();
    EXPECT_TRUE(Marked());
    // Asks for a paint while plot and view stay as they are, the case in which the cache must be
    // reused.
    editor_->InvalidateInWindow();
    Pump();
    EXPECT_TRUE(Marked());

    // A view change renders.
    editor_->SetZoomRatio(0.5);
    Pump();
    EXPECT_FALSE(Marked());

    // So does a resize, at the new plot size.
    Mark();
    // The zoom's render wiped the first mark. Without the new one the next check would pass even
    // if the resize rendered nothing.
    window_->SetSize(360, 240);
    Pump();
    EXPECT_FALSE(Marked());
    EXPECT_EQ(graph_.GetImageBitmap().Width(), PlotSize().width);
    EXPECT_EQ(graph_.GetImageBitmap().Height(), PlotSize().height);
}

TEST_F(AudioImageGraphTest, APaintThatFindsTheCacheOfAnotherSizeRendersFirstAndBlitsIt) {
    const NAudioSample sample = Sine(2, 3000);
    Open();
    editor_->AddGraph(graph_);
    editor_->Repaint();
    Pump();
    // The baseline has the graph attached but no sample, so the differences counted below come
    // from the trace and not from the editor's own drawing.
    const std::vector<NColor> without = PixelsOf(Desktop().GetWindowImage(*window_));

    graph_.SetSample(&sample);
    EXPECT_FALSE(graph_.GetImageBitmap().HasPixels());
    // The graph is attached already, so no AddGraph renders it here: the paint has to notice the
    // empty cache and fill it.
    editor_->Repaint();
    Pump();
    EXPECT_EQ(graph_.GetImageBitmap().Width(), PlotSize().width);
    const std::vector<NColor> with = PixelsOf(Desktop().GetWindowImage(*window_));
    ASSERT_EQ(with.size(), without.size());
    size_t changed = 0;
    for (size_t i = 0; i < with.size(); ++i)
        changed += with[i] != without[i] ? 1 : 0;
    // The bound asks for more than one changed pixel per plot column on average, so a flat line
    // one pixel high would not pass.
    EXPECT_GT(changed, static_cast<size_t>(PlotSize().width)) << "the trace reaches the window";
}

TEST_F(AudioImageGraphTest, ALentBitmapTakesThePictureUntilNullReturnsToTheOwnOne) {
    const NAudioSample sample = Sine(1, 800);
    Open();
    NBitmap lent;
    graph_.SetSample(&sample, &lent);
    editor_->AddGraph(graph_);
    EXPECT_EQ(&graph_.GetImageBitmap(), &lent);
    EXPECT_EQ(lent.Width(), PlotSize().width);

    graph_.SetSample(&sample);
    EXPECT_NE(&graph_.GetImageBitmap(), &lent);
    EXPECT_FALSE(graph_.GetImageBitmap().HasPixels());
    // SetSample left the own bitmap without pixels, so a render is needed before it holds a
    // picture.
    graph_.Render(*editor_);
    EXPECT_TRUE(graph_.GetImageBitmap().HasPixels());
    EXPECT_EQ(lent.Width(), PlotSize().width) << "a lent bitmap is the owner's once returned";
}

TEST_F(AudioImageGraphTest, ColoursComeFromTheStyleAndModesOutsideTheTableDrawAsTheWaveMode) {
    const NAudioSample stereo = Sine(2, 100);
    Open({300, 200});
    graph_.SetSample(&stereo);
    editor_->AddGraph(graph_);
    // Line mode (100 samples, wider plot): the first column holds channel 1 (red, drawn last) at the
    // level of its first sample, 0, on the middle row; channel 0 lies there too but is overdrawn.
    const NBitmap& image = graph_.GetImageBitmap();
    const int32_t zeroRow = image.Height() / 2;
    const NColor red = editor_->GetStyleColor(NStdColor::Red);
    // The pixel has the style colour's three components but an alpha of 240.
    EXPECT_EQ(image.PixelAt(0, zeroRow), (NColor{red.blue, red.green, red.red, 240}));

    // A copy is needed, as image refers to the cache that the renders below overwrite.
    const std::vector<NColor> wave = PixelsOf(image);
    for (int32_t mode : {5, -1}) {
        graph_.SetAmplitudeMode(mode);
        graph_.Render(*editor_);
        EXPECT_EQ(PixelsOf(graph_.GetImageBitmap()), wave) << mode;
    }
    // A valid mode must change the picture; otherwise the equalities above would also hold if the
    // mode were ignored.
    graph_.SetAmplitudeMode(1);
    graph_.Render(*editor_);
    EXPECT_NE(PixelsOf(graph_.GetImageBitmap()), wave);
}

TEST_F(AudioImageGraphTest, EmptyAndOneSampleSamplesAndAHugeZoomPaintSafely) {
    NAudioSample empty;
    NAudioSample one;
    one.Allocate(1, 1);
    one.GetChannelData(0)[0] = 0.5f;
    const NAudioSample long_ = Sine(2, 200000);
    Open();
    editor_->AddGraph(graph_);
    const NAudioSample* samples[] = {&empty, &one, &long_};
    for (const NAudioSample* sample : samples) {
        for (bool vertical : {false, true}) {
            graph_.SetSample(sample);
            graph_.SetVertical(vertical);
            for (int32_t mode = 0; mode <= 4; ++mode) {
                graph_.SetAmplitudeMode(mode);
                // Each pass starts from the full view, or the twelve steps would add up over the
                // modes.
                editor_->SetZoomRatio(1.0);
                Pump();
                for (int i = 0; i < 12; ++i)
                    editor_->ZoomInAt({editor_->GetPlotRectangle().right, editor_->GetPlotRectangle().top});
                Pump();
                EXPECT_EQ(graph_.GetImageBitmap().Width(), PlotSize().width);
            }
        }
    }
    // Zoomed to the zoomers' least size: the view spans 1e-8 of each axis.
    for (int i = 0; i < 200; ++i)
        editor_->ZoomInAt({editor_->GetPlotRectangle().left + 7, editor_->GetPlotRectangle().top + 3});
    // The loops leave the long sample, vertical drawing and mode 4 set, so the deepest zoom is
    // tried with these.
    Pump();
    EXPECT_EQ(graph_.GetImageBitmap().Width(), PlotSize().width);
}

TEST_F(AudioImageGraphTest, NoSampleOrNoPlotReleasesTheImage) {
    const NAudioSample sample = Sine(1, 400);
    Open();
    graph_.SetSample(&sample);
    editor_->AddGraph(graph_);
    ASSERT_TRUE(graph_.GetImageBitmap().HasPixels());
    graph_.SetSample(nullptr);
    // With no sample to draw, the render must not make a new picture.
    graph_.Render(*editor_);
    EXPECT_FALSE(graph_.GetImageBitmap().HasPixels());
    // An editor that was never placed has an empty plot.
    NGraphEditor& unplaced = window_->AddChild<NGraphEditor>("unplaced");
    graph_.SetSample(&sample);
    // Render takes the plot from the editor passed in, not from the one the graph is attached to.
    // The sample is valid again, so the empty plot alone must prevent an image.
    graph_.Render(unplaced);
    EXPECT_FALSE(graph_.GetImageBitmap().HasPixels());
}
