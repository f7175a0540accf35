/*
 * Draws the scan panel in one pass from a layout computed for that pass. paint fills the layout's
 * inputs from the paint context, lays the panel out, then draws the card, header, tabs, clipped
 * body, scroll bar and footer in that order, later parts covering earlier ones. The body goes to
 * drawRows, drawExtract or the shared row painter with drawCurveBox, depending on the tab. Empty
 * rectangles in the layout carry meaning here: they mark controls that are scrolled away, disabled
 * or not available. Layers, session and panel state are read but not changed.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/scan/ScanCurveBox.h"
#include "pianoroll/scan/ScanDisplayRange.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"
#include "spectral/ColourCurves.h"
#include "spectral/ScanLayerControls.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll::scanPanel
{
namespace
{
// Amount 0 keeps the colour and 1 gives white.
juce::Colour towardWhite (juce::Colour c, float amount)
{
    return c.interpolatedWith (juce::Colours::white, amount);
}

void darkFace (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, r.getY(), juce::Colour (0xf0040810), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, corner);
}

// The size goes to the font without s. The layout measures header text at 11 and footer chips at
// 10.5 with the same font, so a size changed here alone would no longer fit its box. Text too long
// for the rectangle ends in an ellipsis.
void label (juce::Graphics& g, const juce::String& text, float size, juce::Colour colour, juce::Rectangle<float> r,
            juce::Justification j = juce::Justification::centred)
{
    g.setColour (colour);
    g.setFont (uikit::uiFontSemiBold (size));
    g.drawText (text, r.toNearestInt(), j, true);
}

/** A chip of the footer: the accent gradient when chosen, the dark face otherwise. */
void chip (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& text, bool selected, juce::Colour accent, float s)
{
    if (selected)
    {
        g.setGradientFill (juce::ColourGradient (accent.darker (0.1f), 0.0f, r.getY(), accent.darker (0.4f), 0.0f, r.getBottom(), false));
        g.fillRoundedRectangle (r, 3.0f * s);
        g.setColour (accent.darker (0.5f));
    }
    else
    {
        darkFace (g, r, 3.0f * s);
        g.setColour (juce::Colour (0xff475569));
    }
    g.drawRoundedRectangle (r, 3.0f * s, 0.8f * s);
    label (g, text, 10.5f, selected ? juce::Colours::white : juce::Colour (0xff94a3b8), r);
}

// One colour standing for the layer's whole gradient, taken at level 0.72 for both kinds. The
// custom table has 1024 entries, and 0.72 * 1023 = 736.56, which truncates to the index 736 used
// here.
juce::Colour swatchColour (const spectral::ScanLayer& layer)
{
    const auto& a = *layer.analyzer;
    if (a.isCustomGradient())
    {
        std::vector<spectral::GradientStop> stops;
        for (int i = 0; i < a.gradientStopCount(); ++i)
            stops.push_back (a.gradientStop (i));
        return juce::Colour (spectral::GradientStops::buildLookup (stops)[736]);
    }
    return juce::Colour (spectral::colourMapColour (layer.swatchPreset, 0.72f, 1.0f, a.themeTint));
}

void drawRows (juce::Graphics& g, const ScanPanelLayout& l, const spectral::ScanLayerControls& set, juce::Colour accent)
{
    const float s = l.scale;
    for (int i = 0; i < l.rowCount; ++i)
    {
        const auto& r = l.rows[(size_t) i];
        const auto* layer = set.find (r.layerId);
        // A row is skipped when its layer is gone or when the layout emptied it because its centre
        // lies outside the body.
        if (layer == nullptr || r.row.isEmpty())
            continue;
        if (layer->id == set.activeLayerId())
        {
            const auto band = r.row.reduced (0.0f, 2.0f * s);
            g.setColour (accent.withAlpha (0.11f));
            g.fillRoundedRectangle (band, 4.0f * s);
            g.setColour (accent.withAlpha (0.32f));
            g.drawRoundedRectangle (band, 4.0f * s, 1.0f);
        }
        g.setColour (juce::Colour (layer->visible ? 0xffb9c8dc : 0xff46556b));
        g.drawRoundedRectangle (r.visibility, 3.0f * s, 1.0f);
        // The frame is drawn for every row, the dot inside it for visible layers; hidden layers
        // also get dimmer frame and name colours.
        if (layer->visible)
            g.fillEllipse (juce::Rectangle<float> (3.6f * s, 3.6f * s).withCentre (r.visibility.getCentre()));
        g.setColour (swatchColour (*layer));
        g.fillRoundedRectangle (r.swatch, 3.0f * s);

        const float nameLeft = r.row.getX() + 40.0f * s;
        // The name runs from 40 units in to the left end of the opacity bar. In a row of 288 units
        // that leaves 288 - 116 - 40 = 132.
        const float nameWidth = juce::jmax (20.0f, r.row.getRight() - 116.0f * s - nameLeft);
        juce::String name = layer->name;
        if (layer->analyzer->isAnalysing())
            name << "  ...";
        g.setColour (juce::Colour (layer->visible ? 0xffd4deeb : 0xff65748a));
        g.setFont (uikit::uiFontSemiBold (9.5f));
        // One line, squeezed to 85 percent of its width at most before it is cut short.
        g.drawFittedText (name, juce::Rectangle<float> (nameLeft, r.row.getY(), nameWidth, r.row.getHeight()).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.85f);

        const auto bar = r.opacity;
        const auto track = juce::Rectangle<float> (bar.getX(), bar.getCentreY() - 1.5f * s, bar.getWidth(), 3.0f * s);
        g.setColour (juce::Colour (0x24ffffff));
        g.fillRect (track);
        // Opacity is clamped for drawing and at least 2 units are filled, so the bar does not
        // vanish at 0. An opacity of 0.5 fills 24 of the 48 units, and the knob sits at that end.
        const float filled = juce::jmax (2.0f * s, juce::jlimit (0.0f, 1.0f, layer->opacity) * bar.getWidth());
        g.setColour (accent.withAlpha (0.75f));
        g.fillRect (track.withWidth (filled));
        g.setColour (juce::Colours::white);
        g.fillEllipse (juce::Rectangle<float> (6.0f * s, 6.0f * s).withCentre ({ bar.getX() + filled, bar.getCentreY() }));

        const auto drawChip = [&] (juce::Rectangle<float> c, const juce::String& text, bool on) {
            // The cast picks JUCE's 0..255 alpha overload; the float overload used elsewhere takes
            // 0..1. 0x40 is about a quarter opaque.
            g.setColour (on ? accent.withAlpha ((juce::uint8) 0x40) : juce::Colour (0x12ffffff));
            g.fillRoundedRectangle (c, 3.0f * s);
            label (g, text, 8.5f, on ? towardWhite (accent, 0.2f) : juce::Colour (0xff8291a6), c);
        };
        drawChip (r.solo, "S", layer->solo);
        drawChip (r.up, juce::String::fromUTF8 ("\xe2\x96\xb2"), false);
        drawChip (r.down, juce::String::fromUTF8 ("\xe2\x96\xbc"), false);
        drawChip (r.remove, "x", false);
    }
    // Counts the layers outside the window of four. Six layers scrolled down by one show 1 above
    // and 1 below. The line lies in the 12 extra units that bodyHeight adds from five layers on.
    if (l.rowsAbove + l.rowsBelow > 0 && l.rowCount > 0)
    {
        juce::String hint;
        if (l.rowsAbove > 0)
            hint << juce::String::fromUTF8 ("\xe2\x96\xb4") << " " << l.rowsAbove << "  ";
        if (l.rowsBelow > 0)
            hint << juce::String::fromUTF8 ("\xe2\x96\xbe") << " " << l.rowsBelow;
        const auto last = l.rows[(size_t) l.rowCount - 1].row;
        label (g, hint.trimEnd(), 9.0f, juce::Colour (0xff6b7a90), { last.getX(), last.getBottom(), last.getWidth(), 12.0f * s },
               juce::Justification::centredRight);
    }
}
/** The level curve over -90..0 dB, its points when custom, and the colour strip with its stops. */
void drawCurveBox (juce::Graphics& g, juce::Rectangle<float> box, const spectral::ScanLayer& layer, juce::Colour accent, float s)
{
    // The layout empties the box when its row is scrolled out of the body, so nothing is drawn
    // then.
    if (box.isEmpty())
        return;
    const auto& a = *layer.analyzer;
    g.setColour (juce::Colour (0xff060a12));
    g.fillRoundedRectangle (box, 4.0f * s);
    // The plot keeps 2 units free above and 16 below, where the colour strip goes.
    const float plotTop = box.getY() + 2.0f * s, plotH = box.getHeight() - 18.0f * s, plotBottom = plotTop + plotH;
    // One column per pixel of width. At least two are needed, as the loop divides by n - 1.
    const int n = juce::jmax (2, (int) box.getWidth());
    // The points are put in order once here, rather than again for each column that evaluates
    // them.
    const auto points = a.customCurve ? spectral::normaliseCurvePoints (a.curvePoints) : spectral::CurvePoints {};
    // Takes a position from 0 (-90 dB) to 1 (0 dB) and gives a level held to 0..1, so the drawing
    // below cannot leave the plot.
    const auto curveAt = [&] (float x) {
        return juce::jlimit (0.0f, 1.0f, a.customCurve ? spectral::evaluateCurvePoints (points, x)
                                                       : spectral::levelCurveValue (x, a.thresholdDb, a.knee, a.brightness));
    };
    // Built once before the loops, because colourAt is called for each column of the plot and of
    // the strip. It stays unused with a preset map.
    spectral::ColourLookup custom {};
    if (a.isCustomGradient())
    {
        std::vector<spectral::GradientStop> stops;
        for (int i = 0; i < a.gradientStopCount(); ++i)
            stops.push_back (a.gradientStop (i));
        custom = spectral::GradientStops::buildLookup (stops);
    }
    const auto colourAt = [&] (float v) {
        // Level 1 maps to index 1023, the last entry; the clamp keeps other values inside the
        // table.
        if (a.isCustomGradient())
            return juce::Colour (custom[(size_t) juce::jlimit (0, 1023, (int) (v * 1023.0f))]);
        return juce::Colour (spectral::colourMapColour (layer.swatchPreset, v, 1.0f, a.themeTint));
    };
    juce::Path line;
    for (int j = 0; j < n; ++j)
    {
        const float v = curveAt ((float) j / (float) (n - 1));
        const float x = box.getX() + (float) j;
        // Levels of nearly zero get no column. The rest are at least one pixel high and grow more
        // opaque with level, from about 0.35 up to 0.9.
        if (v > 0.003f)
        {
            g.setColour (colourAt (v).withAlpha (0.35f + 0.55f * v));
            g.fillRect (x, plotBottom - juce::jmax (1.0f, v * plotH), 1.0f, juce::jmax (1.0f, v * plotH));
        }
        // Every second column is enough for the outline, which is collected here and stroked later
        // so that it lies over the columns.
        if (j % 2 == 0)
        {
            const juce::Point<float> at (x, plotBottom - v * plotH);
            if (line.isEmpty())
                line.startNewSubPath (at);
            else
                line.lineTo (at);
        }
    }
    g.setColour (juce::Colour (0x22ffffff));
    // The two lines at one and two thirds of the width mark -60 and -30 dB.
    g.fillRect (box.getX() + box.getWidth() / 3.0f, plotTop, 1.0f, plotH);
    g.fillRect (box.getX() + box.getWidth() * 2.0f / 3.0f, plotTop, 1.0f, plotH);
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.strokePath (line, juce::PathStrokeType (1.5f * s));
    // Custom points are drawn after the curve so their handles stay on top: a faint accent halo of
    // 12 units around a white dot of 7. The level is measured upward from plotBottom.
    if (a.customCurve)
        for (const auto& [px, py] : points)
        {
            const juce::Point<float> at (box.getX() + px * box.getWidth(), plotBottom - py * plotH);
            g.setColour (accent.withAlpha (0.25f));
            g.fillEllipse (juce::Rectangle<float> (12.0f * s, 12.0f * s).withCentre (at));
            g.setColour (juce::Colours::white);
            g.fillEllipse (juce::Rectangle<float> (7.0f * s, 7.0f * s).withCentre (at));
        }
    const auto strip = scanCurveBox::stripOf (box, s);
    for (int j = 0; j < (int) strip.getWidth(); ++j)
    {
        // Dividing by the width less one lets the last column reach position 1. The jmax avoids a
        // division by zero in a strip one pixel wide.
        g.setColour (colourAt ((float) j / juce::jmax (1.0f, strip.getWidth() - 1.0f)));
        g.fillRect (strip.getX() + (float) j, strip.getY(), 1.0f, strip.getHeight());
    }
    g.setColour (juce::Colour (0x33ffffff));
    g.drawRect (strip, 1.0f);
    const auto marker = [&] (float position, juce::Colour colour) {
        const juce::Point<float> at (strip.getX() + position * strip.getWidth(), strip.getCentreY());
        g.setColour (colour);
        g.fillEllipse (juce::Rectangle<float> (6.0f * s, 6.0f * s).withCentre (at));
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.drawEllipse (juce::Rectangle<float> (6.0f * s, 6.0f * s).withCentre (at), 1.0f);
    };
    // A custom gradient shows its own stops, eight at most, in their own colours. A preset has no
    // stops to read here, so markers at the start, middle and end take their colour from the map.
    if (a.isCustomGradient())
        for (int i = 0; i < juce::jmin (8, a.gradientStopCount()); ++i)
            marker (a.gradientStop (i).position, juce::Colour (a.gradientStop (i).colour));
    else
        for (const float position : { 0.0f, 0.5f, 1.0f })
            marker (position, colourAt (position));
    label (g, "-90 dB", 9.0f, juce::Colour (0xff9fb0c8), { box.getX() + 4.0f * s, strip.getY() - 14.0f * s, 80.0f * s, 12.0f * s },
           juce::Justification::centredLeft);
    label (g, a.wholeLayerLevelReference ? "0 = layer's loudest" : "0 = frame peak", 9.0f, juce::Colour (0xff9fb0c8),
           { box.getRight() - 124.0f * s, strip.getY() - 14.0f * s, 120.0f * s, 12.0f * s }, juce::Justification::centredRight);
}

// Writes a position as bar and beat, both counted from 1. Beat 5.5 with 4 beats per bar lies in
// bar index 1 and gives 2:2.5. floor keeps the beat part positive before the start too: -1 becomes
// 0:4.0. beatsPerBar must not be 0; the caller passes at least 1.
juce::String barBeat (double beat, double beatsPerBar)
{
    const double bar = std::floor (beat / beatsPerBar);
    return juce::String ((int) bar + 1) + ":" + juce::String (beat - bar * beatsPerBar + 1.0, 1);
}

void rowLabel (juce::Graphics& g, const juce::String& text, float top, float height, float left, float s)
{
    label (g, text, 12.0f, juce::Colour (0xffcbd5e1), { left, top, 140.0f * s, height }, juce::Justification::centredLeft);
}

// A right-aligned box, `units` wide before scaling and centred in a row of 24 units. Its height
// follows the font when 19 scaled units would be too small for the text.
void valueBox (juce::Graphics& g, const juce::String& text, float top, float right, float units, float s)
{
    const float h = juce::jmax (19.0f * s, uikit::uiFontSemiBold (11.0f).getHeight());
    const juce::Rectangle<float> box (right - units * s, top + (24.0f * s - h) * 0.5f, units * s, h);
    g.setColour (juce::Colour (0x1affffff));
    g.fillRoundedRectangle (box, 4.0f * s);
    g.setColour (juce::Colour (0x22ffffff));
    g.drawRoundedRectangle (box, 4.0f * s, 1.0f);
    label (g, text, 11.0f, juce::Colour (0xffe4ebf5), box.reduced (4.0f * s, 0.0f));
}

// Draws the EXTRACT tab at the row tops the layout chose, which already include the scroll offset.
// It expects pc.scanLayers to be set, which paint has checked before calling.
void drawExtract (juce::Graphics& g, const ScanPanelLayout& l, const RollPaintContext& pc, const ScanExtractionSession& session,
                  juce::Colour accent)
{
    const float s = l.scale, left = l.panel.getX() + 16.0f * s, right = l.panel.getX() + 304.0f * s;
    const auto& e = l.extract;
    const auto& x = session.shown;
    const auto* active = pc.scanLayers->activeLayer();
    const bool classic = session.engine == 1;

    rowLabel (g, "Source", e.sourceTop, 24.0f * s, left, s);
    valueBox (g, active != nullptr ? active->name : juce::String ("-"), e.sourceTop, right, 150.0f, s);
    rowLabel (g, "Range", e.rangeTop, 24.0f * s, left, s);
    juce::String range = "whole layer";
    // The classic engine works on the whole layer, so a selection is not shown for it. Otherwise
    // the selection must be longer than a tiny tolerance; an empty one reads as the whole layer.
    const auto& marks = pc.state.marks;
    if (classic)
        range = "whole layer (classic)";
    else if (marks.selectionActive && marks.selectionEnd > marks.selectionStart + 1.0e-6)
    {
        const auto sig = pc.processor != nullptr ? processor::transportFacet (pc.processor)->timeSignature() : std::pair<int, int> { 4, 4 };
        // Bar length in quarter notes: 4/4 gives 4 and 6/8 gives 4 * 6 / 8 = 3. The two jmax calls
        // keep the denominator and the result from being 0, since barBeat divides by it. Without a
        // processor 4/4 is assumed.
        const double perBar = juce::jmax (1.0, 4.0 * sig.first / juce::jmax (1, sig.second));
        range = "selection " + barBeat (marks.selectionStart, perBar) + " - " + barBeat (marks.selectionEnd, perBar);
    }
    valueBox (g, range, e.rangeTop, right, 150.0f, s);

    // Works out the same rectangles as the layout instead of reading them, because the layout
    // empties the Notes pair for the classic engine while both words are still drawn.
    const auto pills = [&] (float top, const char* name, const char* a, const char* b, int selected) {
        rowLabel (g, name, top, 24.0f * s, left, s);
        const auto font = uikit::uiFontSemiBold (10.5f);
        const float wb = (float) font.getStringWidthFloat (b) + 16.0f * s, wa = (float) font.getStringWidthFloat (a) + 16.0f * s;
        const juce::Rectangle<float> rb (right - wb, top + 2.5f * s, wb, 19.0f * s), ra (rb.getX() - 4.0f * s - wa, top + 2.5f * s, wa, 19.0f * s);
        chip (g, ra, a, selected == 0, accent, s);
        chip (g, rb, b, selected == 1, accent, s);
    };
    pills (e.engineTop, "Engine", "NATIVE", "CLASSIC", classic ? 1 : 0);
    pills (e.notesTop, "Notes", "STRAIGHT", "BENT", session.notesMode == 2 ? 1 : 0);
    // An empty track means bent notes, for which the layout leaves this row out.
    if (! e.keepTrack.isEmpty())
    {
        rowLabel (g, "Keep tuning", e.keepTop, 26.0f * s, left, s);
        const auto t = e.keepTrack;
        g.setColour (session.keepTuning ? accent.withAlpha ((juce::uint8) 0xd9) : juce::Colour (0x26ffffff));
        g.fillRoundedRectangle (t, 9.0f * s);
        g.setColour (session.keepTuning ? juce::Colours::white : juce::Colour (0xff8b99ad));
        const float knob = 14.0f * s;
        // The knob of 14 units keeps 2 units from either end of the track: at the right when on,
        // at the left when off.
        g.fillEllipse (session.keepTuning ? t.getRight() - knob - 2.0f * s : t.getX() + 2.0f * s, t.getCentreY() - knob * 0.5f, knob, knob);
    }

    const bool tracing = session.classic.pending;
    // The classic engine has two fixed texts, chosen by whether a run is pending. The other engine
    // shows its own status, or a hint while that is empty.
    const juce::String status = classic ? juce::String (tracing ? "Classic: extracting..."
                                                                : "Classic: grid extractor, inserts straight into the sketch (undo to revert).")
                                        : (x.status.isNotEmpty() ? x.status
                                                                 : juce::String ("Analyze the active layer with the new engine; preview appears on the roll."));
    label (g, status, 10.5f, juce::Colour (0xffcbd5e1), { left, e.statusTop, right - left, 16.0f * s }, juce::Justification::centredLeft);
    if (! session.warnings.isEmpty())
    {
        const int n = session.warnings.size();
        // There is one line for all warnings, so it gives their number and the text of the first.
        label (g, juce::String (n) + " warning" + (n > 1 ? "s: " : ": ") + session.warnings[0], 10.5f, juce::Colour (0xfff59e0b),
               { left, e.warningTop, right - left, 16.0f * s }, juce::Justification::centredLeft);
    }

    // Notes count only while their preview is shown, so the Accept caption names no number for a
    // hidden preview.
    const int previewCount = x.previewShown ? (int) x.previewNotes.size() : 0;
    const juce::String texts[] = { classic ? juce::String (tracing ? "Extracting...  (click to cancel)" : "Extract (classic)") : x.running ? juce::String ("Analyzing...  (click to cancel)") : juce::String ("Analyze"),
                                   previewCount > 0 && ! classic ? "Accept " + juce::String (previewCount) + " notes" : juce::String ("Accept"),
                                   "Discard preview" };
    for (int i = 0; i < 3; ++i)
    {
        const auto bar = e.buttonBars[(size_t) i];
        // Whether a button can act is read from the layout: an empty hit rectangle means it
        // cannot. The bar is drawn regardless, in fainter colours. The first two buttons take the
        // accent, the last a neutral grey.
        const bool enabled = ! e.buttons[(size_t) i].isEmpty(), primary = i < 2;
        if (primary)
        {
            g.setColour (accent.withAlpha (enabled ? 0.16f : 0.06f));
            g.fillRoundedRectangle (bar, 6.0f * s);
            g.setColour (accent.withAlpha (enabled ? 0.55f : 0.2f));
        }
        else
        {
            g.setColour (juce::Colour (enabled ? 0x18ffffff : 0x08ffffff));
            g.fillRoundedRectangle (bar, 6.0f * s);
            g.setColour (juce::Colour (enabled ? 0x33ffffff : 0x14ffffff));
        }
        g.drawRoundedRectangle (bar, 6.0f * s, 1.0f);
        const auto ink = ! enabled ? juce::Colour (0xff64748b) : primary ? towardWhite (accent, 1.0f / 6.0f) : juce::Colour (0xffe4ebf5);
        label (g, texts[i], 12.0f, ink, bar);
    }
}
} // namespace

// Returns the panel's area rounded to whole pixels, or an empty rectangle when there is no active
// layer and nothing was drawn.
juce::Rectangle<int> paint (const RollPaintContext& pc, ScanPanelState& panel, const ScanExtractionSession& extraction)
{
    auto* set = pc.scanLayers;
    const auto* active = set != nullptr ? set->activeLayer() : nullptr;
    if (active == nullptr)
        return {};
    PanelInputs in;
    in.grid = pc.geometry.noteGridArea();
    in.hostRight = (float) pc.geometry.width();
    in.scale = pc.geometry.uiScale();
    in.tab = pc.preferences.scanPanelTab;
    // Together with the panel state these inputs decide every rectangle. Hover and press must lay
    // out from the same values, or clicks would miss what is shown here.
    in.layers = set;
    fillExtractInputs (in, extraction, extraction.shown);
    in.preferences = &pc.preferences;
    in.anchorSnap = pc.state.panels.scanAnchorSnap;
    in.rangeLabel = scanDisplayRange::label (panel.range);
    // The wheel's areas are stored by the input side (hover and press lay the panel out too).
    auto scroll = panel.scroll;
    // layOut clamps and writes the scroll it is given, so it works on the copy and painting leaves
    // the stored scroll untouched.
    const auto l = layOut (in, panel, scroll);
    if (l.panel.isEmpty())
        return {};
    auto& g = pc.g;
    const float s = l.scale;
    const auto accent = pc.themes.accent();
    const auto pointer = pc.state.hover.lastPointer;
    const auto p = l.panel;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, p.getY(), juce::Colour (0xf2060a12), 0.0f, p.getBottom(), false));
    g.fillRoundedRectangle (p, 7.0f * s);
    {
        juce::Path sheen;
        // The four flags round the top corners only, so the lighter header band ends in a straight
        // edge inside the card.
        sheen.addRoundedRectangle (p.getX(), p.getY(), p.getWidth(), 34.0f * s, 7.0f * s, 7.0f * s, true, true, false, false);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        g.fillPath (sheen);
    }
    g.setColour (juce::Colour (0xff39465e));
    g.drawRoundedRectangle (p, 7.0f * s, s);

    label (g, "Scan", 16.0f, juce::Colours::white, { p.getX() + 16.0f * s, l.header.getY(), 80.0f * s, l.header.getHeight() },
           juce::Justification::centredLeft);
    if (panel.scroll.locked)
    {
        const juce::Rectangle<float> badge (p.getX() + 56.0f * s, p.getY() + 8.0f * s, 48.0f * s, 14.0f * s);
        g.setColour (juce::Colour (0x40f59e0b));
        g.fillRoundedRectangle (badge, 7.0f * s);
        label (g, "LOCKED", 8.0f, juce::Colour (0xfff59e0b), badge);
    }
    g.setColour (juce::Colour (0x28ffffff));
    // Five dots, 6 units apart around 160, the middle of the 320-unit card, so they lie at 148 to
    // 172. They come before the return below and therefore show on a collapsed panel too; on an
    // open one the header buttons are painted over them.
    for (int i = -2; i <= 2; ++i)
        g.fillEllipse (juce::Rectangle<float> (2.0f * s, 2.0f * s).withCentre ({ p.getX() + 160.0f * s + 6.0f * s * (float) i, l.header.getCentreY() }));

    // With the settings hidden only the title and the lock badge show.
    if (panel.collapsed)
        return p.toNearestInt();
    darkFace (g, l.fftButton, 3.0f * s);
    g.setColour (accent.withAlpha (0.65f));
    g.drawRoundedRectangle (l.fftButton, 3.0f * s, 1.0f);
    label (g, l.fftText, 11.0f, juce::Colours::white, l.fftButton);
    // The layout's own rectangle is empty when comparing is not possible, so the place is worked
    // out again to draw the greyed button. It must match the numbers in layOut.
    const juce::Rectangle<float> compare (p.getX() + 166.0f * s, l.header.getCentreY() - 11.0f * s, 42.0f * s, 22.0f * s);
    darkFace (g, compare, 3.0f * s);
    const bool canCompare = ! l.compare.isEmpty();
    g.setColour (canCompare ? accent.withAlpha (0.65f) : juce::Colour (0xff475569));
    g.drawRoundedRectangle (compare, 3.0f * s, 1.0f);
    label (g, "A|B", 11.0f, canCompare ? juce::Colours::white : juce::Colour (0xff64748b), compare);
    // Hover is tested against the last pointer position and brightens the face, frame and text
    // together.
    const bool overClear = l.clear.contains (pointer);
    g.setGradientFill (juce::ColourGradient (juce::Colour (overClear ? 0xe04a1620 : 0xe0301018), 0.0f, l.clear.getY(), juce::Colour (0xf0180810),
                                             0.0f, l.clear.getBottom(), false));
    g.fillRoundedRectangle (l.clear, 3.0f * s);
    g.setColour (juce::Colour (overClear ? 0xfff87171 : 0xffb04a4a));
    g.drawRoundedRectangle (l.clear, 3.0f * s, 1.0f);
    label (g, juce::String::fromUTF8 ("\xe2\x9c\x95") + "  CLEAR", 11.0f, juce::Colour (overClear ? 0xffffffff : 0xfffca5a5), l.clear);

    g.setColour (juce::Colour (0xff2a3446));
    // Drawn before the tabs, across the full width of the card and 3 units below them.
    g.fillRect (p.getX(), l.tabs[0].getBottom() + 3.0f * s, p.getWidth(), 1.0f * s);
    for (int i = 0; i < 5; ++i)
    {
        const auto t = l.tabs[(size_t) i];
        const bool selected = i == l.tab, over = t.contains (pointer);
        g.setColour (juce::Colour (selected ? 0xff0d1120 : over ? 0xff141a2a : 0xff0a0d16));
        g.fillRoundedRectangle (t, 5.0f * s);
        g.setColour (selected ? accent.withAlpha (0.55f) : juce::Colour (over ? 0xff3b4a63 : 0xff222b3c));
        g.drawRoundedRectangle (t, 5.0f * s, selected ? 1.4f * s : 1.0f);
        if (selected)
        {
            g.setColour (accent);
            g.fillRect (t.getX() + 3.0f * s, t.getBottom() - 3.0f * s, t.getWidth() - 6.0f * s, 3.0f * s);
        }
        label (g, tabNames[i], 10.5f, juce::Colour (selected ? 0xffffffff : over ? 0xffc7d2e2 : 0xff7f8ea6), t);
    }

    {
        // The clip lasts for this block, so partly scrolled rows are cut at the body's edge while
        // the scroll bar and footer are drawn unclipped.
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (l.body.toNearestInt());
        if (l.tab == 0)
            drawRows (g, l, *set, accent);
        else if (l.tab == 4)
            drawExtract (g, l, pc, extraction, accent);
        else
        {
            scanPanelRows::paint (g, l.bodyRows, accent, s);
            // The shared painter draws the rows first, then the curve goes into the row that
            // reserves space for it. That row's hit area is the box itself.
            for (const auto& row : l.bodyRows)
                if (row.id == ScanBodyRow::Id::curveBox)
                    drawCurveBox (g, row.hit, *active, accent, s);
        }
    }

    // Half a pixel of overflow is ignored, so rounding does not bring up a bar.
    if (scroll.body.maximum > 0.5f && l.contentHeight > 0.0f)
    {
        const auto b = l.body;
        const juce::Rectangle<float> track (b.getRight() - 5.0f * s - 3.0f * s, b.getY(), 3.0f * s, b.getHeight());
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 20));
        g.fillRect (track);
        // The thumb's share of the track is the body's share of the content, but at least 12
        // units. With a body of 74 and content of 244 it is 74 * 74 / 244, about 22.
        const float thumb = juce::jmax (12.0f * s, track.getHeight() * b.getHeight() / l.contentHeight);
        // The offset is spread over the track left free by the thumb, so the greatest offset puts
        // the thumb exactly at the bottom. The test above keeps the divisor away from 0.
        const float top = track.getY() + (track.getHeight() - thumb) * scroll.body.offset / scroll.body.maximum;
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 72));
        g.fillRect (track.withY (top).withHeight (thumb));
    }

    const auto f = l.footer;
    g.setColour (juce::Colour (0xff0a0e1a));
    // Drawn one pixel in from the sides and bottom to leave the card's outline visible.
    g.fillRect (f.reduced (1.0f, 0.0f).withTrimmedBottom (1.0f));
    g.setColour (juce::Colour (0xff2a3446));
    g.fillRect (f.getX(), f.getY(), f.getWidth(), 1.0f * s);
    const auto& a = *active->analyzer;
    // The atomic flag is read once, so the chips, the track and the knob agree even if it changes
    // during the paint.
    const bool playing = a.playbackEnabled.load();
    // With playback off the synth is heard alone, choice 1. With it on, scanAudioOnly decides
    // between the audio alone, 0, and both, 2.
    const int choice = ! playing ? 1 : (set->scanAudioOnly() ? 0 : 2);
    const char* choices[] = { "AUDIO", "SYNTH", "BOTH" };
    for (int i = 0; i < 3; ++i)
        chip (g, l.monitorChoices[(size_t) i], choices[i], i == choice, accent, s);
    chip (g, l.trace, "TRACE", panel.traceEnabled, accent, s);
    const auto t = l.monitorTrack;
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (playing ? 30 : 16)));
    g.fillRoundedRectangle (t, 2.0f * s);
    // The gain is held to 0..1 and at least 3 units are filled. The level stays readable with
    // playback off, in fainter colours.
    const float filled = juce::jmax (3.0f * s, juce::jlimit (0.0f, 1.0f, a.playbackGain.load()) * t.getWidth());
    g.setColour (accent.withAlpha (playing ? 0.85f : 0.3f));
    g.fillRoundedRectangle (t.withWidth (filled), 2.0f * s);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (playing ? 255 : 102)));
    g.fillEllipse (juce::Rectangle<float> (7.0f * s, 7.0f * s).withCentre ({ t.getX() + filled, t.getCentreY() }));
    return p.toNearestInt();
}
} // namespace glimmerkey::pianoroll::scanPanel
