/*
 * Turns the roll's size, the UI scale and the stand-alone flag into the card's rectangles. The
 * full-size pass works down from the top of the options box with a running row position and ends
 * by working out `fit`. The shown pass starts from that result and bakes `fit` into it, so both
 * describe the same card in different coordinates.
 */
#include "pianoroll/scan/ScanAudioCardLayout.h"

#include "pianoroll/core/CardFit.h"

#include <cmath>

namespace glimmerkey::pianoroll::scanAudioCard
{
CardLayout layOutCardAtFullSize (int rollWidth, int rollHeight, float uiScale, bool standalone)
{
    CardLayout l;
    // A zero, negative or NaN scale falls back to 1, so no size collapses or turns inside out.
    const float s = uiScale > 0.0f ? uiScale : 1.0f;
    l.scale = s;
    // Counts the 44-unit rows below the taller section row. At scale 1 the card is 558 high with
    // five of them and 514 with four.
    const int rows = standalone ? 5 : 4;
    l.rowCount = rows + 1;
    const float w = 720.0f * s, h = (62.0f + 276.0f + 44.0f * (float) rows) * s;
    l.card = { ((float) rollWidth - w) * 0.5f, ((float) rollHeight - h) * 0.5f, w, h };
    const float x = l.card.getX(), y = l.card.getY();

    l.options = { x + 30.0f * s, y + 118.0f * s, w - 60.0f * s, (44.0f * (float) rows + 82.0f) * s };
    l.labelX = l.options.getX() + 16.0f * s;
    l.contentWidth = l.options.getWidth() - 32.0f * s;
    const float lx = l.labelX, right = lx + l.contentWidth;
    float r = l.options.getY() + 10.0f * s;

    l.rowTop[0] = r;
    l.waveform = { lx + 280.0f * s, r + 4.0f * s, l.contentWidth - 280.0f * s, 46.0f * s };
    r += 62.0f * s;
    l.rowTop[1] = r;
    l.bpmBox = { right - 124.0f * s, r + 4.0f * s, 124.0f * s, 34.0f * s };
    r += 44.0f * s;
    l.rowTop[2] = r;
    for (int i = 0; i < 3; ++i)
        l.channels[(size_t) i] = { right - 228.0f * s + (float) i * 76.0f * s, r + 6.0f * s, 76.0f * s, 30.0f * s };
    r += 44.0f * s;
    l.rowTop[3] = r;
    for (int i = 0; i < 6; ++i)
        l.fftSegments[(size_t) i] = { right - 324.0f * s + (float) i * 54.0f * s, r + 6.0f * s, 54.0f * s, 30.0f * s };
    r += 44.0f * s;
    l.rowTop[4] = r;
    for (int i = 0; i < 2; ++i)
        l.addAs[(size_t) i] = { right - 232.0f * s + (float) i * 116.0f * s, r + 6.0f * s, 116.0f * s, 30.0f * s };
    r += 44.0f * s;
    // Set in both cases; `rowCount` is what stops the plug-in from showing this row.
    l.rowTop[5] = r;
    if (standalone)
    {
        l.matchTrack = { right - 38.0f * s, r + 11.0f * s, 38.0f * s, 19.0f * s };
        l.matchHit = l.matchTrack.expanded (8.0f * s);
    }

    l.scan = { x + w - 30.0f * s - 110.0f * s, y + h - 22.0f * s - 36.0f * s, 110.0f * s, 36.0f * s };
    l.cancel = { l.scan.getX() - 12.0f * s - 96.0f * s, l.scan.getY(), 96.0f * s, 36.0f * s };
    // A card taller or wider than the roll (a large UI scale in a small window) is shown smaller,
    // whole, rather than with its title and buttons past the roll's edges.
    l.fit = cardFit (l.card, cardRoom ((float) rollWidth, (float) rollHeight));
    return l;
}

CardLayout layOutCard (int rollWidth, int rollHeight, float uiScale, bool standalone)
{
    auto l = layOutCardAtFullSize (rollWidth, rollHeight, uiScale, standalone);
    if (l.fit.isIdentity())
        return l;
    // Empty rectangles, such as the match switch in a plug-in, are left untouched.
    const auto shown = [&l] (juce::Rectangle<float>& r) {
        if (! r.isEmpty())
            r = r.transformedBy (l.fit);
    };
    for (auto* r : { &l.card, &l.options, &l.waveform, &l.bpmBox, &l.matchTrack, &l.matchHit, &l.scan, &l.cancel })
        shown (*r);
    for (auto& r : l.channels)
        shown (r);
    for (auto& r : l.fftSegments)
        shown (r);
    for (auto& r : l.addAs)
        shown (r);
    // Row tops and the label column move and shrink with the card.
    const float k = std::sqrt (std::abs (l.fit.getDeterminant()));
    // The determinant is an area factor, so its root is the length factor: a fit of 0.8 has
    // determinant 0.64 and gives k = 0.8.
    for (auto& top : l.rowTop)
        top = juce::Point<float> (0.0f, top).transformedBy (l.fit).y;
    l.labelX = juce::Point<float> (l.labelX, 0.0f).transformedBy (l.fit).x;
    l.contentWidth *= k;
    l.scale *= k;
    return l;
}
} // namespace glimmerkey::pianoroll::scanAudioCard
