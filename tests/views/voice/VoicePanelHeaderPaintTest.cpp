// What the header's switch and pills and OUT's capture cells look like to a user: the chosen
// source segment and a pill that is on are lit, a stream that does nothing is a dim card, and the
// MONITOR pill turns the live preview on together with its playback half.
#include "VoicePanelFixture.h"

#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "views/voice/VoicePanelPainter.h"

using namespace glimmerkey;
using views::VoicePanelPainter;
using views::VoiceSettingsComponent;

namespace
{
struct VoiceHeaderPaint : test::VoicePanelFixture
{
};

/** How far a pixel leans toward `colour` over the near-black panel (0 none). */
int tint (juce::Colour pixel, juce::Colour colour)
{
    return (colour.getRed() * pixel.getRed() + colour.getGreen() * pixel.getGreen() + colour.getBlue() * pixel.getBlue()) / 255;
}
} // namespace

TEST (VoiceSegmentBounds, EqualSegmentsAndTheLastTakesTheRemainder)
{
    const juce::Rectangle<int> r (10, 0, 85, 20);
    EXPECT_EQ (VoicePanelPainter::segmentBounds (r, 0, 2), juce::Rectangle<int> (10, 0, 42, 20));
    EXPECT_EQ (VoicePanelPainter::segmentBounds (r, 1, 2), juce::Rectangle<int> (52, 0, 43, 20));
    EXPECT_EQ (VoicePanelPainter::segmentBounds (r, 2, 3), juce::Rectangle<int> (66, 0, 29, 20));
    EXPECT_EQ (VoicePanelPainter::segmentBounds (r, 0, 0), r); // no items count as one
}

TEST_F (VoiceHeaderPaint, TheChosenSourceAndThePillsThatAreOnAreLit)
{
    auto& p = open();
    test::ComponentBench bench (p);
    const auto accent = prefs::ThemeStore::instance().accent();
    const auto& l = p.lastLayout();
    const auto lit = [&] (const juce::Image& image, juce::Rectangle<int> r, juce::Colour c) {
        // A point inside the segment's tint, clear of its text.
        return tint (test::ComponentBench::pixel (image, { r.getX() + 4, r.getCentreY() }), c);
    };
    auto image = bench.render();
    EXPECT_GT (lit (image, l.micPill, accent), lit (image, l.filePill, accent) + 10) << "MIC is chosen";
    const juce::Point<int> monitorLight (l.monitorPill.getX() + 13, l.monitorPill.getCentreY());
    const juce::Point<int> recordLight (l.recordPill.getX() + 13, l.recordPill.getCentreY());
    EXPECT_EQ (test::ComponentBench::pixel (image, monitorLight), juce::Colour (0xff3a3a48));
    EXPECT_EQ (test::ComponentBench::pixel (image, recordLight), juce::Colour (0xff3a3a48));

    state.previewPlayback = false;
    bench.click (l.monitorPill.getCentre());
    EXPECT_TRUE (state.voiceInputEnabled);
    EXPECT_TRUE (state.previewPlayback) << "the preview keeps sounding in playback";
    EXPECT_FALSE (engine.settings.notesMuted.load()) << "notes sound live at once";
    bench.click (l.recordPill.getCentre());
    bench.click (l.filePill.getCentre());
    image = bench.render();
    const auto& after = p.lastLayout();
    EXPECT_EQ (test::ComponentBench::pixel (image, monitorLight), accent);
    EXPECT_EQ (test::ComponentBench::pixel (image, recordLight), juce::Colour (0xffef4444));
    EXPECT_GT (lit (image, after.filePill, accent), lit (image, after.micPill, accent) + 10) << "FILE is chosen";

    bench.click (l.monitorPill.getCentre());
    EXPECT_FALSE (state.voiceInputEnabled);
    EXPECT_FALSE (state.previewPlayback);
    EXPECT_TRUE (engine.settings.notesMuted.load());
}

TEST_F (VoiceHeaderPaint, ACaptureCellIsDimWhenOffAndOnTheAccentOtherwise)
{
    state.recNotes = state.monNotes = false;
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabOut);
    const auto accent = prefs::ThemeStore::instance().accent();
    auto& off = p.out.captureCells[0];
    auto& both = p.out.captureCells[1];
    ASSERT_GE (off.getHeight(), 28) << "room for the name over the state word";
    EXPECT_EQ (off.stateWord, "Off");
    EXPECT_EQ (both.stateWord, "Both");
    test::ComponentBench bench (p);
    const auto image = bench.render();
    // A point on the card's fill, left of the words and below the name.
    const auto fillOf = [&] (const juce::Component& c) {
        return test::ComponentBench::pixel (image, { c.getX() + 3, c.getBottom() - 4 });
    };
    EXPECT_GT (tint (fillOf (both), accent), tint (fillOf (off), accent) + 8);
    // The state word is bright on an active stream, dim on an idle one.
    const auto wordArea = [] (const juce::Component& c) { return c.getBounds().reduced (6, 2).withTrimmedTop (10); };
    const auto bright = [&] (const juce::Component& c) {
        return test::ComponentBench::countPixels (image, wordArea (c), [] (juce::Colour px) { return px.getBrightness() > 0.85f; });
    };
    EXPECT_GT (bright (both), 5);
    EXPECT_EQ (bright (off), 0);
    off.onClick();
    EXPECT_EQ (off.stateWord, "Monitor");
    EXPECT_GT (tint (test::ComponentBench::pixel (bench.render(), { off.getX() + 3, off.getBottom() - 4 }), accent),
               tint (fillOf (off), accent) + 8);
}
