/*
 * Draws the small shapes the roll's painters share, from note bodies and diamonds to dashed lines
 * and a speaker glyph. Dashing along a path takes two steps: appendDashes cuts the line into
 * pieces, and strokeDashed turns them into an outline it can fill; straight dashed lines go to
 * JUCE directly. The dashed path, the dashed vertical line and the text use the colour already set
 * in the graphics context, while the other drawing functions set their own and leave it set.
 */
#include "pianoroll/paint/PaintHelpers.h"

#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/PaintColours.h"
#include "platform/ThreadScratch.h"
#include "theory/KeySpelling.h"

namespace glimmerkey::pianoroll
{
const theory::KeySpelling& spellingOf (const RollPaintContext& c)
{
    // The result is a reference, so the fallback is a static that stays alive after the call.
    static const theory::KeySpelling plain;
    return c.spelling != nullptr ? *c.spelling : plain;
}

void drawNoteBody (juce::Graphics& g, const juce::Path& path, juce::Colour c)
{
    const auto bounds = path.getBounds();
    if (bounds.isEmpty())
        return;
    // A channel of 100 runs from 107 at the top to 76 at the bottom, and the outline drawn last
    // takes it to 64.
    g.setGradientFill (juce::ColourGradient::vertical (lighten (c, 0.952381f), bounds.getY(), darken (c, 0.7692308f),
                                                       bounds.getBottom()));
    g.fillPath (path);
    {
        // The clip keeps the rectangular highlights inside the note's shape. It has to end before
        // the outline is stroked: half of that 0.8 wide stroke lies outside the path and would be
        // cut off.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (path);
        const auto inner = bounds.reduced (1.0f).withWidth (juce::jmax (0.0f, bounds.getWidth() - 2.0f))
                               .withHeight (juce::jmax (0.0f, bounds.getHeight() - 2.0f));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 18));
        g.drawRect (inner, 1.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 41));
        // Lies over the top edge of the ring just drawn, so the two whites add up there.
        g.fillRect (inner.withHeight (1.0f));
    }
    g.setColour (darken (c, 0.64516133f));
    g.strokePath (path, juce::PathStrokeType (0.8f));
}

void drawDiamond (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour fill, float outlineAlpha,
                  float outlineWidth)
{
    // Thousands of handles can show at once: one path, cleared and refilled, serves them all.
    thread_local juce::Path p;
    p.clear();
    p.startNewSubPath (centre.x, centre.y - radius);
    p.lineTo (centre.x + radius, centre.y);
    p.lineTo (centre.x, centre.y + radius);
    p.lineTo (centre.x - radius, centre.y);
    p.closeSubPath();
    g.setColour (fill);
    g.fillPath (p);
    if (outlineAlpha > 0.0f)
    {
        g.setColour (outlineAlpha >= 1.0f ? juce::Colours::white : at (juce::Colours::white, outlineAlpha));
        // Mitred joints keep the four corners pointed.
        g.strokePath (p, juce::PathStrokeType (outlineWidth, juce::PathStrokeType::mitered));
    }
}

void drawCurveSegment (juce::Graphics& g, juce::Point<float> start, juce::Point<float> end, juce::Colour colour,
                       float width, bool dashed, float dashUnit)
{
    g.setColour (colour);
    if (! dashed)
    {
        g.drawLine ({ start, end }, width);
        return;
    }
    // A dashUnit of 2 gives dashes of 8 with gaps of 6.
    const float dashes[] = { 4.0f * dashUnit, 3.0f * dashUnit };
    g.drawDashedLine ({ start, end }, dashes, 2, width);
}

// Walks the flattened line by distance and adds only the dashes to what `into` already holds. With
// dash 4 and gap 3, a straight line of 10 gives 0 to 4 and 7 to 10: the next end, 11, lies past
// the line, so the last dash stops at the line's end point.
void appendDashes (juce::Path& into, const juce::Path& line, float dash, float gap)
{
    // `end` has to keep growing for the loop to finish, so a zero or negative length adds nothing;
    // the negated tests turn NaN away too.
    if (! (dash > 0.0f) || ! (gap > 0.0f))
        return;
    juce::PathFlatteningIterator it (line);
    bool inDash = true, started = false;
    // How far along the line the current dash or gap ends, and where the current segment ends.
    float end = dash, segmentEnd = 0.0f, segmentLength = 0.0f, dx = 0.0f, dy = 0.0f;
    for (;;)
    {
        // Pulls in segments until one reaches the end of the current dash or gap. A dash can so
        // bend round several corners, and a gap can swallow whole segments.
        while (end > segmentEnd)
        {
            if (! it.next())
            {
                if (inDash && started)
                    into.lineTo (it.x2, it.y2);
                return;
            }
            if (inDash && started)
                into.lineTo (it.x1, it.y1);
            else
                into.startNewSubPath (it.x1, it.y1);
            dx = it.x2 - it.x1;
            dy = it.y2 - it.y1;
            segmentLength = juce::juce_hypot (dx, dy);
            segmentEnd += segmentLength;
            // After a segment that closes its outline, the next one starts a new sub-path instead
            // of being joined to it.
            started = ! it.closesSubPath;
        }
        // The share of the current segment at which the dash or gap ends. With segments of 2 and 8
        // and a dash of 4: (4 - (10 - 8)) / 8 = 0.25. A segment of zero length cannot end the loop
        // above, so the divisor is above 0 here.
        const float along = (end - (segmentEnd - segmentLength)) / segmentLength;
        if (inDash)
            into.lineTo (it.x1 + dx * along, it.y1 + dy * along);
        else
            into.startNewSubPath (it.x1 + dx * along, it.y1 + dy * along);
        inDash = ! inDash;
        // inDash has just flipped, so this adds the length of the piece that now begins.
        end += inDash ? dash : gap;
    }
}

void strokeDashed (juce::Graphics& g, const juce::Path& path, float dash, float gap, float width,
                   juce::PathStrokeType::JointStyle joint, juce::PathStrokeType::EndCapStyle cap)
{
    if (! (width > 0.0f))
        return;
    // A crowd's frame strokes thousands of these: the dashes and their outline go into paths that
    // are cleared and refilled (their room kept), where JUCE's dashed stroke makes two new paths
    // for every line.
    struct DashPaths
    {
        juce::Path dashes, outline;
    };
    thread_local platform::ThreadScratch<DashPaths> room;
    auto& [dashes, outline] = room.get();
    // appendDashes adds to its target, so the dashes of the last call have to go first;
    // createStrokedPath empties the outline itself.
    dashes.clear();
    appendDashes (dashes, path, dash, gap);
    juce::PathStrokeType (width, joint, cap).createStrokedPath (outline, dashes);
    g.fillPath (outline);
}

void drawDashedVerticalLine (juce::Graphics& g, float x, float top, float bottom, float dash, float gap, float width)
{
    if (bottom <= top)
        return;
    // The pattern starts at `top`, so moving the top edge moves the dashes with it.
    const float lengths[] = { dash, gap };
    g.drawDashedLine ({ x, top, x, bottom }, lengths, 2, width);
}

void drawTextIn (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification j,
                 bool ellipsis)
{
    g.drawText (text, box, j, ellipsis);
}

float textWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat (text);
}

void drawSpeakerGlyph (juce::Graphics& g, juce::Rectangle<float> button, bool on, juce::Colour accent)
{
    // The glyph is laid out on an 18 by 18 grid scaled to the button's height and held to its
    // right edge. A button 60 wide and 36 high gives u = 2 and starts the glyph 24 from the left.
    const float u = button.getHeight() / 18.0f;
    const float bx = button.getRight() - 18.0f * u, by = button.getY();
    const auto colour = on ? accent : juce::Colour (0xff64748b);
    juce::Path body;
    body.startNewSubPath (bx + 3 * u, by + 7 * u);
    body.lineTo (bx + 6 * u, by + 7 * u);
    body.lineTo (bx + 10 * u, by + 3.5f * u);
    body.lineTo (bx + 10 * u, by + 14.5f * u);
    body.lineTo (bx + 6 * u, by + 11 * u);
    body.lineTo (bx + 3 * u, by + 11 * u);
    body.closeSubPath();
    g.setColour (colour);
    g.fillPath (body);
    juce::Path marks;
    if (on)
    {
        // JUCE measures arc angles clockwise from the top, so 0.22 pi to 0.78 pi is centred on the
        // right, where the cone opens. The final true starts each arc as its own sub-path;
        // otherwise a line would join the two.
        for (float radius : { 3.0f, 6.0f })
            marks.addCentredArc (bx + 10.5f * u, by + 9 * u, radius * u, radius * u, 0.0f, 0.22f * juce::MathConstants<float>::pi,
                                 0.78f * juce::MathConstants<float>::pi, true);
    }
    else
    {
        marks.startNewSubPath (bx + 12.5f * u, by + 6.5f * u);
        marks.lineTo (bx + 16.5f * u, by + 11.5f * u);
        marks.startNewSubPath (bx + 16.5f * u, by + 6.5f * u);
        marks.lineTo (bx + 12.5f * u, by + 11.5f * u);
    }
    g.strokePath (marks, juce::PathStrokeType (1.4f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace glimmerkey::pianoroll
