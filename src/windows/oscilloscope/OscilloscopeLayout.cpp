/*
 * Turns the panel's size, scale, flags and label texts into rectangles, with no state kept between
 * calls. compute works from the top row down to the footer and then the picker, and later
 * rectangles hang on earlier ones: the footer's controls on its rows, the picker on the swatch.
 * The compact form leaves early with few of them. Texts are measured here, so the place of a
 * control can depend on its font and wording. keepInside stands apart and limits where a panel may
 * sit in its parent.
 */
#include "windows/oscilloscope/OscilloscopeLayout.h"

#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::windows
{
namespace
{
float textWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat (text);
}
} // namespace

OscilloscopeLayout OscilloscopeLayout::compute (const Input& in)
{
    OscilloscopeLayout l;
    const float u = in.unit;
    const float w = (float) in.width, h = (float) in.height;

    l.resizeGrip = { w - 17.0f * u, h - 17.0f * u, 14.0f * u, 14.0f * u };
    if (in.compact)
    {
        l.viewArea = { 0.0f, 0.0f, w, h };
        if (! in.locked && in.mouseOver)
        {
            l.moveHandle = { 4.0f * u, 4.0f * u, 18.0f * u, 18.0f * u };
            l.backgroundToggle = { w - 28.0f * u, h - 24.0f * u, 20.0f * u, 18.0f * u };
        }
        if (in.locked)
        {
            const float tw = textWidth (uikit::uiFontSemiBold (9.0f), "LOCKED") + 6.0f * u;
            l.lockedText = { w - 4.0f * u - tw, 4.0f * u, tw, 14.0f * u };
        }
        // Leaves footerShown false and the picker empty, even with pickerOpen set.
        return l;
    }

    const float pillWidth = textWidth (uikit::uiFontSemiBold (10.0f), in.title) + 18.0f * u;
    l.titlePill = { 8.0f * u, 6.0f * u, pillWidth, 20.0f * u };
    // These controls hang on the right edge. At unit 1 and width 300 the close button spans 272 to
    // 292, the toggle 248 to 266 and the swatch 226 to 242.
    l.close = { w - 28.0f * u, 6.0f * u, 20.0f * u, 20.0f * u };
    l.backgroundToggle = { w - 52.0f * u, 8.0f * u, 18.0f * u, 16.0f * u };
    l.swatch = { w - 74.0f * u, 8.0f * u, 16.0f * u, 16.0f * u };
    // The footer lies over the lower part of this area instead of shrinking it, so the view keeps
    // its size when the mouse enters. The limit of 0 covers panels under 40u high.
    l.viewArea = { 8.0f * u, 32.0f * u, w - 16.0f * u, std::max (h - 40.0f * u, 0.0f) };

    l.footerShown = in.mouseOver || in.pickerOpen;
    if (l.footerShown)
    {
        // Wave and XY need a control row above the info row; Chord and Groove put their controls
        // in the info row and do with the lower band.
        const bool withControls = in.view == View::wave || in.view == View::xy;
        const float band = (withControls ? 46.0f : 24.0f) * u;
        l.footer = { 0.0f, h - band, w, band };
        l.infoRow = { 12.0f * u, h - 20.0f * u, w - 24.0f * u, 16.0f * u };
        const float left = 12.0f * u, right = w - 12.0f * u;
        if (withControls)
            l.controlRow = { left, l.footer.getY() + 3.0f * u, right - left, 20.0f * u };
        const float rowCentre = l.controlRow.getCentreY();

        if (in.view == View::wave)
        {
            const auto modeFont = uikit::uiFontSemiBold (8.5f);
            float widest = 0.0f;
            for (const char* label : { "Follow", "MIDI", "Snap", "Free" })
                widest = std::max (widest, textWidth (modeFont, label));
            const float bw = std::max (44.0f * u, widest + 12.0f * u);
            // Four equal widths and three gaps of 3u end at the right margin: with unit 1, width
            // 400 and buttons 44 wide, x starts at 388 - 176 - 9 = 203.
            float x = right - 4.0f * bw - 3.0f * 3.0f * u;
            for (auto& button : l.modeButtons)
            {
                button = { x, rowCentre - 8.0f * u, bw, 16.0f * u };
                x += bw + 3.0f * u;
            }
            if (in.waveMode == 1)
            {
                const float lw = std::max (textWidth (modeFont, in.learnLabel) + 12.0f * u, 48.0f * u);
                l.learn = { l.modeButtons[0].getX() - 6.0f * u - lw, rowCentre - 8.0f * u, lw, 16.0f * u };
            }
            if (in.waveMode == 2)
            {
                const auto snapFont = uikit::uiFontSemiBold (8.0f);
                float widestSnap = 0.0f;
                for (const char* label : { "1/16", "1/8", "1/4", "1/2", "1 bar" })
                    widestSnap = std::max (widestSnap, textWidth (snapFont, label));
                const float sw = std::max (32.0f * u, widestSnap + 8.0f * u);
                float sx = left;
                for (auto& button : l.snapButtons)
                {
                    button = { sx, rowCentre - 8.0f * u, sw, 16.0f * u };
                    sx += sw + 2.0f * u;
                }
            }
            if (in.waveMode == 0)
            {
                const auto lowFont = uikit::uiFontSemiBold (9.0f);
                const float lw = std::max (44.0f * u, std::max (textWidth (lowFont, "Low"), textWidth (lowFont, "High")) + 12.0f * u);
                const float lh = std::min (20.0f * u, 18.0f * u);
                l.lowHigh[0] = { left, rowCentre - lh / 2.0f, lw, lh };
                l.lowHigh[1] = { left + lw + 3.0f * u, rowCentre - lh / 2.0f, lw, lh };
            }
        }
        else if (in.view == View::xy)
        {
            // Two gaps of 4u come off before the split in three: a row of 308 at unit 1 gives
            // sliders 100 wide at 12, 116 and 220.
            const float sw = (l.controlRow.getWidth() - 8.0f * u) / 3.0f;
            for (int i = 0; i < 3; ++i)
                l.xySliders[(size_t) i] = { left + i * (sw + 4.0f * u), rowCentre - 7.0f * u, sw, 14.0f * u };
        }
        else if (in.view == View::chord)
        {
            const auto font = uikit::uiFont (9.0f);
            const auto row = l.infoRow;
            // Each control starts where the one before it ends. The slider stands before the
            // value, so a value text that changes width during a drag moves SYNC but not the
            // slider.
            l.spinLabel = { row.getX(), row.getY(), textWidth (font, "SPIN") + 6.0f * u, row.getHeight() };
            l.spinSlider = { l.spinLabel.getRight() + 2.0f * u, row.getY() + 5.0f * u, 70.0f * u, 6.0f * u };
            l.spinValue = { l.spinSlider.getRight() + 6.0f * u, row.getY(), textWidth (font, in.spinValue) + 4.0f * u, row.getHeight() };
            l.syncToggle = { l.spinValue.getRight() + 4.0f * u, row.getY() + 2.0f * u, textWidth (font, "SYNC") + 10.0f * u, 12.0f * u };
        }
        else
        {
            const auto font = uikit::uiFont (9.0f);
            const auto row = l.infoRow;
            l.fadeLabel = { row.getX(), row.getY(), textWidth (font, "FADE") + 6.0f * u, row.getHeight() };
            l.fadeSlider = { l.fadeLabel.getRight() + 2.0f * u, row.getY() + 5.0f * u, 86.0f * u, 6.0f * u };
            const float valueWidth = textWidth (font, in.fadeValue);
            l.fadeValue = { l.fadeSlider.getRight() + 6.0f * u, row.getY(), valueWidth + 4.0f * u, row.getHeight() };
            const float sx = l.fadeValue.getX() + valueWidth + 6.0f * u + 10.0f * u;
            l.sustainBox = { sx, row.getCentreY() - 4.5f * u, 9.0f * u, 9.0f * u };
            l.sustainLabel = { l.sustainBox.getRight() + 4.0f * u, row.getY(), textWidth (font, "SUSTAIN") + 2.0f * u, row.getHeight() };
            l.sustainHit = { sx, row.getY(), l.sustainLabel.getRight() - sx, row.getHeight() };
        }
    }

    if (in.pickerOpen)
    {
        const float pw = 160.0f * u, ph = 130.0f * u;
        // Centred under the swatch, then kept 4u inside the panel. At unit 1 and width 300 the
        // wish is 234 - 80 = 154 and the limit 136. The inner max keeps jlimit's upper bound from
        // falling below its lower one on a narrow panel.
        const float px = juce::jlimit (4.0f * u, std::max (4.0f * u, w - 164.0f * u), l.swatch.getCentreX() - 80.0f * u);
        l.picker = { px, l.swatch.getBottom() + 4.0f * u, pw, ph };
        // The 38u taken off hold the margins, the hue bar and the bottom row: at unit 1, 4 + 92 +
        // 4 + 12 + 3 + 14 = 129 of 130.
        l.pickerSquare = { px + 4.0f * u, l.picker.getY() + 4.0f * u, pw - 8.0f * u, ph - 38.0f * u };
        l.pickerHue = { l.pickerSquare.getX(), l.pickerSquare.getBottom() + 4.0f * u, l.pickerSquare.getWidth(), 12.0f * u };
        const float rowY = l.pickerHue.getBottom() + 3.0f * u;
        const auto small = uikit::uiFontSemiBold (8.0f);
        const float rw = std::max (textWidth (small, "Reset") + 10.0f * u, 40.0f * u);
        l.pickerReset = { l.picker.getRight() - 4.0f * u - rw, rowY, rw, 14.0f * u };
        l.pickerByVolume = { px + 4.0f * u, rowY + 2.5f * u, 9.0f * u, 9.0f * u };
        l.pickerByVolumeLabel = { l.pickerByVolume.getRight() + 4.0f * u, rowY,
                                  textWidth (uikit::uiFont (8.0f), "By volume") + 4.0f * u, 14.0f * u };
    }
    return l;
}

juce::Rectangle<int> OscilloscopeLayout::keepInside (juce::Rectangle<int> bounds, juce::Point<int> parentSize, float unit, bool compact)
{
    // The strip that has to stay visible, never more than the panel's own size. A full panel of
    // 300 by 200 at unit 1 in a parent of 1000 by 600 gets m = 80 and n = 32, so x runs from -220
    // to 920 and y from 0 to 568.
    const int m = std::min ((int) std::floor ((compact ? 40.0f : 80.0f) * unit), bounds.getWidth());
    const int n = std::min ((int) std::floor ((compact ? 40.0f : 32.0f) * unit), bounds.getHeight());
    const int x = juce::jlimit (m - bounds.getWidth(), std::max (m - bounds.getWidth(), parentSize.x - m), bounds.getX());
    // A compact panel may go above the top until n is left; a full one may not, as its title pill
    // and close button sit there.
    const int minY = compact ? n - bounds.getHeight() : 0;
    const int y = juce::jlimit (minY, std::max (minY, parentSize.y - n), bounds.getY());
    return bounds.withPosition (x, y);
}
} // namespace glimmerkey::windows
