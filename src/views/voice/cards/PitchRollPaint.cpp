/*
 * Draws a scrolling pitch history over note rows. `paint` takes the newest columns of the caller's
 * rings, lets `follow` move the view's centre one step, and derives from that centre the one
 * pitch-to-y mapping used by the rows, the range shading, the note boxes and the traces. The
 * centre belongs to the caller and is the only state carried from one paint to the next, so the
 * glide advances per repaint and not per unit of time.
 */
#include "views/voice/cards/PitchRollPaint.h"

#include "uikit/UiFonts.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace glimmerkey::views::pitchroll
{
namespace
{
bool rollColumnVoiced (const Columns& c, int idx, bool hideSilent) noexcept
{
    // Besides a pitch above 0, `hideSilent` asks for a sounding note in the same column. `follow`
    // and the trace drawing share this test, so the view does not chase a pitch that is not drawn.
    return c.input[idx] > 0.0f && ! (hideSilent && c.note[idx] < 0);
}
} // namespace

// Negative for widths below 2; `paint` turns away anything under 4 columns. A width of 300 gives
// 298.
int columnCount (float width) noexcept { return std::min ((int) width - 2, 512); }

float follow (float centre, const Columns& c, int n, float span, bool hideSilent) noexcept
{
    // `Columns::index` takes a remainder by `length`, so an empty history must leave before it is
    // called.
    if (c.length <= 0 || n <= 0)
        return centre;
    n = std::min (n, c.length);
    // Searches back from the newest column; the first voiced one decides and the older ones are
    // not looked at. After a pause the last sung pitch therefore still steers the view while it
    // remains within the n columns.
    for (int i = n - 1; i >= 0; --i)
    {
        const int idx = c.index (i, n);
        if (! rollColumnVoiced (c, idx, hideSilent))
            continue;
        const float t = c.input[idx];
        if (centre < 0.0f)
            centre = t;
        const float edge = 0.17f * span;
        // The goal is the point where the pitch sits just on the edge of the quiet zone, not the
        // pitch itself. With a span of 12 the edge is 2.04: from centre 60 and pitch 65 the goal
        // is 62.96, so this step moves 0.08 * 2.96, to about 60.24.
        if (std::abs (t - centre) > edge)
            centre += (t - (t > centre ? edge : -edge) - centre) * 0.08f;
        return centre;
    }
    return centre;
}

void paint (juce::Graphics& g, juce::Rectangle<float> r, const Columns& c, const Style& s, float& centre)
{
    juce::Graphics::ScopedSaveState keep (g);
    g.reduceClipRegion (r.toNearestInt());
    const int n = std::min (columnCount (r.getWidth()), c.length);
    if (n < 4 || s.span <= 0.0f)
        return;
    centre = follow (centre, c, n, s.span, s.hideSilent);
    // The fallback stays local and `centre` remains negative, so the first real pitch still snaps
    // the view to itself.
    const float view = centre < 0.0f ? 60.0f : centre; // before the first pitch, around middle C
    const float bottom = view - s.span * 0.5f;
    const float rowH = r.getHeight() / s.span;
    const auto yOf = [&] (float p) { return r.getY() + r.getHeight() - (p - bottom) / s.span * r.getHeight(); };

    // Rounding outward includes the rows cut by the top and bottom edges; the clip set above trims
    // them.
    for (int j = (int) std::floor (bottom); j <= (int) std::ceil (bottom + s.span); ++j)
    {
        // Apart from keeping to MIDI notes, this keeps `j % 12` from going negative, which the
        // shift by `pc` below relies on.
        if (j < 0 || j > 127)
            continue;
        const int pc = j % 12;
        const bool black = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
        const bool inScale = ((s.scaleMask >> pc) & 1) != 0;
        const bool isRoot = inScale && pc == s.root;
        // Row j covers j - 0.5 to j + 0.5, so a pitch exactly on the note runs through the middle
        // of its row.
        const juce::Rectangle<float> band (r.getX(), yOf ((float) j + 0.5f), r.getWidth(), rowH);
        if (black)
        {
            g.setColour (juce::Colour (0x30000000));
            g.fillRect (band);
        }
        g.setColour (juce::Colour (inScale ? (isRoot ? 0x1c22c55eu : 0x0effffffu) : 0x78000000u));
        g.fillRect (band);
        g.setColour (juce::Colour (pc == 0 ? 0x55475569u : 0x28334155u));
        g.fillRect (r.getX(), (float) (int) yOf ((float) j - 0.5f), r.getWidth(), 1.0f);
        // C is named from 7 pixels of row height, the other notes from 11. On a roll 240 high, a
        // span of 12 gives 20 pixels and names every row, 24 gives 10 and names the Cs, 48 gives 5
        // and names none.
        if (s.labels && rowH >= 7.0f && (pc == 0 || rowH >= 11.0f))
        {
            g.setFont (uikit::uiFontSemiBold (std::min (rowH - 1.0f, 10.0f)));
            g.setColour (juce::Colour (isRoot ? 0xff22c55eu : inScale ? 0xffb6c2d1u : 0xff3a4655u));
            g.drawText (juce::MidiMessage::getMidiNoteName (j, true, true, 5),
                        juce::Rectangle<int> ((int) r.getX() + 3, (int) band.getY(), 32, std::max ((int) rowH, 8)),
                        juce::Justification::centredLeft, true);
        }
    }

    if (s.trustedHigh >= 0.0f && s.trustedLow >= 0.0f)
    {
        // Outside the trusted range the tracker's pitches are not believed: shade it.
        const float hiY = yOf (s.trustedHigh + 0.5f), loY = yOf (s.trustedLow - 0.5f);
        g.setColour (juce::Colour (0x50250a10));
        // The limits are clamped to the roll, so a range lying wholly outside the view shades the
        // whole roll.
        if (hiY > r.getY())
            g.fillRect (r.withBottom (std::min (hiY, r.getBottom())));
        if (loY < r.getBottom())
            g.fillRect (r.withTop (std::max (loY, r.getY())));
        g.setColour (juce::Colour (0x70ef4444));
        for (float y : { hiY, loY })
            if (y >= r.getY() && y <= r.getBottom())
                g.fillRect (r.getX(), (float) (int) y, r.getWidth(), 1.0f);
    }
    if (s.rangeDirection != 0)
    {
        g.setFont (uikit::uiFontSemiBold (9.0f));
        g.setColour (juce::Colour (0xffef4444));
        if (s.rangeDirection < 0)
            g.drawText ("RANGE " + juce::String::fromUTF8 ("\xe2\x96\xbe"),
                        juce::Rectangle<float> (r.getRight() - 60.0f, r.getBottom() - 13.0f, 56.0f, 11.0f), juce::Justification::centredRight, true);
        else
            g.drawText ("RANGE " + juce::String::fromUTF8 ("\xe2\x96\xb4"),
                        juce::Rectangle<float> (r.getRight() - 60.0f, r.getY() + 2.0f, 56.0f, 11.0f), juce::Justification::centredRight, true);
    }

    if (s.plainNotes)
    {
        // One box per run of the same sounding note.
        int start = 0;
        // Runs one step past the last column so that the final run is closed too; `i < n` is
        // tested first and keeps that step from reading a column. Notes 60, 60, 62 give a box 2
        // wide at i = 2 and one 1 wide at i = 3.
        for (int i = 1; i <= n; ++i)
        {
            const int runNote = c.note[c.index (start, n)];
            if (i < n && c.note[c.index (i, n)] == runNote)
                continue;
            // A run of -1 is silence: it gets no box, but `start` still moves past it.
            if (runNote >= 0)
            {
                const juce::Rectangle<float> box (r.getX() + 2.0f + (float) start, yOf ((float) runNote + 0.5f), (float) (i - start), rowH);
                g.setColour (s.accent.withAlpha ((juce::uint8) 0x4c));
                g.fillRect (box);
                g.setColour (s.accent.withAlpha ((juce::uint8) 0xd9));
                g.drawRect (box, 1.0f);
            }
            start = i;
        }
    }

    // With plain notes the traces are fainter, so the boxes stand out.
    const auto traceColour = juce::Colour (s.plainNotes ? 0x4094a3b8u : 0x9994a3b8u);
    const auto correctedColour = s.plainNotes ? s.accent.withAlpha ((juce::uint8) 0x59) : s.accent;
    for (int i = 0; i < n; ++i)
    {
        const int idx = c.index (i, n);
        if (! rollColumnVoiced (c, idx, s.hideSilent))
            continue;
        const float x = r.getX() + 2.0f + (float) i;
        g.setColour (traceColour);
        g.fillRect (x, yOf (c.input[idx]) - 1.0f, 1.0f, 2.0f);
        // Reached only for columns with a drawn sung pitch, so a corrected value without one is
        // not shown.
        if (s.corrected && c.output[idx] > 0.0f)
        {
            g.setColour (correctedColour);
            g.fillRect (x, yOf (c.output[idx]) - 1.0f, 1.0f, 2.0f);
        }
    }
}
} // namespace glimmerkey::views::pitchroll
