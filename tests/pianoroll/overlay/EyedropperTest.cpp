// The eyedropper as a user meets it: a cover over the window that shows the colour under the
// pointer and takes it at a click, or lets it go at a right press or Escape. The screen is read
// through a seam: most tests give it a known picture, one reads a real window on the X server.
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/overlay/Eyedropper.h"
#include "pianoroll/support/RollBench.h"
#include "support/ComponentBench.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using pianoroll::EyedropperState;

namespace
{
/** A stand-in screen whose pixel (x, y) has red x, green y and blue 77 (x, y below 256). */
juce::Image gradientScreen()
{
    juce::Image screen (juce::Image::RGB, 256, 256, false);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            screen.setPixelAt (x, y, juce::Colour ((juce::uint8) x, (juce::uint8) y, (juce::uint8) 77));
    return screen;
}

struct Eyedropper : ::testing::Test
{
    test::RollBench bench { { 600, 400 } };
    std::vector<juce::Colour> picks;

    Eyedropper()
    {
        auto& st = state();
        st.sampler = pianoroll::pictureSampler (gradientScreen());
        st.onPicked = [this] (const pianoroll::RollContext&, juce::Colour c) { picks.push_back (c); };
    }
    const pianoroll::RollContext& context() { return bench.roll().context(); }
    EyedropperState& state() { return context().registries.folderStates.get<EyedropperState>(); }
    pianoroll::EyedropperOverlay* overlay() { return pianoroll::eyedropper::overlay (context()); }
    /** Where the overlay's point lies on the stand-in screen. */
    juce::Point<int> onScreen (juce::Point<int> p) { return overlay()->localPointToGlobal (p); }
};
} // namespace

TEST_F (Eyedropper, ItCoversTheWindowShowsThePixelUnderThePointerAndTakesItAtAClick)
{
    pianoroll::eyedropper::start (context(), true);
    ASSERT_NE (overlay(), nullptr);
    EXPECT_TRUE (pianoroll::eyedropper::isActive (context()));
    EXPECT_EQ (overlay()->getParentComponent(), bench.roll().getTopLevelComponent());
    EXPECT_EQ (overlay()->getBounds(), bench.roll().getTopLevelComponent()->getLocalBounds());
    EXPECT_EQ (overlay()->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor));

    test::ComponentBench cover (*overlay());
    EXPECT_EQ (cover.countPixels (cover.render(), overlay()->getLocalBounds(), [] (juce::Colour c) { return c.getAlpha() != 0; }), 0);

    const juce::Point<int> at (40, 60);
    cover.mouseMove (at);
    ASSERT_TRUE (overlay()->hasSample());
    const auto p = onScreen (at);
    const juce::Colour expected ((juce::uint8) p.x, (juce::uint8) p.y, (juce::uint8) 77);
    EXPECT_EQ (overlay()->sampledColour(), expected);
    // The label's swatch shows it, beside the pointer.
    const auto image = cover.render();
    EXPECT_EQ (test::ComponentBench::pixel (image, { at.x + 29, at.y + 29 }), expected);
    EXPECT_EQ (test::ComponentBench::pixel (image, { at.x - 5, at.y - 5 }).getAlpha(), 0);

    cover.click ({ 90, 20 });
    ASSERT_EQ (picks.size(), 1u);
    const auto q = juce::Point<int> (90, 20) + bench.roll().getTopLevelComponent()->getScreenPosition();
    EXPECT_EQ (picks[0], juce::Colour ((juce::uint8) q.x, (juce::uint8) q.y, (juce::uint8) 77));
    // Picking ends it; the cover leaves the window at once.
    EXPECT_FALSE (pianoroll::eyedropper::isActive (context()));
    EXPECT_EQ (overlay(), nullptr);
    test::runPostedMessages();
    EXPECT_TRUE (state().retired.empty());
}

TEST_F (Eyedropper, ARightPressOrEscapeCancelsAndAnUnreadablePixelPicksNothing)
{
    pianoroll::eyedropper::start (context(), true);
    {
        test::ComponentBench cover (*overlay());
        cover.rightClick ({ 30, 30 });
    }
    EXPECT_FALSE (pianoroll::eyedropper::isActive (context()));
    EXPECT_TRUE (picks.empty());

    pianoroll::eyedropper::start (context(), true);
    {
        test::ComponentBench cover (*overlay());
        EXPECT_TRUE (cover.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    }
    EXPECT_FALSE (pianoroll::eyedropper::isActive (context()));

    // Off the stand-in screen the sampler cannot answer: no label, and a release picks nothing.
    state().sampler = [] (juce::Point<int>, juce::Colour&) { return false; };
    pianoroll::eyedropper::start (context(), true);
    auto* cover = overlay();
    test::ComponentBench input (*cover);
    input.mouseMove ({ 10, 10 });
    EXPECT_FALSE (cover->hasSample());
    input.click ({ 10, 10 });
    EXPECT_TRUE (picks.empty());
    EXPECT_TRUE (pianoroll::eyedropper::isActive (context()));
    // Switching on again while on keeps the one cover.
    pianoroll::eyedropper::start (context(), true);
    EXPECT_EQ (overlay(), cover);
    pianoroll::eyedropper::start (context(), false);
}

TEST_F (Eyedropper, TheX11GrabReadsAWindowOfAKnownColour)
{
    struct Swatch : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff3a7bd5)); }
    } swatch;
    // A bare X server has no window manager: the atoms JUCE names window properties by may be
    // missing, and the errors that brings are no matter here.
    test::installHostXErrorHandler();
    swatch.setOpaque (true);
    swatch.setBounds (200, 150, 160, 120);
    swatch.addToDesktop (0);
    swatch.setVisible (true);
    if (swatch.getPeer() == nullptr)
        GTEST_SKIP() << "no X display";

    const auto centre = juce::Desktop::getInstance().getDisplays().logicalToPhysical (swatch.getScreenBounds().getCentre());
    juce::Colour seen;
    const bool read = test::runMessagesUntil ([&] {
        swatch.repaint();
        return pianoroll::sampleX11Screen (centre, seen) && seen == juce::Colour (0xff3a7bd5);
    }, 2000);
    EXPECT_TRUE (read) << seen.toDisplayString (true);
    // Off the screen nothing is read, and nothing is asked of the X server that would fail.
    EXPECT_FALSE (pianoroll::sampleX11Screen ({ -5, 10 }, seen));
    EXPECT_FALSE (pianoroll::sampleX11Screen ({ 100000, 10 }, seen));
    swatch.removeFromDesktop();
}
