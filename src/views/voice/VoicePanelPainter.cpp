/*
 * Draws the voice panel from three inputs: a finished layout, a snapshot of the view's state and a
 * few live paint values. `VoicePanelPainter::paint` works back to front: background, status line,
 * header controls and file zone, then `VoiceDisplayCards::paint` for the audio, vowel and pitch
 * cards, then the open tab's card, the handles, the level meter and the captions. An empty
 * rectangle in the layout generally means that part is not shown, so the painters test for it
 * before drawing. Nothing is kept here between calls; the cached tab card and the roll's centre
 * belong to the caller and come in through `VoicePaintInputs`. The small geometry helpers return
 * numbers or rectangles without painting, so hit tests can use the same sums as the drawing.
 */
#include "views/voice/VoicePanelPainter.h"

#include "views/voice/cards/LevelMeterPaint.h"
#include "views/voice/cards/SpectrumFilterOverlay.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <algorithm>

namespace glimmerkey::views
{
namespace
{
/** MONITOR and RECORD: a card with a light and the word, the light and a tint in `colour` when on. */
void headerPill (juce::Graphics& g, juce::Rectangle<int> r, const juce::String& text, bool on, juce::Colour colour, float scale)
{
    if (r.getWidth() <= 0 || r.getHeight() <= 0)
        return;
    auto box = r.toFloat();
    uikit::drawCard (g, box, on, false, colour);
    const float x = (float) r.getX(), y = (float) r.getY(), w = (float) r.getWidth(), h = (float) r.getHeight();
    if (on)
    {
        // The tint is inset by one pixel on each side so the card's edge stays visible; `std::max`
        // keeps a pill under two pixels wide from getting a negative size.
        g.setColour (colour.withAlpha ((juce::uint8) 0x2e));
        g.fillRoundedRectangle (x + 1.0f, y + 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f), 2.0f);
    }
    g.setColour (on ? colour : juce::Colour (0xff3a3a48));
    // Only the light's position follows the scale, its diameter stays 8. At scale 1 it covers x +
    // 9 to x + 17 and the word starts at x + 20.
    g.fillEllipse (x + (float) VoicePanelLayout::s (scale, 13) - 4.0f, y + h * 0.5f - 4.0f, 8.0f, 8.0f);
    const int indent = VoicePanelLayout::s (scale, 20);
    g.setFont (uikit::uiFontSemiBold (8.5f));
    g.setColour (juce::Colour (on ? 0xffcbd5e1 : 0xff555568));
    g.drawText (text, juce::Rectangle<int> (r.getX() + indent, r.getY(), std::max (r.getWidth() - indent, 0), r.getHeight()),
                juce::Justification::centredLeft, true);
}

} // namespace

void VoicePanelPainter::paint (juce::Graphics& g, const VoicePanelLayout& l, const VoicePanelView& view, const VoicePaintInputs& in)
{
    // Fills the whole clip region, so it has to come before everything else.
    g.fillAll (juce::Colour (0xff050508));

    if (! l.status.isEmpty())
    {
        // The light says at a glance whether voice audio is arriving (green) or still awaited (yellow).
        const auto light = juce::Rectangle<float> (5.0f, 5.0f).withCentre ({ (float) l.status.getX() + 4.0f, (float) l.status.getCentreY() });
        g.setColour (view.sideChainActive || view.sendActive ? juce::Colour (0xff22c55e) : juce::Colour (0xffeab308));
        g.fillEllipse (light);
    }
    g.setFont (uikit::uiFontSemiBold (9.0f));
    g.setColour (view.statusColour);
    g.drawText (view.status, l.status.withTrimmedLeft (VoicePanelLayout::s (view.layoutScale, 12)), juce::Justification::centredLeft, true);

    paintHeaderControls (g, l, view, in);

    if (! l.dropZone.isEmpty())
        paintDropZone (g, l.dropZone, view, in.playFraction);

    // The cards go down before the dividers, which are drawn later and so stay on top where they
    // touch.
    VoiceDisplayCards::paint (g, l, view, in);
    if (! l.content.isEmpty())
    {
        // The open tab's card: its edge in the accent, which the tab button above opens into.
        const auto* cached = in.contentCard;
        // The cached card is in physical pixels while the layout is in logical ones, so the
        // context's pixel scale is needed both to check the image and to shrink it back.
        const float physical = g.getInternalContext().getPhysicalPixelScaleFactor();
        // The cache is used only at exactly the size `renderContentCard` gives for this scale: a
        // 460 x 300 card at 1.5 needs 690 x 450 pixels and is drawn at 1/1.5. Only the size is
        // compared, so the image's owner must render it again when the accent changes.
        if (cached != nullptr && cached->isValid() && cached->getWidth() == juce::roundToInt ((float) l.content.getWidth() * physical)
            && cached->getHeight() == juce::roundToInt ((float) l.content.getHeight() * physical))
            g.drawImageTransformed (*cached, juce::AffineTransform::scale (1.0f / physical).translated ((float) l.content.getX(), (float) l.content.getY()));
        else
        {
            // These arguments must stay the same as in `renderContentCard`, or the card would
            // change its look whenever the cache misses.
            auto card = l.content.toFloat();
            uikit::drawCard (g, card, true, false, view.accent.withMultipliedAlpha (0.45f));
        }
    }

    for (int d = 0; d < 2; ++d)
    {
        const auto r = l.cardDividers[(size_t) d].toFloat();
        if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
            continue;
        // A handle between two cards: a thin line and three squares that light while it can be taken.
        const bool hot = view.dividerHover == d || view.dividerDrag == d;
        // Either hover or drag lights the handle, so it stays lit when the pointer runs off it
        // during a drag.
        const float inset = (float) VoicePanelLayout::s (view.layoutScale, 4);
        g.setColour (juce::Colour (hot ? 0xff3a3a48 : 0xff1c1c26));
        g.fillRect (r.getX() + r.getWidth() * 0.5f - 0.5f, r.getY() + inset, 1.0f, std::max (r.getHeight() - 2.0f * inset, 0.0f));
        g.setColour (hot ? view.accent : juce::Colour (0xff555568));
        // Squares of 3 pixels at steps of 6, which leaves gaps of 3 around the centre one.
        for (int j = -1; j <= 1; ++j)
            g.fillRect (std::floor (r.getX() + r.getWidth() * 0.5f) - 1.5f, std::floor (r.getY() + r.getHeight() * 0.5f) - 1.5f + 6.0f * (float) j, 3.0f, 3.0f);
    }

    if (! l.grip.isEmpty())
    {
        const auto grip = l.grip.toFloat();
        const float midY = grip.getY() + grip.getHeight() * 0.5f;
        g.setColour (juce::Colour (view.gripActive ? 0xff3a3a48 : 0xff1c1c26));
        g.fillRect (grip.getX(), midY - 0.5f, grip.getWidth(), 1.0f);
        g.setColour (view.gripActive ? view.accent : uikit::cardMutedColour());
        for (int i = -1; i <= 1; ++i)
            g.fillRect (std::floor (grip.getX() + grip.getWidth() * 0.5f) - 1.5f + 6.0f * (float) i, std::floor (midY) - 1.5f, 3.0f, 3.0f);
    }

    {
        levelmeter::Inputs meter;
        meter.level = view.level;
        meter.peak = view.levelHold;
        meter.clipHold = view.clipTicks;
        meter.gateOn = in.gateOn;
        meter.gateOff = in.gateOff;
        meter.dragged = view.draggedThreshold;
        meter.pointer = view.meterPointer;
        meter.scale = view.layoutScale;
        meter.accent = view.accent;
        levelmeter::paint (g, l.meter, meter);
    }

    for (const auto& [r, text] : l.sectionCaptions)
        uikit::drawCentredCaption (g, r.toFloat(), text, 1.0f);
    // A band's caption sits on the band's top line, never deeper.
    const int captionLine = VoicePanelLayout::s (view.layoutScale, 13);
    // The height is cut to one caption line because a band can be much taller than its caption; a
    // band shorter than the line keeps its own height.
    for (const auto& [r, text] : l.captions)
        uikit::drawSpacedCaption (g, r.withHeight (std::min (r.getHeight(), captionLine)).toFloat(), text, 1.0f);
}

// Renders the open tab's card once, for `paint` to reuse as an image. `scale` must be the physical
// pixel scale of the context it will be drawn in, otherwise the size check in `paint` rejects it.
// Only the size of `content` matters, so a card that merely moves can keep its image.
juce::Image VoicePanelPainter::renderContentCard (juce::Rectangle<int> content, float scale, juce::Colour accent)
{
    // The null image fails the `isValid` test in `paint`, which then draws the card directly.
    if (content.isEmpty() || scale <= 0.0f)
        return {};
    // The image has no alpha channel and is created uncleared, so the panel's background colour
    // has to be filled in first; it shows wherever the card leaves pixels uncovered.
    juce::Image image (juce::Image::RGB, juce::roundToInt ((float) content.getWidth() * scale),
                       juce::roundToInt ((float) content.getHeight() * scale), false);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff050508));
    g.addTransform (juce::AffineTransform::scale (scale));
    auto card = content.withZeroOrigin().toFloat();
    uikit::drawCard (g, card, true, false, accent.withMultipliedAlpha (0.45f));
    return image;
}

// Splits `r` into `n` whole-pixel segments and gives the last one the remainder, so no strip is
// left over at the right. A width of 100 in three gives 33, 33 and 34. `n` below 1 counts as 1,
// which avoids a division by zero.
juce::Rectangle<int> VoicePanelPainter::segmentBounds (juce::Rectangle<int> r, int i, int n)
{
    n = std::max (n, 1);
    const int w = r.getWidth() / n;
    const int x = r.getX() + i * w;
    return { x, r.getY(), i == n - 1 ? r.getRight() - x : w, r.getHeight() };
}

// Draws a row of segments with the one at `selected` lit; an index outside the list lights none.
void VoicePanelPainter::drawSegmentedSwitch (juce::Graphics& g, juce::Rectangle<int> r, const juce::StringArray& items, int selected,
                                             juce::Colour accent)
{
    auto box = r.toFloat();
    uikit::drawCard (g, box, false, false, juce::Colour());
    const int n = std::max (items.size(), 1);
    for (int i = 0; i < items.size(); ++i)
    {
        const auto seg = segmentBounds (r, i, n);
        if (i == selected)
        {
            const auto f = seg.toFloat();
            // The 1.5 inset leaves room for half of the one-pixel outline and for the separator:
            // the outline's outer edge falls at x + 1, just where the separator ends.
            const auto lit = juce::Rectangle<float> (f.getX() + 1.5f, f.getY() + 1.5f, std::max (f.getWidth() - 3.0f, 0.0f),
                                                     std::max (f.getHeight() - 3.0f, 0.0f));
            g.setColour (accent.withAlpha ((juce::uint8) 0x42));
            g.fillRoundedRectangle (lit, 2.0f);
            g.setColour (accent.withAlpha ((juce::uint8) 0xb2));
            g.drawRoundedRectangle (lit, 2.0f, 1.0f);
        }
        // Each separator sits on its segment's left edge, so the first segment has none.
        if (i > 0 && r.getHeight() - 4 > 0)
        {
            g.setColour (juce::Colour (0xff252530));
            g.fillRect (seg.getX(), r.getY() + 2, 1, r.getHeight() - 4);
        }
        g.setFont (uikit::uiFontSemiBold (8.5f).withExtraKerningFactor (0.01f));
        g.setColour (juce::Colour (i == selected ? 0xffcbd5e1 : 0xff555568));
        g.drawText (items[i], seg, juce::Justification::centred, true);
    }
}

void VoicePanelPainter::paintHeaderControls (juce::Graphics& g, const VoicePanelLayout& l, const VoicePanelView& view,
                                             const VoicePaintInputs& in)
{
    // The switch stands for the whole group: when it has no area, the MONITOR and RECORD pills are
    // not drawn either.
    if (l.micFileSwitch.getWidth() <= 0 || l.micFileSwitch.getHeight() <= 0)
        return;
    const auto accent = view.accent;
    drawSegmentedSwitch (g, l.micFileSwitch, { "MIC", "FILE" }, view.fileMode ? 1 : 0, accent);
    headerPill (g, l.monitorPill, "MONITOR", in.monitorOn, accent, view.layoutScale);
    headerPill (g, l.recordPill, "RECORD", in.recordOn, juce::Colour (0xffef4444), view.layoutScale);
}

// Turns a linear peak into the text and colour of the meter's readout. The value is rounded to one
// decimal before the colour is chosen: a peak of 0.705 is about -3.04 dB, becomes -3.0 and is red,
// while 0.7 becomes -3.1 and is yellow.
std::pair<juce::String, juce::Colour> VoicePanelPainter::meterReadout (float heldPeak)
{
    // 0.00001 is -100 dB. The negated test also sends a NaN here, which `<=` would let through.
    if (! (heldPeak > 0.00001f))
        return { "--", juce::Colour (0xff94a3b8) };
    // The colour follows the figure shown, so a readout of -3.0 is always red.
    const float db = std::round (20.0f * std::log10 (heldPeak) * 10.0f) / 10.0f;
    // The upper limits include their own value but the lowest does not, so -40.0 is already grey.
    const auto colour = db >= -3.0f    ? juce::Colour (0xffef4444)
                        : db >= -6.0f  ? juce::Colour (0xffeab308)
                        : db >= -18.0f ? juce::Colour (0xff22c55e)
                        : db > -40.0f  ? juce::Colour (0xff38bdf8)
                                       : juce::Colour (0xff94a3b8);
    return { juce::String (db, 1), colour };
}

// Paints the file overview in layers: background, prompt or peaks, loop, played part, playhead and
// zoom bar. `playFraction` is a position in the whole file from 0 to 1, and a negative one means
// there is nothing to play, which brings up the prompt even if a file name is set.
void VoicePanelPainter::paintDropZone (juce::Graphics& g, juce::Rectangle<int> area, const VoicePanelView& view, double playFraction)
{
    const auto d = area.toFloat();
    g.setColour (juce::Colour (0xff0b1322));
    g.fillRoundedRectangle (d, 2.0f);
    const bool loaded = view.fileName.isNotEmpty() && playFraction >= 0.0;
    if (! loaded)
    {
        g.setColour (juce::Colour (0xff334155));
        g.drawRoundedRectangle (d.reduced (0.5f), 2.0f, 1.0f);
        g.setFont (uikit::uiFontSemiBold (8.5f));
        g.setColour (juce::Colour (0xff64748b));
        g.drawText ("Drop an audio file here, or click to browse", area, juce::Justification::centred, true);
    }
    if (! view.filePeaks.empty())
    {
        // Quiet files are scaled up so their shape still shows.
        const float loudest = *std::max_element (view.filePeaks.begin(), view.filePeaks.end());
        // A loudest peak of 0.25 gives a factor of 4, so it fills the height. At or below 0.001
        // the factor stays 1, which avoids dividing by zero and blowing near silence up to full
        // height.
        const float k = loudest > 0.001f ? 1.0f / loudest : 1.0f;
        // The peaks are spread over the full width whatever the zoom, so `filePeaks` must cover
        // just the visible range to line up with the loop and the playhead.
        const float cw = d.getWidth() / (float) view.filePeaks.size();
        const float mid = d.getY() + d.getHeight() * 0.5f;
        g.setColour (juce::Colour (0x6638bdf8));
        for (size_t j = 0; j < view.filePeaks.size(); ++j)
        {
            // The lower limit of 0.5 on each side of the middle keeps silence visible as a
            // one-pixel line.
            const float a = std::max (k * view.filePeaks[j] * (d.getHeight() * 0.5f - 1.0f), 0.5f);
            g.fillRect (d.getX() + (float) j * cw, mid - a, std::max (cw - 0.5f, 1.0f), 2.0f * a);
        }
    }
    // The tiny minimum keeps `xOf` from dividing by zero when the view has no length.
    const double span = std::max (view.fileViewEnd - view.fileViewStart, 1.0e-9);
    // Maps a fraction of the file to an x in the zoomed view. With a view of 0.25 to 0.75, 0.5
    // lands in the middle and 0.9 lands at 1.3 widths, outside the zone, so callers have to clip.
    const auto xOf = [&] (double f) { return d.getX() + (float) ((f - view.fileViewStart) / span) * d.getWidth(); };
    if (loaded && ! view.fileLoop.isEmpty())
    {
        const float x0 = xOf (view.fileLoop.getStart());
        // A very short loop is widened to one pixel so it can still be seen, then cut to the zone.
        // A loop wholly outside the view comes out empty and is skipped.
        const auto loop = juce::Rectangle<float>::leftTopRightBottom (x0, d.getY(), std::max (xOf (view.fileLoop.getEnd()), x0 + 1.0f), d.getBottom())
                              .getIntersection (d);
        if (! loop.isEmpty())
        {
            g.setColour (juce::Colour (0x2ceab308));
            g.fillRect (loop);
            g.setColour (juce::Colour (0xffeab308));
            g.fillRect (loop.withWidth (1.5f));
            g.fillRect (loop.withLeft (loop.getRight() - 1.5f));
        }
    }
    // Without a loaded file the position is the file's start, which puts the playhead on the left
    // edge of an unzoomed view.
    const float x = xOf (loaded ? playFraction : 0.0);
    if (x > d.getX())
    {
        g.setColour (juce::Colour (0x3322c55e));
        // If playback has passed the right end of the view, the whole zone is tinted; if it has
        // not reached the left end, none of it is.
        g.fillRoundedRectangle (d.withRight (std::min (x, d.getRight())), 2.0f);
    }
    if (x >= d.getX() && x <= d.getRight())
    {
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        g.fillRect (x - 0.75f, d.getY(), 1.5f, d.getHeight());
    }
    // The 0.999 leaves a little room for rounding, so a view of practically the whole file gets no
    // zoom bar.
    if (view.fileViewEnd - view.fileViewStart < 0.999)
    {
        // Where the zoomed view sits in the whole file.
        g.setColour (juce::Colour (0x8838bdf8));
        g.fillRect (d.getX() + (float) view.fileViewStart * d.getWidth(), d.getY(),
                    std::max ((float) (view.fileViewEnd - view.fileViewStart) * d.getWidth(), 2.0f), 1.5f);
    }
}

// Draws the octave as a ring of twelve sectors with a needle at the sung pitch. In `scaleMask` bit
// k stands for pitch class k counted from C, whatever the key: C major is 0xab5, bits 0, 2, 4, 5,
// 7, 9 and 11.
void VoiceDisplayCards::paintPitchWheel (juce::Graphics& g, juce::Rectangle<float> a, const VoicePanelView& view, int scaleMask)
{
    // The two-pixel margin holds the needle, which reaches one pixel beyond the ring.
    const float ro = std::min (a.getWidth(), a.getHeight()) * 0.5f - 2.0f;
    if (ro < 12.0f)
        return;
    const auto c = a.getCentre();
    const float ri = 0.62f * ro, labelRadius = 0.5f * (ri + ro);
    // C at the top, clockwise: pitch class k sits k/12 of a turn from 12 o'clock.
    const auto angleOf = [] (float pitchClass) { return pitchClass / 12.0f * juce::MathConstants<float>::twoPi; };
    const auto sector = [&] (int k) {
        juce::Path p;
        // JUCE measures these angles clockwise from 12 o'clock, as `angleOf` does. Each sector
        // reaches half a step either side of its note, so C spans -15 to +15 degrees. The last
        // argument is the hole's size as a share of the outer radius.
        p.addPieSegment (c.x - ro, c.y - ro, 2.0f * ro, 2.0f * ro, angleOf ((float) k - 0.5f), angleOf ((float) k + 0.5f), ri / ro);
        return p;
    };
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (int k = 0; k < 12; ++k)
    {
        // The key's notes stand out on the ring, the others recede.
        const bool inScale = ((scaleMask >> k) & 1) != 0;
        g.setColour (juce::Colour (inScale ? 0xff1c2430 : 0xff12151c));
        g.fillPath (sector (k));
        g.setFont (uikit::uiFontSemiBold (inScale ? 9.0f : 8.0f).withExtraKerningFactor (0.01f));
        g.setColour (juce::Colour (inScale ? 0xffa0aec0 : 0xff555568));
        const float ang = angleOf ((float) k);
        // Sine goes to x and negative cosine to y because y grows downwards; D#, k = 3, lands at 3
        // o'clock.
        g.drawText (names[k], juce::Rectangle<float> (c.x + std::sin (ang) * labelRadius - 9.0f, c.y - std::cos (ang) * labelRadius - 5.5f, 18.0f, 11.0f),
                    juce::Justification::centred, true);
    }
    const float p = view.currentPitch;
    // With no pitch or no needle position the ring stays, with dashes in the middle.
    if (p <= 0.0f || view.wheelNeedle < 0.0f)
    {
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.setColour (juce::Colour (0xff555568));
        g.drawText ("--", a, juce::Justification::centred, false);
        return;
    }
    // Folds the pitch into 0 to 12. A pitch of 59.9 gives 11.9, whose nearest note is 12; the
    // modulo below turns that into 0, so it reads as C at -10 cents and not as an index past the
    // names.
    const float t = std::fmod (std::fmod (p, 12.0f) + 12.0f, 12.0f);
    const float nearest = std::round (t);
    const int idx = ((int) nearest) % 12;
    const int cents = juce::roundToInt ((t - nearest) * 100.0f);
    // Exactly 12 cents off still counts as in tune.
    const bool off = std::abs (cents) > 12;
    g.setColour (view.accent.withMultipliedAlpha (off ? 0.14f : 0.3f));
    g.fillPath (sector (idx));
    const auto needleColour = juce::Colour (off ? 0xffeab308 : 0xff22c55e);
    // The needle has its own position, in pitch classes like the sectors, while the lit sector,
    // the name and the cents come from `currentPitch`.
    const float ang = angleOf (view.wheelNeedle);
    g.setColour (needleColour);
    g.drawLine (c.x + std::sin (ang) * (ri - 2.0f), c.y - std::cos (ang) * (ri - 2.0f), c.x + std::sin (ang) * (ro + 1.0f),
                c.y - std::cos (ang) * (ro + 1.0f), 2.0f);
    // The sung note and how far off it is, in the middle of the ring.
    g.setFont (uikit::uiFontSemiBold (15.0f));
    g.setColour (juce::Colours::white);
    g.drawText (names[idx], juce::Rectangle<float> (a.getX(), a.getY() + (a.getHeight() - 17.0f) * 0.5f, a.getWidth(), 17.0f),
                juce::Justification::centred, false);
    g.setFont (uikit::uiFontSemiBold (9.0f));
    g.setColour (needleColour);
    g.drawText ((cents > 0 ? "+" : "") + juce::String (cents) + "c",
                juce::Rectangle<float> (a.getX(), a.getY() + (a.getHeight() - 15.0f) * 0.5f + 14.0f, a.getWidth(), 15.0f),
                juce::Justification::centred, false);
}

// Gathers what the waveform painter needs, for both `paintWaveform` and the audio card, so the two
// show the same data. `samples` points into `view.wave`, so the result must not outlive the view
// or a resize of that buffer.
waveform::Inputs VoiceDisplayCards::waveInputs (const VoicePanelView& view, float gateOn, float gateOff)
{
    waveform::Inputs in;
    in.samples = view.wave.data();
    in.count = (int) view.wave.size();
    in.now = view.waveNow;
    in.events = view.gateEvents;
    in.eventCount = view.gateEventCount;
    in.gateOpenNow = view.gateOpenNow;
    in.gateOn = gateOn;
    in.gateOff = gateOff;
    in.accent = view.accent;
    in.scale = view.layoutScale;
    return in;
}

void VoiceDisplayCards::paintWaveform (juce::Graphics& g, juce::Rectangle<float> area, const VoicePanelView& view, float gateOn,
                                       float gateOff)
{
    uikit::drawInsetBox (g, area, juce::Colour());
    const auto a = area.reduced (2.0f);
    if (a.isEmpty() || view.wave.empty())
        return;
    // Restores the clip region on leaving, so whatever is painted next is not cut to this well.
    juce::Graphics::ScopedSaveState inside (g);
    g.reduceClipRegion (a.toNearestInt());
    waveform::paint (g, a, waveInputs (view, gateOn, gateOff));
}

// Paints a whole card, not only its title strip, so it must run before the card's body is drawn.
// The title is served first and the value gets the width that remains.
void VoiceDisplayCards::drawCardHeader (juce::Graphics& g, juce::Rectangle<float> card, const juce::String& title, const juce::String& value,
                                        bool active, bool live, float scale, juce::Colour accent)
{
    if (card.isEmpty())
        return;
    const auto S = [scale] (float n) { return (float) VoicePanelLayout::s (scale, n); };
    auto box = card;
    uikit::drawCard (g, box, false, false, juce::Colour());
    const float x = card.getX(), y = card.getY(), w = card.getWidth(), hh = S (17);
    // A strip that would be under three pixels after its one-pixel border is not filled.
    const float bw = w - 2.0f < 3.0f ? 0.0f : w - 2.0f, bh = hh - 2.0f < 3.0f ? 0.0f : hh - 2.0f;
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff16161e), y, juce::Colour (0xff101018), y + hh));
    g.fillRect (x + 1.0f, y + 1.0f, bw, bh);
    if (w > 2.0f)
    {
        g.setColour (juce::Colour (0xff252530));
        g.fillRect (x + 1.0f, y + hh, w - 2.0f, 1.0f);
    }
    // The dot says which tab this card serves.
    const float d = S (5);
    const juce::Rectangle<float> dot (x + S (6), y + std::floor (hh / 2.0f) - d / 2.0f, d, d);
    if (active)
    {
        // Only the halo is drawn here; the colour left set at the end of either branch fills the
        // dot itself.
        g.setColour (accent.withAlpha ((juce::uint8) 0x40));
        g.fillEllipse (dot.expanded (2.0f));
        g.setColour (accent);
    }
    else
        g.setColour (juce::Colour (0xff2a2a36));
    g.fillEllipse (dot);
    g.setFont (uikit::uiFontSemiBold (9.0f));
    // `free` is the width still to give away, after 6 at each side. At scale 1 a 120-wide card has
    // 108, the dot takes 11 and 97 remain for title, gap and value. Each share is limited to what
    // is left, so a narrow card yields zero widths, never negative ones.
    float free = std::max (w - S (12), 0.0f);
    const float lead = std::min (free, S (11));
    free -= lead;
    // Measured with the font set above, so that call has to come first. The extra 4 keeps the
    // title from being shortened by rounding.
    const float titleW = std::min (free, std::ceil (g.getCurrentFont().getStringWidthFloat (title.toUpperCase())) + S (4));
    g.setColour (juce::Colour (0xffa0aec0));
    g.drawText (title.toUpperCase(), juce::Rectangle<float> (x + S (6) + lead, y, titleW, hh), juce::Justification::centredLeft, true);
    if (value.isEmpty())
        return;
    free -= titleW;
    const float gap = std::min (free, S (4));
    free -= gap;
    g.setColour (live ? accent : juce::Colour (0xff555568));
    g.drawText (value, juce::Rectangle<float> (x + S (6) + lead + titleW + gap, y, free, hh), juce::Justification::centredLeft, true);
}

juce::String VoiceDisplayCards::noteAndCents (float pitch)
{
    if (! (pitch > 0.0f))
        return {};
    // Halves go to the even neighbour, so a pitch exactly between two notes does not flicker.
    const int note = (int) std::nearbyint (pitch);
    // Taken from the rounded note, so it stays within -50 to +50: 60.5 reads as C4 +50c and 61.5
    // as D4 -50c.
    const int cents = (int) std::nearbyint ((pitch - (float) note) * 100.0f);
    const auto name = juce::MidiMessage::getMidiNoteName (note, true, true, 4); // middle C is C4
    if (cents == 0)
        return name;
    // Negative numbers bring their own minus sign, so only the plus is added.
    return name + (cents > 0 ? " +" : " ") + juce::String (cents) + "c";
}

// Turns a pointer height into a gate threshold by its distance from the middle line, so above and
// below count alike. In a box 54 high, 12.5 from the middle is 12.5 / 25 = 0.5. The result is held
// between 0.00025, about -72 dB, and 0.9, and the inner `std::max` guards against a box too flat
// to divide by.
float VoiceDisplayCards::gateLevelAt (juce::Rectangle<float> b, float y)
{
    const float a = b.getHeight() * 0.5f;
    return juce::jlimit (0.00025f, 0.9f, std::abs (y - (b.getY() + a)) / std::max (a - 2.0f, 1.0f));
}

// Gives the band under a point, or -1 outside. `r` must be the rectangle the bars were drawn in,
// which is `audioBody`, or the band will not match the bar under the pointer.
int VoiceDisplayCards::spectrumBandAt (juce::Rectangle<float> r, juce::Point<float> at)
{
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f || ! r.contains (at))
        return -1;
    return juce::jlimit (0, VoicePanelView::spectrumBands - 1,
                         (int) std::floor ((at.x - r.getX()) / std::max (r.getWidth(), 1.0f) * (float) VoicePanelView::spectrumBands));
}

juce::String VoiceDisplayCards::spectrumReadout (int band, float db)
{
    // `n` is a double on purpose: with an integer, `band / n` would be 0 for every band.
    const double ratio = 14000.0 / 60.0, n = VoicePanelView::spectrumBands;
    // The bands are equal steps in pitch from 60 Hz to 14 kHz, so the centre is the geometric mean
    // of the edges. Halfway along the axis lies sqrt(60 x 14000), about 917 Hz.
    const double lo = 60.0 * std::pow (ratio, band / n), hi = 60.0 * std::pow (ratio, (band + 1) / n);
    const double centre = std::sqrt (lo * hi);
    const auto hz = centre >= 1000.0 ? juce::String (centre / 1000.0, 2) + " kHz" : juce::String (juce::roundToInt (centre)) + " Hz";
    return hz + "   " + juce::String (db, 1) + " dB";
}

juce::Rectangle<float> VoiceDisplayCards::insideWell (juce::Rectangle<int> well, int inset)
{
    // A side too short for the inset collapses to nothing rather than turning inside out.
    const int w = well.getWidth() > 2 * inset ? well.getWidth() - 2 * inset : 0;
    const int h = well.getHeight() > 2 * inset ? well.getHeight() - 2 * inset : 0;
    return juce::Rectangle<int> (well.getX() + inset, well.getY() + inset, w, h).toFloat();
}

juce::Rectangle<float> VoiceDisplayCards::audioBody (const VoicePanelLayout& l) { return insideWell (l.cardInner[0], 2); }

// Lends the view's three pitch histories to the roll without copying, so the view has to outlive
// the result. One length serves all three, so each must hold `pitchColumns` entries.
pitchroll::Columns VoiceDisplayCards::rollColumns (const VoicePanelView& view)
{
    pitchroll::Columns c;
    c.input = view.inputPitch.data();
    c.output = view.pitch.data();
    c.note = view.target.data();
    c.length = VoicePanelView::pitchColumns;
    c.write = view.pitchWrite;
    return c;
}

// Paints the three cards, headers first because `drawCardHeader` covers the full card and would
// hide a well drawn before it.
void VoiceDisplayCards::paint (juce::Graphics& g, const VoicePanelLayout& l, const VoicePanelView& view, const VoicePaintInputs& in)
{
    const auto accent = view.accent;
    {
        // Silence is pinned to -100 dB, which avoids the logarithm of zero; the test for -99 below
        // then shows it as dashes.
        const float level = view.level > 0.00001f ? std::max (20.0f * std::log10 (view.level), -100.0f) : -100.0f;
        // A level the input stopped feeding is stale: the card shows it only while audio arrives.
        const bool heard = view.inputArriving() && level > -99.0f;
        const float p = view.currentPitch;
        drawCardHeader (g, l.cardRects[0].toFloat(), "Audio", heard ? juce::String (juce::roundToInt (level)) + " dB" : juce::String ("--"),
                        view.activeTab == 1, heard, view.layoutScale, accent);
        drawCardHeader (g, l.cardRects[1].toFloat(), "Vowel", {}, view.activeTab == 4, false, view.layoutScale, accent);
        drawCardHeader (g, l.cardRects[2].toFloat(), "Pitch", p > 0.0f ? noteAndCents (p) : juce::String ("--"),
                        view.activeTab == 3 || view.activeTab == 6, p > 0.0f, view.layoutScale, accent);
    }

    // Audio: the newest input as a min/max waveform, or the spectrum's bands, in an inset well.
    if (! l.cardInner[0].isEmpty())
        uikit::drawInsetBox (g, l.cardInner[0].toFloat(), juce::Colour());
    // An empty wave buffer leaves the well bare in spectrum mode too.
    if (auto a = audioBody (l); ! a.isEmpty() && ! view.wave.empty())
    {
        juce::Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (a.toNearestInt());
        if (view.audioSpectrum)
        {
            const float bw = a.getWidth() / (float) VoicePanelView::spectrumBands;
            const int hover = view.hoverSpectrumBand;
            for (int b = 0; b < VoicePanelView::spectrumBands; ++b)
            {
                // Maps -70 to 0 dB onto the height of the well, so -35 dB fills half of it.
                const float h = juce::jlimit (0.0f, 1.0f, (view.spectrumNow[(size_t) b] + 70.0f) / 70.0f) * a.getHeight();
                if (h <= 0.6f)
                    continue;
                g.setColour (b == hover ? juce::Colour (0xff4ade80) : accent.withAlpha ((juce::uint8) 0xbf));
                g.fillRect (a.getX() + (float) b * bw + 0.5f, a.getBottom() - h, bw - 1.0f, h);
            }
            // Drawn after the bars so the filter lies over them, and before the bubble so the text
            // stays readable.
            spectrumfilter::paint (g, a, in.lowCutHz, in.highCutHz, in.inputRate);
            if (hover >= 0 && hover < VoicePanelView::spectrumBands)
            {
                // What the band under the pointer holds, in a bubble over the spectrum.
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
                g.fillRect (a.getX() + (float) hover * bw, a.getY(), bw, a.getHeight());
                // The figure comes from `spectrum` while the bars use `spectrumNow`, so the two
                // need not agree at every moment.
                const auto text = spectrumReadout (hover, view.spectrum[(size_t) hover]);
                g.setFont (uikit::uiFontSemiBold (10.0f));
                const float s = view.layoutScale;
                const float w = std::max ((float) VoicePanelLayout::s (s, 96), std::ceil (g.getCurrentFont().getStringWidthFloat (text)) + (float) VoicePanelLayout::s (s, 12));
                // Centres the bubble on its band and pushes it back inside the well at either end.
                // The inner `std::max` keeps the upper limit from falling below the lower one when
                // the bubble is wider than the well; it then starts at the left edge and is
                // clipped.
                const float x = juce::jlimit (a.getX(), std::max (a.getX(), a.getRight() - w), a.getX() + ((float) hover + 0.5f) * bw - w * 0.5f);
                const juce::Rectangle<float> bubble (x, a.getY() + 2.0f, w, (float) VoicePanelLayout::s (s, 15));
                g.setColour (juce::Colour (0xe60a0d12));
                g.fillRoundedRectangle (bubble, 3.0f);
                g.setColour (accent.withAlpha ((juce::uint8) 0x80));
                g.drawRoundedRectangle (bubble.reduced (0.5f), 3.0f, 1.0f);
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xeb));
                g.drawText (text, bubble, juce::Justification::centred, true);
            }
        }
        else
            waveform::paint (g, a, waveInputs (view, in.gateOn, in.gateOff));
    }

    // The vowel card's body is the vowel map, a child of the panel.

    // Pitch: the wheel (where in the octave), or the history as dots around the latest pitch
    // with the engine's notes as boxes.
    const auto pitchWell = l.cardInner[2];
    if (! pitchWell.isEmpty())
        uikit::drawInsetBox (g, pitchWell.toFloat(), juce::Colour());
    // The wheel needs room for an inset of 2 and the roll only of 1, so a tiny well can fall
    // through to the roll with the wheel chosen. `nextCardRollCentre` repeats this choice and must
    // change with it.
    if (auto a = insideWell (pitchWell, 2); ! a.isEmpty() && view.pitchWheel)
        paintPitchWheel (g, a, view, in.roll.scaleMask);
    else if (auto a = insideWell (pitchWell, 1); ! a.isEmpty())
    {
        // A throwaway copy for callers that pass no centre of their own: any change to it is lost
        // after this paint.
        float spare = view.cardRollCentre;
        pitchroll::paint (g, a, rollColumns (view), cardRollStyle (in.roll), in.cardRollCentre != nullptr ? *in.cardRollCentre : spare);
    }
}

// Adapts the roll's style to the small card. It works on a copy, so the caller's style keeps its
// span and labels, and the remaining fields, such as the scale mask, pass through.
pitchroll::Style VoiceDisplayCards::cardRollStyle (pitchroll::Style roll)
{
    roll.span = 14.0f;
    roll.labels = false;
    roll.hideSilent = true;
    return roll;
}

// Works out the card roll's next centre without painting. Whenever no roll would be drawn, the
// centre comes back unchanged, so the roll resumes where it was.
float VoiceDisplayCards::nextCardRollCentre (const VoicePanelLayout& l, const VoicePanelView& view, const pitchroll::Style& roll, float centre)
{
    // The same choice as the card's paint: the wheel where it fits and is chosen, else the roll.
    if (! insideWell (l.cardInner[2], 2).isEmpty() && view.pitchWheel)
        return centre;
    const auto a = insideWell (l.cardInner[2], 1);
    if (a.isEmpty())
        return centre;
    const auto style = cardRollStyle (roll);
    const auto columns = rollColumns (view);
    // As many columns as fit the width, but no more than the history holds; with fewer than four
    // the centre stays put.
    const int n = std::min (pitchroll::columnCount (a.getWidth()), columns.length);
    if (n < 4 || style.span <= 0.0f)
        return centre;
    return pitchroll::follow (centre, columns, n, style.span, style.hideSilent);
}

} // namespace glimmerkey::views
