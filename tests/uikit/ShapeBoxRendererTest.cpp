#include "ImageProbe.h"
#include "support/ForwardingRenderer.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include "uikit/SafeFontLookAndFeel.h"
#include "uikit/FrameRoom.h"
#include "uikit/ShapeBoxRenderer.h"

#include <gtest/gtest.h>

#include <cstddef>

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::test
{
namespace
{
/** A window-tall repaint of a 300 x 700 window: two dirty areas, as a peer collects them, the
    lower one narrower. */
juce::RectangleList<int> windowRepaintClip()
{
    juce::RectangleList<int> clip;
    clip.add ({ 0, 0, 300, 420 });
    clip.add ({ 0, 440, 260, 260 });
    return clip;
}

/** Small shapes of every kind a panel paints, some crossing an edge of the dirty areas or drawn
    through a transform of their own. */
void paintShapes (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff141420), 10.0f, juce::Colour (0xff0f0f18), 40.0f));
    g.fillRoundedRectangle (10.5f, 10.25f, 120.0f, 29.5f, 2.0f);
    g.setColour (juce::Colour (0xff22c55e));
    g.drawRoundedRectangle (10.5f, 10.25f, 120.0f, 29.5f, 2.0f, 0.8f);
    g.fillEllipse (200.3f, 412.6f, 8.0f, 8.0f); // half in the gap between the two areas
    // Across the top of the lower area, with the gap above it, and across its right edge.
    g.fillRoundedRectangle (90.3f, 428.4f, 100.0f, 30.0f, 5.0f);
    g.drawRoundedRectangle (230.6f, 520.2f, 50.0f, 24.0f, 4.0f, 1.2f);
    g.setColour (juce::Colour (0x7fef4444));
    g.drawLine (5.0f, 300.0f, 290.0f, 318.5f);
    g.drawLine (20.0f, 500.0f, 20.0f, 690.0f, 2.5f);
    juce::Path wedge;
    wedge.addPieSegment (0.0f, 0.0f, 40.0f, 40.0f, 0.3f, 1.9f, 0.4f);
    g.setColour (juce::Colour (0xffeab308));
    g.fillPath (wedge, juce::AffineTransform::rotation (0.4f).translated (150.0f, 600.0f));
    g.strokePath (wedge, juce::PathStrokeType (1.5f), juce::AffineTransform::translation (60.0f, 120.0f));
    // A shape as tall as the window is drawn as it is.
    g.setColour (juce::Colour (0x40ffffff));
    g.fillRoundedRectangle (250.0f, 2.0f, 30.0f, 690.0f, 4.0f);
}

juce::Image paintedThrough (std::unique_ptr<juce::LowLevelGraphicsContext> context, juce::Image image, float scale)
{
    {
        context->addTransform (juce::AffineTransform::scale (scale));
        juce::Graphics g (*context);
        paintShapes (g);
    }
    return image;
}
} // namespace

// A window paints through the renderer its look and feel gives the window's peer: its shapes come
// out exactly as JUCE's own renderer draws them, at every scale, inside and across a dirty area.
TEST (ShapeBoxRenderer, AWindowsShapesArePaintedToTheSamePixelsAsJucesRendererDraws)
{
    auto& look = uikit::SafeFontLookAndFeel::instance();
    juce::LookAndFeel_V4 plain;
    for (const float scale : { 1.0f, 1.25f, 1.5f, 0.75f, 1.75f })
    {
        SCOPED_TRACE (scale);
        const int w = juce::roundToInt (300.0f * scale), h = juce::roundToInt (700.0f * scale);
        auto clip = windowRepaintClip();
        clip.transformAll (juce::AffineTransform::scale (scale));
        auto ours = ImageProbe::blank (w, h, juce::Colour (0xff050508));
        auto juces = ImageProbe::blank (w, h, juce::Colour (0xff050508));
        ours = paintedThrough (look.createGraphicsContext (ours, {}, clip), ours, scale);
        juces = paintedThrough (plain.createGraphicsContext (juces, {}, clip), juces, scale);

        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differing += ours.getPixelAt (x, y) != juces.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
        EXPECT_GT (ImageProbe::countColour (ours, ours.getBounds(), juce::Colour (0xffeab308), 60), 100) << "the shapes were painted";
    }
}

namespace
{
/** JUCE's renderer, counting the saved states and the paths filled that reach it. */
struct SavesCounting : ForwardingRenderer
{
    using ForwardingRenderer::ForwardingRenderer;
    void saveState() override
    {
        ++*saves;
        ForwardingRenderer::saveState();
    }
    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        ++*fills;
        ForwardingRenderer::fillPath (path, t);
    }
    int* saves;
    int* fills;
};
} // namespace

// A window-tall dirty area beside the header (a panel at the side repainted): the header's small
// shapes lie outside it. Each one cut the clip down to its box all the same, copying the clip and
// its state to find nothing to fill, and near the end of memory those copies held the paint.
TEST (ShapeBoxRenderer, AShapeOutsideTheRepaintedAreaCopiesNoClip)
{
    auto image = ImageProbe::blank (300, 700, juce::Colour (0xff050508));
    int saves = 0, fills = 0;
    auto counting = std::make_unique<SavesCounting> (image);
    counting->saves = &saves;
    counting->fills = &fills;
    uikit::ShapeBoxRenderer renderer (std::move (counting));
    renderer.clipToRectangle ({ 250, 0, 50, 700 });
    {
        juce::Graphics g (renderer);
        g.setColour (juce::Colours::white);
        for (int i = 0; i < 10; ++i)
            g.fillRoundedRectangle (10.0f + 20.0f * (float) i, 10.0f, 16.0f, 28.0f, 4.0f);
        EXPECT_EQ (saves, 0) << "shapes outside the repainted area copied the clip";
        // One inside it is still cut to its own box and filled.
        g.fillRoundedRectangle (260.0f, 10.0f, 16.0f, 28.0f, 4.0f);
        EXPECT_EQ (saves, 1);
    }
    EXPECT_EQ (fills, 1);
    EXPECT_EQ (ImageProbe::countColour (image, { 0, 0, 250, 700 }, juce::Colours::white, 60), 0);
    EXPECT_GT (ImageProbe::countColour (image, { 250, 0, 50, 700 }, juce::Colours::white, 60), 100);
}

// Near the address-space limit a window's frame draws nothing at all, whatever part of the window
// paints (a dialog over the roll drew its rounded frame, JUCE's edge table for it was a null
// malloc, and the app ended): the window keeps the pixels it showed, and paints again once there
// is room.
TEST (ShapeBoxRenderer, AWindowFrameWithoutRoomLeavesThePixelsAndPaintsOnceRoomIsBack)
{
    auto& look = uikit::SafeFontLookAndFeel::instance();
    const auto background = juce::Colour (0xff050508);
    const auto paintWholeWindow = [&] (juce::Image image) {
        auto context = look.createGraphicsContext (image, {}, windowRepaintClip());
        juce::Graphics g (*context);
        g.fillAll (juce::Colour (0xff224466));
        g.beginTransparencyLayer (0.5f);
        paintShapes (g);
        g.endTransparencyLayer();
        juce::Path star;
        star.addStar ({ 150.0f, 150.0f }, 5, 20.0f, 60.0f);
        g.reduceClipRegion (star);
        g.setColour (juce::Colours::white);
        g.fillRect (100, 100, 100, 100);
        g.drawText ("Not enough memory", 0, 0, 300, 40, juce::Justification::centred);
    };

    // Next to no room.
    uikit::frameRoom::leaveOnlyForTesting (1);
    auto image = ImageProbe::blank (300, 700, background);
    paintWholeWindow (image);
    uikit::frameRoom::leaveOnlyForTesting (0);
    EXPECT_EQ (ImageProbe::countColour (image, image.getBounds(), background, 0), 300 * 700) << "a frame without room drew";

    paintWholeWindow (image);
    EXPECT_GT (ImageProbe::countColour (image, image.getBounds(), juce::Colour (0xff224466), 60), 1000) << "the frame with room drew";
    // The refused frame's ask to paint again runs its course (nothing is left queued).
    runMessagesFor (uikit::frameRoom::retryAfterMs + 200);
}

namespace
{
/** A window with a dialog over it that strokes its rounded frame, as the chop and quantize
    dialogs do: the stroke is built with JUCE's unchecked mallocs in the dialog's own paint,
    before any fill of it reaches a renderer. */
struct WindowWithDialog : juce::Component
{
    struct Dialog : juce::Component
    {
        int paints = 0;
        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.setColour (juce::Colours::orange);
            g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 5.0f, 1.0f);
        }
    };
    WindowWithDialog()
    {
        // Big enough that its frame asks more than the plain frame does.
        setBounds (0, 0, 960, 600);
        addAndMakeVisible (dialog);
        dialog.setBounds (120, 80, 720, 440);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff224466)); }
    Dialog dialog;
};

struct RefusalsCounted : uikit::frameRoom::RefusedFrameListener
{
    RefusalsCounted() { uikit::frameRoom::addRefusedFrameListener (*this); }
    ~RefusalsCounted() override { uikit::frameRoom::removeRefusedFrameListener (*this); }
    void windowFrameRefused() override { ++refusals; }
    int refusals = 0;
};
} // namespace

// Near the address-space limit none of a window's components paints (a dialog's stroke of its
// frame was a null malloc inside JUCE's stroker that ended the app): with room for the plain frame
// only, the window shows its background and says why; with next to none it keeps its pixels.
// Either way the views that say why in their own words are told, and the window paints later.
TEST (ShapeBoxRenderer, AWindowFrameWithoutRoomPaintsNoComponentAndThePlainFrameWhereItFits)
{
    auto& look = uikit::SafeFontLookAndFeel::instance();
    const auto unpainted = juce::Colour (0xff010203);
    const auto background = look.findColour (juce::ResizableWindow::backgroundColourId);
    const auto words = look.findColour (juce::Label::textColourId);
    WindowWithDialog window;
    RefusalsCounted told;
    const auto frame = uikit::frameRoom::roomForAWindowFrame (window.getLocalBounds(), window.getLocalBounds());
    ASSERT_GT (frame, uikit::frameRoom::roomForAPlainFrame);
    const struct
    {
        const char* what;
        std::size_t room;
        bool plainFrame;
    } cases[] = { { "room for all but the window's frame", frame - 1, true },
                  { "room for the plain frame only", uikit::frameRoom::roomForAPlainFrame, true }, { "next to no room", 1, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto image = ImageProbe::blank (window.getWidth(), window.getHeight(), unpainted);
        const int paintsBefore = window.dialog.paints, refusalsBefore = told.refusals;
        uikit::frameRoom::leaveOnlyForTesting (c.room);
        {
            auto context = look.createGraphicsContext (image, {}, image.getBounds());
            juce::Graphics g (*context);
            window.paintEntireComponent (g, true);
        }
        uikit::frameRoom::leaveOnlyForTesting (0);
        EXPECT_EQ (window.dialog.paints, paintsBefore) << "the dialog painted (and stroked) without room";
        EXPECT_EQ (told.refusals, refusalsBefore + 1);
        EXPECT_EQ (ImageProbe::countColour (image, image.getBounds(), juce::Colours::orange, 40), 0);
        const int area = image.getWidth() * image.getHeight();
        if (c.plainFrame)
        {
            test::writeReviewPicture (image, "window-out-of-memory-frame.png");
            EXPECT_GT (ImageProbe::countColour (image, image.getBounds(), background, 0), area * 9 / 10) << "the plain frame's background";
            EXPECT_GT (ImageProbe::countColour (image, image.getBounds(), words, 60), 100) << "the plain frame says why";
        }
        else
            EXPECT_EQ (ImageProbe::countColour (image, image.getBounds(), unpainted, 0), area) << "a frame without any room drew";
    }

    // With room, the dialog paints again.
    auto image = ImageProbe::blank (window.getWidth(), window.getHeight(), unpainted);
    {
        auto context = look.createGraphicsContext (image, {}, image.getBounds());
        juce::Graphics g (*context);
        window.paintEntireComponent (g, true);
    }
    EXPECT_GT (window.dialog.paints, 0);
    EXPECT_GT (ImageProbe::countColour (image, image.getBounds(), juce::Colours::orange, 40), 100);
    runMessagesFor (uikit::frameRoom::retryAfterMs + 200);
}

// A refused frame is not the window's last: the windows are painted again a little later by
// themselves, when the memory may be back, with no input to ask for it.
TEST (ShapeBoxRenderer, AWindowWhoseFrameWasRefusedIsPaintedAgainLater)
{
    struct CountingWindow : juce::Component
    {
        int paints = 0;
        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.fillAll (juce::Colours::darkgrey);
        }
    };
    test::installHostXErrorHandler();
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    CountingWindow window;
    window.setOpaque (true);
    window.setBounds (40, 40, 200, 120);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    ASSERT_TRUE (runMessagesUntil ([&] { return window.paints > 0; })) << "the window never painted";
    // Settled: no paint of its own (an expose after it was shown) is still on its way.
    for (int settled = -1; settled != window.paints;)
    {
        settled = window.paints;
        runMessagesFor (300);
    }

    auto& look = uikit::SafeFontLookAndFeel::instance();
    auto image = ImageProbe::blank (200, 120);
    uikit::frameRoom::leaveOnlyForTesting (1);
    for (int i = 0; i < 3; ++i)
        look.createGraphicsContext (image, {}, image.getBounds());
    uikit::frameRoom::leaveOnlyForTesting (0);
    const int paintsBefore = window.paints;
    EXPECT_TRUE (runMessagesUntil ([&] { return window.paints > paintsBefore; })) << "the window was not painted again";
}
} // namespace glimmerkey::test
