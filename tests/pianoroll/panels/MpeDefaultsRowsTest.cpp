// The MPE defaults modal's row painters: what a slider row, a separator and a caption draw, where
// they leave the shared cursor, and the row-height rule.
#include "pianoroll/panels/MpeDefaultsRows.h"

#include <gtest/gtest.h>

namespace pr = glimmerkey::pianoroll;

namespace
{
const juce::Colour accent (0xff00ff00);

/** A black canvas, the style at scale 1 with fonts of a chosen height, and the cursor. */
struct Canvas
{
    juce::Image image { juce::Image::ARGB, 300, 200, true };
    juce::Graphics g { image };
    pr::DefaultsRowStyle style;
    pr::DefaultsRowCursor cursor { 20.0f, 10.0f, 200.0f };

    explicit Canvas (float fontHeight = 12.0f, bool inactive = false)
    {
        g.fillAll (juce::Colours::black);
        style.labelFont = style.valueFont = style.captionFont = juce::Font (fontHeight);
        style.accent = accent;
        style.inactive = inactive;
    }
    juce::Colour at (float x, float y) const { return image.getPixelAt ((int) x, (int) y); }
    /** The track's top for a row that started at `top`. */
    float trackTop (float top) const { return top + style.labelHeight() + 6.0f; }
};

bool greenish (juce::Colour c)
{
    return c.getGreen() > 120 && c.getRed() < 60 && c.getBlue() < 60;
}
} // namespace

TEST (MpeDefaultsRows, ThePercentageIsTheRoundedValueUnclamped)
{
    const std::pair<double, const char*> cases[] = {
        { 0.0, "0%" }, { 0.125, "13%" }, { 0.994, "99%" }, { 1.2, "120%" }, { 0.5, "50%" }, { -0.004, "0%" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (pr::defaultsPercentText (value), juce::String (text)) << value;
}

TEST (MpeDefaultsRows, LinesNeverGetLowerThanTheirScaledMinimumAndGrowWithTheFont)
{
    Canvas small (12.0f), tall (20.0f);
    EXPECT_FLOAT_EQ (small.style.labelHeight(), 16.0f);
    EXPECT_FLOAT_EQ (small.style.rowHeight() + small.style.rowGap(), 44.0f);
    EXPECT_FLOAT_EQ (tall.style.labelHeight(), 20.0f);
    EXPECT_FLOAT_EQ (tall.style.rowHeight() + tall.style.rowGap(), 48.0f);
    EXPECT_FLOAT_EQ (pr::defaultsRowHeight (juce::Font (10.0f), 13.0f, 2.0f), 26.0f);
    EXPECT_FLOAT_EQ (pr::defaultsRowHeight (juce::Font (30.0f), 13.0f, 2.0f), 30.0f);
}

TEST (MpeDefaultsRows, PaintersStackFromTheCursor)
{
    Canvas c;
    juce::Rectangle<float> hit;
    const float top = c.cursor.y;
    for (int i = 0; i < 3; ++i)
        pr::paintDefaultsSliderRow (c.g, c.cursor, c.style, "Pressure (Z) - AT", 0.5, hit);
    EXPECT_FLOAT_EQ (c.cursor.y, top + 3.0f * 44.0f);
    // The last row's press area: 6 above and below its track.
    const float lastTrack = c.trackTop (top + 2.0f * 44.0f);
    EXPECT_EQ (hit, juce::Rectangle<float> (20.0f, lastTrack - 6.0f, 200.0f, 16.0f));

    const float beforeSeparator = c.cursor.y;
    EXPECT_FLOAT_EQ (pr::paintDefaultsSeparator (c.g, c.cursor, c.style), beforeSeparator + 1.0f);
    EXPECT_NE (c.at (100.0f, beforeSeparator), juce::Colours::black) << "the strip is drawn";
    EXPECT_FLOAT_EQ (pr::paintDefaultsCaption (c.g, c.cursor, c.style, "MODE"), beforeSeparator + 1.0f + 13.0f);
}

TEST (MpeDefaultsRows, FillAndThumbStayOnTheTrackAndDimWhenInactive)
{
    struct Case
    {
        double value;
        bool inactive;
    };
    for (const auto& k : { Case { 0.0, false }, Case { 1.2, false }, Case { 0.5, true }, Case { 0.5, false } })
    {
        SCOPED_TRACE (juce::String (k.value) + (k.inactive ? " inactive" : " active"));
        Canvas c (12.0f, k.inactive);
        juce::Rectangle<float> hit;
        const float top = c.cursor.y;
        pr::paintDefaultsSliderRow (c.g, c.cursor, c.style, "Slide (Y) - CC74", k.value, hit);
        const float o = c.trackTop (top), mid = o + 2.0f, x = c.cursor.x, w = c.cursor.w;
        const float cx = x + (float) juce::jlimit (0.0, 1.0, k.value) * w;
        // The thumb sits on the clamped value; white when active, grey-blue when dimmed.
        const auto thumb = c.at (cx, mid);
        if (k.inactive)
            EXPECT_EQ (thumb, juce::Colour (0xff94a3b8));
        else
            EXPECT_EQ (thumb, juce::Colours::white);
        // Nothing of the row lies right of the track's end (the glow ends 6.5 past the thumb).
        EXPECT_EQ (c.at (x + w + 8.0f, mid), juce::Colours::black);
        if (k.value == 1.2)
            EXPECT_TRUE (greenish (c.at (x + w - 20.0f, mid))) << "the fill runs to the end";
        if (k.value == 0.0)
            EXPECT_FALSE (greenish (c.at (x + 20.0f, mid))) << "no fill beyond the thumb at 0";
        // The fill is the accent over the track's faint white: strong when active, dimmed when not.
        if (k.value > 0.0)
        {
            const int alpha = k.inactive ? 0x59 : 0xd9;
            EXPECT_NEAR (c.at (x + 20.0f, mid).getGreen(), 0x1e + (0xff - 0x1e) * alpha / 0xff, 3);
        }
    }
}
