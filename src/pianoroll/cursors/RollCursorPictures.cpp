/*
 * Each public function builds a fresh picture from hard-coded shapes: it opens a canvas, lays down
 * dark outlines and then lighter shapes over them, and hands the image and its hot spot to one
 * closing helper. Two painting helpers give the shapes their dark rim, so the cursors stay
 * readable on light and dark backgrounds. The coloured brush differs: it takes the finished round
 * brush and floods its hollow pixel by pixel. No drawing state outlives a call, so keeping a
 * picture for reuse is left to the caller.
 */
#include "pianoroll/cursors/RollCursorPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::pianoroll::cursorpictures
{
namespace
{
const juce::Colour outline (0xff04140a);
const juce::Colour light (0xffe2e8f0);
const juce::Colour eraseOrange (0xffff7a1a);
const juce::Colour eraseOutline (0xff0b0e14);

/** A transparent picture of `grid` units at twice that in pixels, and a graphics context on it
    scaled so that drawing is in grid units. */
struct Canvas
{
    // The image must stay declared before the graphics context, because members are built in
    // declaration order and the context draws into this image.
    juce::Image image;
    juce::Graphics g;

    explicit Canvas (int grid) : image (juce::Image::ARGB, grid * 2, grid * 2, true), g (image)
    {
        g.addTransform (juce::AffineTransform::scale (2.0f));
    }
};

// Joins the points in the order given and closes the shape back to the first, so callers don't
// repeat the starting point. The flag makes the first point open the sub-path instead of drawing a
// line to it.
juce::Path polygon (std::initializer_list<juce::Point<float>> points)
{
    juce::Path p;
    bool first = true;
    for (auto q : points)
    {
        if (first)
            p.startNewSubPath (q);
        else
            p.lineTo (q);
        first = false;
    }
    p.closeSubPath();
    return p;
}

// Strokes the same path twice, the wide dark line first. The rim seen on each side is half the
// difference of the widths: 3.6 and 1.8 leave 0.9 units, or 1.8 pixels. `outer` therefore has to
// exceed `inner`, or the dark line disappears under the light one.
void strokeTwice (juce::Graphics& g, const juce::Path& p, float outer, juce::Colour under, float inner, juce::Colour over)
{
    g.setColour (under);
    g.strokePath (p, juce::PathStrokeType (outer, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (over);
    g.strokePath (p, juce::PathStrokeType (inner, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The stroke is centred on the path's edge and the fill then covers its inner half, so only half
// of `width` shows: 2.0 gives a rim of 1 unit. Filling first would let the rim eat into the shape.
// Mitred joints keep the corners sharp.
void fillOutlined (juce::Graphics& g, const juce::Path& p, juce::Colour fill, float width, juce::Colour edge)
{
    g.setColour (edge);
    g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    g.setColour (fill);
    g.fillPath (p);
}

/** The plain arrow pointer at the top left that several cursors share. */
juce::Path arrowPointer (float scale)
{
    return polygon ({ { 3.0f * scale, 1.0f * scale }, { 3.0f * scale, 14.0f * scale }, { 6.2f * scale, 11.0f * scale },
                      { 8.6f * scale, 16.0f * scale }, { 10.4f * scale, 15.2f * scale }, { 8.1f * scale, 10.3f * scale },
                      { 12.4f * scale, 10.3f * scale } });
}

// The hot spot is given in grid units and needs no conversion: the picture has two pixels per unit
// and is shown at scale 2, so one unit is one logical pixel. The returned image shares the
// canvas's pixel data and keeps it alive after the canvas is gone.
CursorPicture done (Canvas& c, int hx, int hy) { return { c.image, { hx, hy } }; }
} // namespace

CursorPicture pencil (juce::Colour noteColour)
{
    Canvas c (24);
    const auto body = polygon ({ { 3.41f, 14.51f }, { 16.0f, 1.9f }, { 22.1f, 8.0f }, { 9.49f, 20.59f } });
    // The tip shares the edge from (3.41, 14.51) to (9.49, 20.59) with the body, so moving one of
    // these points means changing both shapes. The hot spot (2, 22) sits by the tip's point at
    // (2.4, 21.6).
    const auto tip = polygon ({ { 2.4f, 21.6f }, { 3.41f, 14.51f }, { 9.49f, 20.59f } });
    fillOutlined (c.g, body, juce::Colour (0xffe2e8f0), 2.2f, outline);
    fillOutlined (c.g, tip, noteColour, 2.2f, outline);
    c.g.setColour (outline);
    c.g.drawLine (13.2f, 4.7f, 19.3f, 10.8f, 1.2f); // where the wood meets the end
    return done (c, 2, 22);
}

CursorPicture point()
{
    Canvas c (24);
    juce::Path lines;
    lines.startNewSubPath (4.0f, 4.0f);
    lines.lineTo (20.0f, 11.0f);
    lines.startNewSubPath (4.0f, 4.0f);
    lines.lineTo (11.0f, 20.0f);
    strokeTwice (c.g, lines, 3.6f, outline, 1.8f, light);
    juce::Path dot;
    // The dot is centred on (4, 4), where both lines start and where the hot spot lies. It is
    // painted after the lines to cover their joint.
    dot.addEllipse (1.0f, 1.0f, 6.0f, 6.0f);
    fillOutlined (c.g, dot, light, 2.0f, outline);
    return done (c, 4, 4);
}

CursorPicture select()
{
    Canvas c (24);
    juce::Path frame;
    // Dashes of 2 units with gaps of 2 start at x = 9, 13, 17 and 21 on the top and bottom edges.
    // The side dashes below start at y = 12, 16 and 20, leaving the upper corners to the
    // horizontal ones.
    for (float x = 9.0f; x < 22.0f; x += 4.0f)
    {
        frame.startNewSubPath (x, 10.0f);
        frame.lineTo (x + 2.0f, 10.0f);
        frame.startNewSubPath (x, 22.0f);
        frame.lineTo (x + 2.0f, 22.0f);
    }
    for (float y = 12.0f; y < 22.0f; y += 4.0f)
    {
        frame.startNewSubPath (9.0f, y);
        frame.lineTo (9.0f, y + 2.0f);
        frame.startNewSubPath (22.0f, y);
        frame.lineTo (22.0f, y + 2.0f);
    }
    strokeTwice (c.g, frame, 3.2f, outline, 1.6f, light);
    fillOutlined (c.g, arrowPointer (1.0f).createPathWithRoundedCorners (0.3f), light, 2.0f, outline);
    return done (c, 3, 0);
}

CursorPicture cut()
{
    Canvas c (24);
    // The Cut symbol on the grid: the triangle and the notched block, 37 x 30 units scaled in.
    const float k = 20.0f / 37.0f;
    // Maps symbol units to the grid: (0, 0) lands on (2, 4), which is also the hot spot, and (37,
    // 30) on (22, 20.2).
    const auto at = [k] (float x, float y) { return juce::Point<float> (2.0f + x * k, 4.0f + y * k); };
    juce::Path symbol = polygon ({ at (0, 0), at (17, 0), at (17, 17) });
    symbol.addPath (polygon ({ at (19, 0), at (37, 0), at (37, 30), at (19, 30), at (19, 20), at (27, 20), at (27, 12), at (19, 12) }));
    fillOutlined (c.g, symbol, light, 2.0f, outline);
    return done (c, 2, 4);
}

CursorPicture listArrow()
{
    Canvas c (24);
    for (int i = 0; i < 3; ++i)
    {
        juce::Path bar;
        bar.addRoundedRectangle (10.0f, 9.0f + 4.5f * (float) i, 12.0f, 2.6f, 1.0f);
        fillOutlined (c.g, bar, light, 1.6f, outline);
    }
    fillOutlined (c.g, arrowPointer (1.0f), light, 2.0f, outline);
    return done (c, 3, 0);
}

namespace
{
/** The round brush: the head's ring (its inside left clear for the colour) and the handle. */
void drawRoundBrush (juce::Graphics& g)
{
    // The handle goes first so that the ring, drawn over it, hides its inner end. The ring's
    // centre (10, 8) is the hot spot and also the starting point of the flood fill in the coloured
    // brush.
    juce::Path handle;
    handle.startNewSubPath (14.5f, 13.0f);
    handle.lineTo (21.5f, 20.0f);
    strokeTwice (g, handle, 4.6f, outline, 2.6f, light);
    juce::Path ring;
    ring.addEllipse (3.0f, 1.0f, 14.0f, 14.0f);
    strokeTwice (g, ring, 3.6f, outline, 1.8f, light);
}
} // namespace

CursorPicture roundBrush()
{
    Canvas c (24);
    drawRoundBrush (c.g);
    return done (c, 10, 8);
}

CursorPicture colouredBrush (juce::Colour colour)
{
    auto picture = roundBrush();
    auto& image = picture.image;
    const int w = image.getWidth(), h = image.getHeight();
    // The picture is 48 x 48 pixels, so the limit is 576. The hollow has a radius of about 10.4
    // pixels, roughly 340 pixels in area, so a closed ring fills completely; the limit matters
    // only if the colour leaks out through a gap.
    const int limit = w * h / 4;
    std::vector<bool> seen ((size_t) (w * h), false);
    // The start is the ring's centre scaled to pixels: (10, 8) on the grid becomes (20, 16).
    std::vector<juce::Point<int>> todo { { w * 10 / 24, h * 8 / 24 } };
    int filled = 0;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    while (! todo.empty() && filled < limit)
    {
        const auto p = todo.back();
        todo.pop_back();
        // Neighbours are pushed unchecked, so a pixel may be queued several times or lie outside
        // the picture. The bounds tests must come before the lookup in `seen`, which would
        // otherwise be indexed out of range.
        if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h || seen[(size_t) (p.y * w + p.x)])
            continue;
        seen[(size_t) (p.y * w + p.x)] = true;
        if (pixels.getPixelColour (p.x, p.y).getAlpha() >= 128)
            continue;
        // The pixel is replaced, not blended, and made opaque even for a translucent colour. Faint
        // edge pixels of the ring are overwritten too, which leaves no pale seam between ring and
        // colour.
        pixels.setPixelColour (p.x, p.y, colour.withAlpha (1.0f));
        ++filled;
        todo.push_back ({ p.x + 1, p.y });
        todo.push_back ({ p.x - 1, p.y });
        todo.push_back ({ p.x, p.y + 1 });
        todo.push_back ({ p.x, p.y - 1 });
    }
    return picture;
}

CursorPicture hand()
{
    Canvas c (24);
    juce::Path p;
    // A pointing finger over a closed hand.
    p.addRoundedRectangle (8.0f, 1.5f, 4.0f, 12.0f, 2.0f);
    p.addRoundedRectangle (6.0f, 10.0f, 13.0f, 11.5f, 3.5f);
    for (float x : { 12.0f, 15.0f })
        p.addRoundedRectangle (x, 8.5f, 3.5f, 6.0f, 1.7f);
    fillOutlined (c.g, p, light, 2.0f, outline);
    c.g.setColour (light);
    // Outlining the overlapping pieces together leaves dark lines inside the hand; this patch
    // paints over them.
    c.g.fillRoundedRectangle (8.9f, 9.0f, 9.0f, 6.0f, 1.5f); // one hand, not its pieces
    return done (c, 9, 2);
}

CursorPicture move()
{
    Canvas c (24);
    juce::Path p;
    p.startNewSubPath (12.0f, 4.0f);
    p.lineTo (12.0f, 20.0f);
    p.startNewSubPath (4.0f, 12.0f);
    p.lineTo (20.0f, 12.0f);
    // Entry i of `ends` belongs to entry i of `heads`: the end (12, 4) gets its two barbs towards
    // (9, 7) and (15, 7). Reorder both arrays together.
    const juce::Point<float> ends[] = { { 12, 4 }, { 12, 20 }, { 4, 12 }, { 20, 12 } };
    const juce::Point<float> heads[][2] = { { { 9, 7 }, { 15, 7 } }, { { 9, 17 }, { 15, 17 } }, { { 7, 9 }, { 7, 15 } },
                                            { { 17, 9 }, { 17, 15 } } };
    for (int i = 0; i < 4; ++i)
        for (const auto& h : heads[i])
        {
            p.startNewSubPath (ends[i]);
            p.lineTo (h);
        }
    strokeTwice (c.g, p, 3.5f, outline, 1.5f, juce::Colours::white);
    return done (c, 12, 12);
}

namespace
{
// Shared by the erase and ghost cursors; its tip (3, 2) is the hot spot of both.
juce::Path eraseArrow() { return polygon ({ { 3.0f, 2.0f }, { 3.0f, 17.0f }, { 7.4f, 12.8f }, { 13.6f, 12.6f } }); }
} // namespace

CursorPicture erase()
{
    Canvas c (32);
    fillOutlined (c.g, eraseArrow(), eraseOrange, 2.0f, eraseOutline);
    juce::Path sign;
    sign.addEllipse (15.0f, 15.0f, 12.0f, 12.0f);
    sign.startNewSubPath (16.8f, 25.2f);
    sign.lineTo (25.2f, 16.8f);
    strokeTwice (c.g, sign, 3.4f, eraseOutline, 1.8f, eraseOrange);
    return done (c, 3, 2);
}

CursorPicture ghost()
{
    Canvas c (32);
    fillOutlined (c.g, eraseArrow(), eraseOrange, 2.0f, eraseOutline);
    juce::Path body;
    body.startNewSubPath (16.0f, 27.0f);
    body.lineTo (16.0f, 20.0f);
    // Angles run clockwise from the top, so this half circle goes from (16, 20) over the head to
    // (27, 20), continuing the left side without a break.
    body.addCentredArc (21.5f, 20.0f, 5.5f, 5.5f, 0.0f, -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi);
    body.lineTo (27.0f, 27.0f);
    for (const auto q : { juce::Point<float> (24.7f, 25.0f), { 22.6f, 27.0f }, { 20.4f, 25.0f }, { 18.3f, 27.0f } })
        body.lineTo (q);
    body.closeSubPath();
    c.g.setColour (eraseOrange.withAlpha ((juce::uint8) 89));
    c.g.fillPath (body);
    strokeTwice (c.g, body, 3.0f, eraseOutline, 1.4f, eraseOrange);
    c.g.setColour (eraseOrange);
    c.g.fillRect (18.9f, 19.4f, 1.4f, 2.1f);
    c.g.fillRect (22.7f, 19.4f, 1.4f, 2.1f);
    return done (c, 3, 2);
}

CursorPicture svgPath (const juce::String& pathText)
{
    Canvas c (24);
    auto path = juce::Drawable::parseSVGPath (pathText);
    // Text that yields no path leaves the picture fully transparent, since an empty path has no
    // size to fit.
    if (! path.isEmpty())
    {
        // Scaling keeps the proportions and comes before stroking, so the line widths don't depend
        // on the size of the source path. The sideways pan path spans 20 x 18 units and is
        // enlarged by 22 / 20 = 1.1.
        path.applyTransform (path.getTransformToScaleToFit ({ 1.0f, 1.0f, 22.0f, 22.0f }, true));
        strokeTwice (c.g, path, 3.6f, outline, 1.8f, light);
    }
    return done (c, 12, 12);
}

const juce::String& horizontalPanPath()
{
    static const juce::String p ("M2 3v18 M22 3v18 M8 3h8a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H8a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2Z");
    return p;
}

const juce::String& verticalPanPath()
{
    static const juce::String p ("M3 2h18 M3 22h18 M5 6h14a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2Z");
    return p;
}

CursorPicture audition (bool sound, juce::Colour accent)
{
    Canvas c (24);
    const auto speaker = polygon ({ { 2.0f, 8.5f }, { 5.5f, 8.5f }, { 11.0f, 4.0f }, { 11.0f, 20.0f }, { 5.5f, 15.5f }, { 2.0f, 15.5f } });
    c.g.setColour (outline);
    c.g.strokePath (speaker, juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    c.g.setColour (juce::Colour (sound ? 0xfff1f5f9 : 0xff94a3b8));
    c.g.fillPath (speaker);
    if (sound)
    {
        juce::Path waves;
        // The final `true` starts a new sub-path; without it a straight line would join the two
        // arcs.
        waves.addCentredArc (11.5f, 12.0f, 5.0f, 5.0f, 0.0f, 0.5f, 2.65f, true);
        waves.addCentredArc (11.5f, 12.0f, 9.0f, 9.0f, 0.0f, 0.55f, 2.6f, true);
        strokeTwice (c.g, waves, 3.6f, outline, 1.9f, accent);
    }
    return done (c, 3, 12);
}

CursorPicture resize (int side, juce::Colour accent)
{
    Canvas c (24);
    const auto arrow = polygon ({ { 1.2f, 12.0f }, { 6.4f, 7.4f }, { 6.4f, 11.1f }, { 17.6f, 11.1f }, { 17.6f, 7.4f }, { 22.8f, 12.0f },
                                  { 17.6f, 16.6f }, { 17.6f, 12.9f }, { 6.4f, 12.9f }, { 6.4f, 16.6f } });
    fillOutlined (c.g, arrow, juce::Colour (0xffcbd5e1), 2.2f, outline.withAlpha ((juce::uint8) 217));
    // Any other side leaves both heads in the plain arrow colour.
    if (side == 0 || side == 1)
    {
        auto head = accent;
        if (head.getBrightness() < 0.45f)
        {
            // Moves each channel three eighths of the way to white, so 0 becomes 96 and 100
            // becomes 158; the accent's alpha is kept.
            const auto up = [] (juce::uint8 v) { return (juce::uint8) juce::roundToInt (255.0f - (255.0f - (float) v) * 0.625f); };
            head = juce::Colour (up (head.getRed()), up (head.getGreen()), up (head.getBlue()), head.getAlpha());
        }
        c.g.setColour (head);
        // These triangles reuse the arrow's own head points, so the accent covers just the head
        // and the dark rim around it stays visible.
        c.g.fillPath (side == 0 ? polygon ({ { 17.6f, 7.4f }, { 22.8f, 12.0f }, { 17.6f, 16.6f } })
                                : polygon ({ { 6.4f, 7.4f }, { 1.2f, 12.0f }, { 6.4f, 16.6f } }));
    }
    return done (c, 12, 12);
}
} // namespace glimmerkey::pianoroll::cursorpictures
