/*
 * Paints the video window's content from the rectangles in `places` and the state other methods
 * leave behind. paint() lays down the background and bars, then the top text, the readout, the
 * timeline and the video area's messages. An empty rectangle skips its part. Times become x
 * positions through stripX(), which the mouse code uses too, so what is drawn and what can be
 * grabbed agree.
 */
#include "windows/video/window/VideoWindowContent.h"

#include "uikit/UiFonts.h"
#include "windows/video/media/VideoFileChecks.h"

#include <cmath>

namespace glimmerkey::windows
{
namespace
{
/** Draws `text` left-aligned in a slot as wide as the text plus 2 px from `x`; false (nothing
    drawn) when it does not fit before `right`. */
bool drawReadoutText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour, float& x,
                      float right, juce::Rectangle<int> box, float gapAfter)
{
    // Moves `x` to the next free slot on success and leaves it alone on failure. A 40 px text at x
    // 19 with a gap of 8 takes 42 px and leaves x at 69.
    const float width = font.getStringWidthFloat (text) + 2.0f;
    if (x + width > right)
        return false;
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, juce::Rectangle<float> (x, (float) box.getY(), width, (float) box.getHeight()), juce::Justification::centredLeft, false);
    x += width + gapAfter;
    return true;
}
} // namespace

void VideoWindow::Content::paint (juce::Graphics& g)
{
    const auto pal = window.palette();
    g.fillAll (pal[VideoPalette::background]);
    g.setColour (pal[VideoPalette::panel]);
    g.fillRect (places.topBar);
    g.fillRect (places.controls);
    g.setColour (pal[VideoPalette::divider].withAlpha ((juce::uint8) 0xCC));
    // A bar of height 0 is hidden, so its divider line is left out as well.
    if (places.topBar.getHeight() > 0)
        g.fillRect (0, places.topBar.getBottom() - 1, getWidth(), 1);
    if (places.controls.getHeight() > 0)
        g.fillRect (0, places.controls.getY(), getWidth(), 1);

    // Top-bar text.
    if (! places.topText.isEmpty())
    {
        const auto& path = window.videoLink.path;
        juce::String text;
        juce::Colour colour = pal[VideoPalette::dimText];
        // The file on disk is checked just when a path is remembered but no video is open; an open
        // video shows its name without that check.
        if (window.open)
        {
            text = videoFileName (path);
            colour = pal[VideoPalette::text];
        }
        else if (path.isEmpty())
            text = "no video";
        else if (isReadableRegularFile (videoFileAt (path)))
            text = "remembered by this sketch";
        else
        {
            text = "missing: " + path;
            colour = pal[VideoPalette::error];
        }
        g.setColour (colour);
        g.setFont (uikit::uiCondensedFont (11.0f));
        // Leaves 4 px free on each side; the jmax keeps a very narrow slot from getting a negative
        // width.
        g.drawText (text, places.topText.withTrimmedLeft (4).withWidth (juce::jmax (0, places.topText.getWidth() - 8)),
                    juce::Justification::centredLeft, true);
    }

    if (! places.readout.isEmpty())
        paintReadout (g, places.readout);
    drawTimeline (g, places.strip);
    paintVideoArea (g);
}

// Writes the pieces in order of importance: status, time, frame, then the info items. The first
// that does not fit ends the row, so a narrow box loses its tail first, and a shorter later piece
// is not squeezed in.
void VideoWindow::Content::paintReadout (juce::Graphics& g, juce::Rectangle<int> box)
{
    const auto pal = window.palette();
    g.setColour (juce::Colour (0xd9000000));
    g.fillRoundedRectangle (box.toFloat(), 4.0f);
    g.setColour (juce::Colour (0x30ffffff));
    g.drawRoundedRectangle (box.toFloat().reduced (0.5f), 4.0f, 1.0f);

    float x = (float) box.getX() + 9.0f;
    const float right = (float) box.getRight() - 9.0f;
    if (statusText.isNotEmpty()
        && ! drawReadoutText (g, statusText, uikit::uiCondensedFontSemiBold (10.5f), pal[VideoPalette::highlight], x, right, box, 8.0f))
        return;
    if (! drawReadoutText (g, timeText, uikit::uiCondensedFontSemiBold (13.0f), juce::Colour (0xfff1f5f9), x, right, box, 10.0f))
        return;
    if (frameText.isNotEmpty()
        && ! drawReadoutText (g, frameText, uikit::uiCondensedFont (10.5f), juce::Colour (0xffcbd5e1), x, right, box, 10.0f))
        return;
    const auto small = uikit::uiCondensedFont (10.5f);
    // The separator goes before each item, which also sets the first one apart from the time or
    // frame text.
    for (const auto& item : infoItems)
    {
        if (! drawReadoutText (g, juce::String::fromUTF8 ("\xc2\xb7"), small, juce::Colour (0xff64748b), x, right, box, 8.0f))
            return;
        if (! drawReadoutText (g, item, small, juce::Colour (0xffa8b3c4), x, right, box, 10.0f))
            return;
    }
}

// Writes over the video area when there is no healthy picture to show, or labels the time outside
// the video.
void VideoWindow::Content::paintVideoArea (juce::Graphics& g)
{
    const auto pal = window.palette();
    const auto area = places.video;
    if (area.isEmpty())
        return;
    // An error text or a failed player brings up the message even while a video is open and ready.
    if (window.open && player.ready() && errorText.isEmpty() && ! player.failed())
    {
        // 0 means inside the video, 1 before its start, and other values past its end. The label
        // takes a band of at most 18 px at the top.
        if (window.edge != 0)
        {
            g.setColour (pal[VideoPalette::dimText]);
            g.setFont (uikit::uiCondensedFontSemiBold (11.0f));
            g.drawText (window.edge == 1 ? "BEFORE THE VIDEO STARTS" : "PAST THE END OF THE VIDEO",
                        area.withHeight (juce::jmin (18, area.getHeight())), juce::Justification::centred, false);
        }
        return;
    }
    juce::String message;
    // The error comes first, so a failed load is not shown as still loading.
    if (errorText.isNotEmpty())
        message = errorText;
    else if (window.open)
        message = "Loading " + videoFileName (window.videoLink.path) + "...";
    else
        message = juce::String ("LOAD VIDEO opens an MP4, MOV or MKV. It locks to the playhead;") + "\r\n"
                  + "ALIGN -1f / +1f and FRAME = PLAYHEAD set the alignment. FIT sizes the window to the picture." + "\r\n"
                  + "H.264 always plays; so do HEVC, VP9, AV1 and the other codecs of this system's FFmpeg.";
    g.setColour (errorText.isNotEmpty() ? pal[VideoPalette::error] : pal[VideoPalette::dimText]);
    g.setFont (uikit::uiFont (14.0f));
    g.drawFittedText (message, area.reduced (20), juce::Justification::centred, 4);
}

// Draws a 15 px ruler with a lane below it. Later layers cover earlier ones: second marks, sound
// envelope, anchor, markers and, on top, the play head.
void VideoWindow::Content::drawTimeline (juce::Graphics& g, juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;
    const auto pal = window.palette();
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto lower = juce::Rectangle<int> (x, y + 15, w, juce::jmax (0, h - 15));
    g.setColour (paletteDarker (pal[VideoPalette::background], 0.15f));
    g.fillRect (lower);
    g.setColour (pal[VideoPalette::ruler]);
    g.fillRect (x, y, w, juce::jmin (15, h));
    g.setColour (pal[VideoPalette::divider].withAlpha (0.9f));
    g.fillRect (x, y + 14, w, 1);

    // The same fallback as in stripX(), so the sound track's length gives a scale before the
    // video's is known. With neither, just the empty ruler and lane are drawn.
    const double d = window.videoDuration() > 0.0 ? window.videoDuration() : waveDuration;
    if (! (d > 0.0))
        return;
    const float x0 = (float) x + 6.0f;
    const float tw = (float) w - 12.0f;

    // Seconds.
    const double step = d > 120.0 ? 30.0 : d > 40.0 ? 10.0 : d > 12.0 ? 5.0 : 1.0;
    // Longer videos get wider steps to keep the labels apart: 60 s is marked every 10 s, seven
    // marks in all, and 130 s every 30 s, five marks from 0 to 120.
    g.setFont (uikit::uiCondensedFont (9.5f));
    // The small tolerance keeps the last mark when the length is a whole number of steps but
    // rounding puts it a hair below.
    for (double s = 0.0; s <= d + 1e-9; s += step)
    {
        const float px = stripX (s);
        g.setColour (pal[VideoPalette::divider].withAlpha ((juce::uint8) 0x59));
        g.fillRect (px, (float) lower.getY(), 1.0f, (float) lower.getHeight());
        g.setColour (pal[VideoPalette::rulerText].withAlpha ((juce::uint8) 0xE6));
        g.drawText (juce::String ((int) std::lround (s)) + "s", juce::Rectangle<float> (px + 3.0f, (float) y + 1.0f, 40.0f, 13.0f),
                    juce::Justification::centredLeft, false);
        g.setColour (pal[VideoPalette::rulerText].withAlpha ((juce::uint8) 0x80));
        g.fillRect (px, (float) y + 10.0f, 1.0f, 4.0f);
    }

    // Sound-track envelope.
    const int yc = y + 15 + (h - 15) / 2;
    if (envelope.empty())
    {
        g.setColour (pal[VideoPalette::divider].withAlpha ((juce::uint8) 0xB2));
        g.fillRect (x0, (float) yc - 0.5f, tw, 1.0f);
        if (waveStatus.isNotEmpty())
        {
            // Why there is no strip (no sound track, silence, a failure).
            const auto font = uikit::uiCondensedFont (10.0f);
            const auto text = "sound track: " + waveStatus;
            const float width = font.getStringWidthFloat (text) + 12.0f;
            const auto box = juce::Rectangle<float> (width, 14.0f).withCentre ({ x0 + tw / 2.0f, (float) yc });
            // Covers the centre line behind the text so that it stays readable.
            g.setColour (paletteDarker (pal[VideoPalette::background], 0.15f));
            g.fillRect (box);
            g.setColour (pal[VideoPalette::dimText]);
            g.setFont (font);
            g.drawText (text, box, juce::Justification::centred, false);
        }
    }
    else
    {
        g.setColour (pal[VideoPalette::accent].withAlpha ((juce::uint8) 0x99));
        const int columns = (int) tw;
        const size_t n = envelope.size();
        const float halfHeight = (float) (h - 15) / 2.0f - 3.0f;
        // Each pixel column shows the highest envelope value in its share, so short peaks survive
        // on a long video. With 1024 values over 256 px, column 3 reads values 12 to 15.
        for (int i = 0; i < columns; ++i)
        {
            size_t from = (size_t) std::floor ((double) i / tw * (double) n);
            size_t to = (size_t) std::floor ((double) (i + 1) / tw * (double) n);
            // Keeps at least one value per column when there are fewer values than pixels: with 64
            // values over 256 px, column 5 starts and ends at 1, and the end is raised to 2.
            // Capping `from` at n - 1 also keeps the limits of the jlimit in order.
            from = juce::jmin (from, n - 1);
            to = juce::jlimit (from + 1, n, to);
            float peak = 0.0f;
            for (size_t k = from; k < to; ++k)
                peak = juce::jmax (peak, envelope[k]);
            // At least 1 px each way, so silence still shows as a thin line. In a strip 75 px
            // high, halfHeight is 27, and a peak of 0.5 gives a bar 27 px tall.
            const float height = juce::jmax (peak * halfHeight, 1.0f);
            g.fillRect (x0 + (float) i, (float) yc - height, 1.0f, 2.0f * height);
        }
    }

    // Anchor handle.
    const bool hot = anchorHover || anchorDrag;
    // An anchor outside the video is drawn at the nearer end, since stripX() clamps it.
    const float xa = stripX (window.videoLink.anchorSec);
    const auto green = juce::Colour (0xff22c55e);
    g.setColour (green.withAlpha (hot ? 1.0f : 0.85f));
    const float lineWidth = hot ? 2.0f : 1.5f;
    g.fillRect (xa - lineWidth / 2.0f, (float) lower.getY(), lineWidth, (float) lower.getHeight());
    juce::Path handle;
    handle.addTriangle (xa - 8.0f, (float) y + 15.0f, xa + 8.0f, (float) y + 15.0f, xa, (float) y + 26.0f);
    g.fillPath (handle);
    const auto labelFont = uikit::uiCondensedFontSemiBold (9.5f);
    const auto& link = window.videoLink;
    // Compares with a tolerance, so a beat that is 0 but for rounding still reads as the roll
    // start; beat 4.5 reads "BEAT 4.50".
    const juce::String label = std::abs (link.anchorBeat) < 1e-6 ? juce::String ("ROLL START") : "BEAT " + juce::String (link.anchorBeat, 2);
    const float labelWidth = labelFont.getStringWidthFloat (label) + 10.0f;
    // Shifts the label left when it would run past the strip: with the right edge at 222, a 50 px
    // label for an anchor at 190 starts at 172, not 194.
    const float labelX = juce::jmin (xa + 4.0f, (float) area.getRight() - labelWidth);
    const juce::Rectangle<float> labelBox (labelX, (float) area.getBottom() - 17.0f, labelWidth, 14.0f);
    g.setColour (green.withAlpha (hot ? 1.0f : 0.9f));
    g.fillRoundedRectangle (labelBox, 2.0f);
    g.setColour (juce::Colour (0xff052e12));
    g.setFont (labelFont);
    g.drawText (label, labelBox, juce::Justification::centred, false);

    // Markers.
    for (const auto& marker : link.markers)
    {
        const float px = stripX (marker.t);
        g.setColour (juce::Colour (0xe6f59e0b));
        g.fillRect (px, (float) lower.getY(), 1.0f, (float) lower.getHeight());
        // The minimum of 22 px keeps a marker with a short or empty label visible as a tag.
        const float boxWidth = juce::jmax (labelFont.getStringWidthFloat (marker.label) + 8.0f, 22.0f);
        const juce::Rectangle<float> box (px, (float) y + 18.0f, boxWidth, 12.0f);
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (juce::Colour (0xff1a1205));
        g.drawText (marker.label, box.withTrimmedLeft (4.0f), juce::Justification::centredLeft, false);
    }

    // Video play head.
    if (window.open && player.ready())
    {
        // Comes from the window's video time, the same value that the frame steps and new markers
        // start from.
        const float xp = stripX (window.videoTime());
        g.setColour (pal[VideoPalette::playhead]);
        g.fillRect (xp - 1.0f, (float) lower.getY(), 2.0f, (float) lower.getHeight());
        juce::Path head;
        head.addTriangle (xp - 5.0f, (float) y + 2.0f, xp + 5.0f, (float) y + 2.0f, xp, (float) y + 16.0f);
        g.fillPath (head);
    }
}
} // namespace glimmerkey::windows
