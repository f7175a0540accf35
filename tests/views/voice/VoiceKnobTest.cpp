// The knob's geometry and hover text, and how the help bubble reads its lines.
#include "views/voice/VoiceKnob.h"
#include "views/voice/VoiceLnF.h"

#include <gtest/gtest.h>

using namespace glimmerkey::views;

TEST (VoiceKnob, GeometryFollowsTheKnobsSize)
{
    struct Case
    {
        int w, h, diameter, caption;
    };
    const Case cases[] = {
        { 60, 50, 36, 14 }, // the usual knob: u = 1
        { 20, 50, 20, 30 }, // narrower than 0.72 h: as wide as the knob
        { 40, 16, 12, 4 },  // never below 12
        { 40, 12, 12, 0 },  // no caption strip; the dial overhangs
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
        const auto g = VoiceKnob::geometry (c.w, c.h);
        EXPECT_EQ (g.diameter, c.diameter);
        EXPECT_EQ (g.captionHeight, c.caption);
    }
    EXPECT_FLOAT_EQ (VoiceKnob::geometry (60, 50).unit, 1.0f);
    const float pi = juce::MathConstants<float>::pi;
    EXPECT_FLOAT_EQ (VoiceKnob::angleFor (0, 0, 10), 1.25f * pi);
    EXPECT_FLOAT_EQ (VoiceKnob::angleFor (10, 0, 10), 2.75f * pi);
    EXPECT_FLOAT_EQ (VoiceKnob::angleFor (5, 5, 5), 1.25f * pi); // an empty range points at the start
}

TEST (VoiceKnob, ShowsItsCaptionUntilHoveredAndStartsInsideItsRange)
{
    juce::Component parent;
    VoiceKnob knob ("GAIN");
    int changes = 0;
    configureSlider (parent, knob, -12, 48, 0.1, 99, " dB", "help", 1.0f);
    knob.onValueChange = [&] { ++changes; };
    EXPECT_DOUBLE_EQ (knob.getValue(), 48.0);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (knob.shownText(), "GAIN");
    EXPECT_EQ (knob.getTextFromValue (12.0), "12.0 dB");
    knob.setEnabled (false);
    EXPECT_FALSE (knob.isHovered());
}

TEST (VoiceLnF, HelpLinesAreReadByKind)
{
    using K = VoiceLnF::LineKind;
    struct Case
    {
        const char* line;
        K kind;
    };
    const Case cases[] = {
        { "TIP: aim for the green band", K::tip },
        { "ONSET - the one line you are buying", K::heading },
        { "AB - too short for a heading", K::plain },
        { "Lowest: no boost, the raw input", K::label },
        { "A plain sentence, with a colon much later: here", K::plain },
        { "Onset - lower case is no heading", K::plain },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        EXPECT_EQ (VoiceLnF::classify (c.line), c.kind);
    }
}
