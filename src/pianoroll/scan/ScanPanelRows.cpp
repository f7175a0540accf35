/*
 * Turns the current scan settings into a column of panel rows, gives each row its rectangles, and
 * draws them. One vector passes through three steps: rowsFor copies values out of the analyzer,
 * preferences and panel state as labels, text and normalised positions, layOut fills in the
 * geometry, and paint draws from those rectangles alone. That order matters, because paint indexes
 * rectangles that only layOut creates. The scale s has to be the same in layOut and paint, since
 * paint derives insets and slider tracks from it again. Nothing here writes a setting back.
 */
#include "pianoroll/scan/ScanPanelRows.h"

#include "pianoroll/scan/ScanPanelState.h"
#include "prefs/Preferences.h"
#include "spectral/SpectralAnalyzer.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
// Row heights in unscaled units times s. The offsets in layOut and paint are fitted to these
// numbers: the curve box, for instance, starts 8 down and is 98 tall, which uses up its 106
// exactly. Value, choice, stepper and header rows share the default of 24.
float ScanBodyRow::height (float s) const noexcept
{
    switch (kind)
    {
        case Kind::toggle: return 26.0f * s;
        case Kind::slider: return 34.0f * s;
        case Kind::curveBox: return 106.0f * s;
        default: return 24.0f * s;
    }
}

namespace scanPanelRows
{
namespace
{
using Kind = ScanBodyRow::Kind;
using Id = ScanBodyRow::Id;

ScanBodyRow row (Id id, Kind kind, const juce::String& label)
{
    // The values are positional, so they must follow the order in which ScanBodyRow takes them.
    // The other builders start from this row, which leaves whatever they don't set empty, zero or
    // false.
    ScanBodyRow r { id, kind, label, {}, {}, 0, false, 0.0f, 0.0f, false, {}, {}, {}, {}, {}, {} };
    return r;
}
// units is the width of the value box before scaling; layOut multiplies it by s.
ScanBodyRow value (Id id, const juce::String& label, const juce::String& text, float units)
{
    auto r = row (id, Kind::value, label);
    r.value = text;
    r.units = units;
    return r;
}
ScanBodyRow choice (Id id, const juce::String& label, juce::StringArray options, int selected)
{
    auto r = row (id, Kind::choice, label);
    r.options = std::move (options);
    r.selected = selected;
    return r;
}
ScanBodyRow toggle (Id id, const juce::String& label, bool on)
{
    auto r = row (id, Kind::toggle, label);
    r.on = on;
    return r;
}
// Only the knob position is clamped to 0..1. The text is shown as passed in, so an out-of-range
// setting still reads as its real value.
ScanBodyRow slider (Id id, const juce::String& label, float position, const juce::String& text)
{
    auto r = row (id, Kind::slider, label);
    r.position = juce::jlimit (0.0f, 1.0f, position);
    r.value = text;
    return r;
}
ScanBodyRow stepper (Id id, const juce::String& label, const juce::String& text, float units)
{
    auto r = row (id, Kind::stepper, label);
    r.value = text;
    r.units = units;
    return r;
}
// The cast drops the fraction rather than rounding, so 0.999 reads as 99%.
juce::String percent (float v) { return juce::String ((int) (v * 100.0f)) + "%"; }

// Text that doesn't fit its rectangle is cut short with an ellipsis, which is what the final true
// asks for.
void text (juce::Graphics& g, const juce::String& s, float size, juce::Colour c, juce::Rectangle<float> r,
           juce::Justification j = juce::Justification::centred)
{
    g.setColour (c);
    g.setFont (uikit::uiFontSemiBold (size));
    g.drawText (s, r.toNearestInt(), j, true);
}
} // namespace

// Builds a fresh list for one tab, with all rectangles still empty. A tab number other than 1, 2
// or 3 gives an empty list, for which layOut returns 0.
std::vector<ScanBodyRow> rowsFor (int tab, const spectral::SpectralAnalyzer& a, const prefs::Preferences& prefs,
                                  const ScanPanelState& panel, bool anchorSnap, const juce::String& rangeLabel)
{
    std::vector<ScanBodyRow> rows;
    if (tab == 1)
    {
        // The selected index refers to the order of the option strings, so reordering them means
        // changing the 0 and 1 as well. The same holds for the other choice rows.
        rows.push_back (choice (Id::levelReference, "Level reference", { "EACH FRAME", "WHOLE LAYER" }, a.wholeLayerLevelReference ? 1 : 0));
        // With a custom curve these two sliders are left out, and the rows below move up by 68
        // units.
        if (! a.customCurve)
        {
            // Maps -90..0 dB onto 0..1, so -45 dB puts the knob at 0.5.
            rows.push_back (slider (Id::threshold, "Threshold", (a.thresholdDb + 90.0f) / 90.0f, juce::String ((int) a.thresholdDb) + " dB"));
            // Brightness is shown as a share of 4: a setting of 2 gives position 0.5 and the text
            // 50%.
            const float b = a.brightness / 4.0f;
            rows.push_back (slider (Id::brightness, "Brightness", b, percent (b)));
        }
        rows.push_back (row (Id::curveBox, Kind::curveBox, {}));
        rows.push_back (choice (Id::curve, "Curve", { "SIMPLE", "CUSTOM" }, a.customCurve ? 1 : 0));
        // Shown as on only when there is peak data too, so the switch can read off while the
        // setting itself is enabled.
        rows.push_back (toggle (Id::fineView, "Fine view", a.fineViewEnabled && a.hasPeakData()));
        rows.push_back (value (Id::visibleRange, "Visible range", rangeLabel, 96.0f));
        // The arrow is given as UTF-8 bytes, so it has to go through fromUTF8 to become a single
        // character.
        auto header = row (Id::advanced, Kind::header,
                           juce::String::fromUTF8 (panel.advancedOpen ? "\xe2\x96\xbe" : "\xe2\x96\xb8") + "  Advanced detail");
        // Worked out even when the section is closed, so a collapsed header still reveals changed
        // values. The floats are compared with a tolerance of 0.01 because exact equality would be
        // fragile. The knee counts as well, although it has no slider among the rows below.
        header.modified = std::abs (a.lineWidth) > 0.01f || std::abs (a.noiseSuppression - 0.2f) > 0.01f || a.ridgeSmoothing != 1
                          || std::abs (a.knee - 0.5f) > 0.01f;
        rows.push_back (header);
        if (panel.advancedOpen)
        {
            rows.push_back (slider (Id::lineWidth, "Line width", a.lineWidth / 2.0f, a.lineWidth < 0.05f ? juce::String ("thin") : juce::String (a.lineWidth, 1)));
            rows.push_back (slider (Id::noise, "Noise suppression", a.noiseSuppression, percent (a.noiseSuppression)));
            // The clamp keeps position and text consistent for any stored value. A setting of 2
            // gives position 2/3 and the text "5 cols"; 0 means off.
            const int n = juce::jlimit (0, 3, a.ridgeSmoothing);
            rows.push_back (slider (Id::ridge, "Ridge smoothing", (float) n / 3.0f,
                                    n == 0 ? juce::String ("off - raw ridges") : juce::String (2 * n + 1) + " cols"));
        }
    }
    else if (tab == 2)
    {
        rows.push_back (choice (Id::scanPlace, "Scan", { "BEHIND NOTES", "ABOVE NOTES" }, prefs.scanOverlayOnTop ? 1 : 0));
        rows.push_back (toggle (Id::dimNotes, "Dim unselected notes", prefs.scanGhostNotes));
        rows.push_back (slider (Id::traceSmoothing, "Trace smoothing", panel.traceSmoothing, percent (panel.traceSmoothing)));
        rows.push_back (slider (Id::traceQuantize, "Trace quantize", panel.traceQuantize, percent (panel.traceQuantize)));
    }
    else if (tab == 3)
    {
        // Read once into a local so that the BPM text and the stretch switch agree even if the
        // atomic changes in between. A tempo of zero or less counts as unknown: it shows "--" and
        // forces the switch to read off.
        const double tempo = a.fileTempo.load();
        rows.push_back (value (Id::bpm, "BPM", tempo > 0.0 ? juce::String (tempo, 1) : juce::String ("--"), 56.0f));
        rows.push_back (toggle (Id::stretch, "Stretch to BPM", tempo > 0.0 && a.fileTempoEnabled.load()));
        const double offset = a.userOffsetBeats.load();
        // Offsets within 0.001 of zero show a plain "0", without the beat suffix.
        rows.push_back (value (Id::offset, "Offset", std::abs (offset) > 0.001 ? juce::String (offset, 2) + " b" : juce::String ("0"), 68.0f));
        rows.push_back (toggle (Id::snapAnchor, "Snap anchor", anchorSnap));
        // Positive shifts get an explicit plus sign; negative ones already carry their minus.
        rows.push_back (stepper (Id::octave, "Octave", a.octaveShift > 0 ? "+" + juce::String (a.octaveShift) : juce::String (a.octaveShift), 40.0f));
        rows.push_back (stepper (Id::tune, "Tune", juce::String (juce::roundToInt (a.referencePitch)) + " Hz", 52.0f));
        const char* channels[] = { "Mono", "Left", "Right" };
        // The clamp keeps an unexpected mode from indexing outside the three names.
        rows.push_back (value (Id::channel, "Channel", channels[juce::jlimit (0, 2, a.channelMode)], 64.0f));
    }
    return rows;
}

// Stacks the rows downwards from top and returns the total height used. Tab 2, for example, takes
// 24 + 26 + 34 + 34 = 118 units times s.
float layOut (std::vector<ScanBodyRow>& rows, float top, float left, float right, float s)
{
    const float start = top;
    // Must stay the same font and size that paint uses for option text, or the pills will no
    // longer fit their labels.
    const auto pillFont = uikit::uiFontSemiBold (10.5f);
    for (auto& r : rows)
    {
        const float h = r.height (s);
        r.row = { left, top, right - left, h };
        const float mid = top + h * 0.5f;
        // At least 19 units, but never shorter than the 11-point font that paint uses inside value
        // and stepper boxes.
        const float boxH = juce::jmax (19.0f * s, uikit::uiFontSemiBold (11.0f).getHeight());
        switch (r.kind)
        {
            case Kind::value:
                r.hit = { right - r.units * s, mid - boxH * 0.5f, r.units * s, boxH };
                break;
            case Kind::choice:
            {
                float x = right;
                r.optionRects.assign ((size_t) r.options.size(), {});
                // Goes from the last option to the first so the group ends flush with the right
                // edge yet still reads in order. With s = 1, right = 300 and text widths of 50 and
                // 40, the second pill starts at 244 and the first at 174.
                for (int i = r.options.size(); --i >= 0;)
                {
                    const float w = (float) pillFont.getStringWidthFloat (r.options[i]) + 16.0f * s;
                    x -= w;
                    r.optionRects[(size_t) i] = { x, mid - 9.5f * s, w, 19.0f * s };
                    x -= 4.0f * s;
                }
                break;
            }
            case Kind::toggle:
                // The clickable area is 4 units wider and 3 taller on each side than the visible
                // switch. paint shrinks it by the same amounts, so the two pairs of numbers have
                // to change together.
                r.hit = juce::Rectangle<float> (right - 36.0f * s, mid - 9.0f * s, 36.0f * s, 18.0f * s).expanded (4.0f * s, 3.0f * s);
                break;
            case Kind::slider:
                // Starts 7 units above the 5-unit track that paint draws at 21, and extends 7
                // below it, so the thin track is easier to grab.
                r.hit = { left, top + 21.0f * s - 7.0f * s, right - left, 19.0f * s };
                break;
            case Kind::stepper:
            {
                // Minus button, gap, value box, gap, plus button. With s = 1, units = 40 and right
                // = 300, minus covers 220 to 238, the value 240 to 280 and plus 282 to 300.
                const float total = (18.0f + 2.0f + r.units + 2.0f + 18.0f) * s;
                r.minus = { right - total, mid - boxH * 0.5f, 18.0f * s, boxH };
                r.plus = { right - 18.0f * s, mid - boxH * 0.5f, 18.0f * s, boxH };
                r.hit = { r.minus.getRight() + 2.0f * s, mid - boxH * 0.5f, r.units * s, boxH };
                break;
            }
            case Kind::header:
                // Only the left 60% opens or closes the section, which keeps the right side free
                // for the reset button.
                r.hit = { left, top, (right - left) * 0.6f, h };
                // Without changes the reset rectangle stays empty, so it contains no point and
                // can't be hit.
                if (r.modified)
                    r.reset = { right - 44.0f * s, mid - 7.0f * s, 44.0f * s, 14.0f * s };
                break;
            case Kind::curveBox:
                r.hit = { left, top + 8.0f * s, right - left, 98.0f * s };
                break;
        }
        top += h;
    }
    return top - start;
}

// Expects rows that have been through layOut. A choice row that hasn't would be indexed past the
// end of its empty optionRects.
void paint (juce::Graphics& g, const std::vector<ScanBodyRow>& rows, juce::Colour accent, float s)
{
    for (const auto& r : rows)
    {
        const float mid = r.row.getCentreY();
        if (r.kind != Kind::curveBox && r.kind != Kind::header)
        {
            // A slider's label and value share the strip above the track, so they are centred in
            // the top 21 units and not in the whole row.
            const auto labelArea = r.kind == Kind::slider ? r.row.withHeight (21.0f * s).withTrimmedTop (2.0f * s) : r.row;
            text (g, r.label, 12.0f, juce::Colour (r.kind == Kind::toggle && r.on ? 0xffdfe7f2 : 0xffcbd5e1), labelArea,
                  juce::Justification::centredLeft);
        }
        switch (r.kind)
        {
            case Kind::value:
                g.setColour (juce::Colour (0x1affffff));
                g.fillRoundedRectangle (r.hit, 4.0f * s);
                g.setColour (juce::Colour (0x22ffffff));
                g.drawRoundedRectangle (r.hit, 4.0f * s, 1.0f);
                text (g, r.value, 11.0f, juce::Colour (0xffe4ebf5), r.hit);
                break;
            case Kind::choice:
                for (int i = 0; i < r.options.size(); ++i)
                {
                    const auto o = r.optionRects[(size_t) i];
                    const bool selected = i == r.selected;
                    if (selected)
                        g.setGradientFill (juce::ColourGradient (accent.darker (0.1f), 0.0f, o.getY(), accent.darker (0.4f), 0.0f, o.getBottom(), false));
                    else
                        g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, o.getY(), juce::Colour (0xf0040810), 0.0f, o.getBottom(), false));
                    g.fillRoundedRectangle (o, 3.0f * s);
                    g.setColour (selected ? accent.darker (0.5f) : juce::Colour (0xff475569));
                    g.drawRoundedRectangle (o, 3.0f * s, 0.8f * s);
                    text (g, r.options[i], 10.5f, selected ? juce::Colours::white : juce::Colour (0xff94a3b8), o);
                }
                break;
            case Kind::toggle:
            {
                // Undoes the enlargement made in layOut to get back the visible 36 by 18 switch.
                const auto t = r.hit.reduced (4.0f * s, 3.0f * s);
                g.setColour (r.on ? accent.withAlpha ((juce::uint8) 0xd9) : juce::Colour (0x26ffffff));
                g.fillRoundedRectangle (t, 9.0f * s);
                g.setColour (r.on ? juce::Colours::white : juce::Colour (0xff8b99ad));
                const float knob = 14.0f * s;
                // A 14-unit knob in an 18-unit switch leaves a margin of 2 on every side, hence
                // the 2 at either end.
                g.fillEllipse (r.on ? t.getRight() - knob - 2.0f * s : t.getX() + 2.0f * s, t.getCentreY() - knob * 0.5f, knob, knob);
                break;
            }
            case Kind::slider:
            {
                text (g, r.value, 11.0f, juce::Colour (0xffe4ebf5), r.row.withHeight (21.0f * s).withTrimmedTop (2.0f * s),
                      juce::Justification::centredRight);
                const juce::Rectangle<float> track (r.row.getX(), r.row.getY() + 21.0f * s, r.row.getWidth(), 5.0f * s);
                g.setColour (juce::Colour (0x1effffff));
                g.fillRoundedRectangle (track, 2.5f * s);
                // The filled part is at least 3 units wide so that it stays visible at position 0.
                // The knob below uses the true position.
                const float filled = juce::jmax (3.0f * s, r.position * track.getWidth());
                g.setColour (accent.withAlpha ((juce::uint8) 0xd9));
                g.fillRoundedRectangle (track.withWidth (filled), 2.5f * s);
                const juce::Point<float> knob (track.getX() + r.position * track.getWidth(), track.getCentreY());
                g.setColour (accent.withAlpha ((juce::uint8) 0x2e));
                g.fillEllipse (juce::Rectangle<float> (16.0f * s, 16.0f * s).withCentre (knob));
                g.setColour (juce::Colours::white);
                g.fillEllipse (juce::Rectangle<float> (10.0f * s, 10.0f * s).withCentre (knob));
                break;
            }
            case Kind::stepper:
                for (const auto& [box, label] : { std::pair { r.minus, "-" }, std::pair { r.plus, "+" } })
                {
                    g.setColour (juce::Colour (0x22ffffff));
                    g.fillRoundedRectangle (box, 4.0f * s);
                    text (g, label, 12.0f, juce::Colour (0xffdfe7f2), box);
                }
                g.setColour (juce::Colour (0x14ffffff));
                g.fillRoundedRectangle (r.hit, 4.0f * s);
                text (g, r.value, 11.0f, juce::Colour (0xffe4ebf5), r.hit);
                break;
            case Kind::header:
                text (g, r.label, 12.0f, juce::Colour (0xffcbd5e1), r.row, juce::Justification::centredLeft);
                if (r.modified)
                {
                    g.setColour (juce::Colour (0x1affffff));
                    g.fillRoundedRectangle (r.reset, 3.0f * s);
                    text (g, "RESET", 8.5f, juce::Colour (0xffdfe7f2), r.reset);
                    // Sits 4 units left of the reset button and is placed from its rectangle, so
                    // it follows if that button moves.
                    const juce::Rectangle<float> badge (r.reset.getX() - 4.0f * s - 58.0f * s, mid - 7.0f * s, 58.0f * s, 14.0f * s);
                    g.setColour (juce::Colour (0x2ef59e0b));
                    g.fillRoundedRectangle (badge, 3.0f * s);
                    text (g, "MODIFIED", 8.5f, juce::Colour (0xfff59e0b), badge);
                }
                break;
            // Only the space is reserved here; the curve itself isn't drawn by this function.
            case Kind::curveBox: break;
        }
    }
}
} // namespace scanPanelRows
} // namespace glimmerkey::pianoroll
