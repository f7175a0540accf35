/*
 * Paints the open card over the roll in one pass, using the full-size layout under its `fit`
 * transform. A few small helpers draw boxes, text, segment rows and the waveform, while `paint`
 * sets the order: section sync, veil, transform, card, rows, controls, buttons. Everything drawn
 * after the transform must use full-size coordinates. The pass also has side effects on the card
 * state: it syncs the section before anything reads it and moves the live BPM field over its
 * painted box.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/scan/ScanAudioCard.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/scan/ScanAudioCardText.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "spectral/ScanLayerControls.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll::scanAudioCard
{
namespace
{
// Shrinks each channel's distance to 255 by a factor of 1.2, so dark channels gain most and white
// stays white: 0 becomes 43, 100 becomes 126. Alpha is kept.
juce::Colour brighter20 (juce::Colour c)
{
    const auto up = [] (juce::uint8 v) { return (juce::uint8) (255 - (int) ((255 - v) / 1.2f)); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

// Multiplies the channels by k and keeps alpha. Clamping before the narrowing cast stops a k above
// 1 from wrapping a bright channel round to a dark one.
juce::Colour scaled (juce::Colour c, float k)
{
    const auto m = [k] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) ((float) v * k)); };
    return juce::Colour (m (c.getRed()), m (c.getGreen()), m (c.getBlue()), c.getAlpha());
}

/** Outlines sit on the rectangle inset by half a pixel. */
juce::Rectangle<float> outlineOf (juce::Rectangle<float> r)
{
    // A one-pixel stroke is centred on its path, so the inset keeps it within the rectangle: x 10
    // and width 20 give a path from 10.5 to 29.5, inked from 10 to 30. Sizes stop at zero for
    // rectangles narrower than a pixel.
    return { r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f), juce::jmax (0.0f, r.getHeight() - 1.0f) };
}

// Fills first, then strokes, so the line stays on top of the fill at the edge.
void box (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour fill, juce::Colour line, float lineWidth = 1.0f)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, corner);
    g.setColour (line);
    g.drawRoundedRectangle (outlineOf (r), corner, lineWidth);
}

// Text that does not fit its rectangle ends in an ellipsis. The rectangle is rounded to whole
// units before drawing.
void text (juce::Graphics& g, const juce::String& s, const juce::Font& f, juce::Colour c, juce::Rectangle<float> r,
           juce::Justification j = juce::Justification::centredLeft)
{
    g.setColour (c);
    g.setFont (f);
    g.drawText (s, r.toNearestInt(), j, true);
}

/** A row of joined segments: only the outer corners are rounded, so it reads as one pill. */
void segmentRow (juce::Graphics& g, const juce::Rectangle<float>* segments, int count, int selected, const char* const* labels,
                 float fontSize, juce::Colour accent, float s)
{
    for (int i = 0; i < count; ++i)
    {
        const auto r = segments[i];
        // A `selected` outside 0 to count - 1 simply lights no segment.
        const bool first = i == 0, last = i == count - 1, on = i == selected;
        juce::Path shape;
        const auto o = outlineOf (r);
        // The four flags curve the top left, top right, bottom left and bottom right corners in
        // that order, hence the repeated first, last.
        shape.addRoundedRectangle (o.getX(), o.getY(), o.getWidth(), o.getHeight(), 6.0f * s, 6.0f * s, first, last, first, last);
        g.setColour (on ? accent.withAlpha (0.18f) : juce::Colour (0x10ffffff));
        g.fillPath (shape);
        g.setColour (on ? accent.withAlpha (0.85f) : juce::Colour (0x24ffffff));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
        text (g, labels[i], uikit::uiCondensedFontSemiBold (fontSize), on ? juce::Colours::white : juce::Colour (0xff8fa0b5), r,
              juce::Justification::centred);
    }
}

// Draws back to front: ground, section tint, bars, handles, label, frame. The section must already
// be synced to this overview, because its seconds are mapped straight onto the width.
void drawWaveform (juce::Graphics& g, const CardLayout& l, const ScanAudioModalState& modal, const ScanAudioCardState& card,
                   juce::Colour accent)
{
    const float s = l.scale;
    const auto b = l.waveform;
    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (b, 7.0f * s);
    // Both divisors below, the duration and the number of peaks, rely on this check.
    if (overviewArrived (modal))
    {
        const double d = modal.durationSeconds;
        // Seconds become a share of the width. At scale 1 the waveform is 348 wide, so 15 to 45 s
        // of a 60 s file runs from 87 to 261 past its left edge.
        const float xs = b.getX() + (float) (b.getWidth() * card.sectionStart / d);
        const float xe = b.getX() + (float) (b.getWidth() * card.sectionEnd / d);
        g.setColour (accent.withAlpha (0.1f));
        // At least one unit wide, so a very short section still shows.
        g.fillRect (xs, b.getY() + 1.0f, juce::jmax (xe - xs, 1.0f), b.getHeight() - 2.0f);
        const int n = (int) modal.peaks.size();
        // With more peaks than units of width the bars keep a width of 1 and overlap instead of
        // thinning away.
        const float mid = b.getCentreY(), barW = juce::jmax (b.getWidth() / (float) n, 1.0f);
        const auto inside = accent.withAlpha (0.85f), outside = juce::Colour (0x30ffffff);
        for (int i = 0; i < n; ++i)
        {
            const float x = b.getX() + (float) i * b.getWidth() / (float) n;
            // Half the bar's height. At scale 1 the largest is 46 / 2 - 4 = 19, so a peak of 0.5
            // gives 9.5 each way from the middle. Silence keeps a half height of 1 and reads as a
            // thin line.
            const float h = juce::jmax (juce::jlimit (0.0f, 1.0f, modal.peaks[(size_t) i]) * (b.getHeight() * 0.5f - 4.0f * s), 1.0f);
            const float centre = x + barW * 0.5f;
            // A bar takes one colour as a whole, decided by its centre, even where a section end
            // cuts through it.
            g.setColour (centre >= xs && centre <= xe ? inside : outside);
            g.fillRect (x, mid - h, barW, 2.0f * h);
        }
        // The handles and their grip dots grow with the UI scale, as the rest of the card does.
        for (const float x : { xs, xe })
        {
            g.setColour (brighter20 (accent));
            g.fillRoundedRectangle (x - 3.0f * s, b.getY(), 6.0f * s, b.getHeight(), 3.0f * s);
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            // The dots' centres lie 5 units above the middle, on it and 5 below.
            for (int j = 0; j < 3; ++j)
                g.fillEllipse (x - 1.0f * s, mid - (6.0f - 5.0f * (float) j) * s, 2.0f * s, 2.0f * s);
        }
        // For 15 to 45 s of a 60 s file the part in brackets reads "(30.0 s of 60.0 s)".
        const juce::String label = formatScanTime (card.sectionStart) + " - " + formatScanTime (card.sectionEnd) + "   ("
                                   + juce::String (card.sectionEnd - card.sectionStart, 1) + " s of " + juce::String (d, 1) + " s)";
        text (g, label, uikit::uiFontSemiBold (10.5f), juce::Colours::white.withAlpha (0.9f),
              { b.getX() + 8.0f * s, b.getY() + 2.0f * s, b.getWidth() - 16.0f * s, 14.0f * s }, juce::Justification::centredRight);
    }
    else
        text (g, "waveform", uikit::uiFont (11.0f), juce::Colour (0xff5f7089), b, juce::Justification::centred);
    g.setColour (juce::Colour (0xff3d4a60));
    g.drawRoundedRectangle (outlineOf (b), 7.0f * s, 1.0f);
}
} // namespace

void placeBpmField (ScanAudioCardState& card, const CardLayout& full)
{
    if (card.bpmField == nullptr)
        return;
    // The bounds are in full-size coordinates because the field's own transform applies `fit`.
    // Passing the layout from `layOutCard` would shrink the field twice.
    const float s = full.scale;
    const auto bounds = full.bpmBox.reduced (6.0f * s, 4.0f * s).toNearestInt();
    // Runs on each paint of the open card, so bounds and transform are set only when they differ,
    // which avoids needless component updates while painting.
    if (card.bpmField->getBounds() != bounds)
        card.bpmField->setBounds (bounds);
    if (card.bpmField->getTransform() != full.fit)
        card.bpmField->setTransform (full.fit);
}

juce::Rectangle<int> paint (const RollPaintContext& pc, ScanAudioCardState& card)
{
    if (! card.open)
        return {};
    auto& g = pc.g;
    const auto& modal = card.file;
    // Must come before the waveform is drawn, which reads the section's start and end.
    syncSection (card, modal);
    // Without a processor the card takes the plug-in form, with no match tempo row.
    const bool standalone = pc.processor != nullptr && processor::settingsFacet (pc.processor)->isStandalone();
    const auto l = layOutCardAtFullSize (pc.geometry.width(), pc.geometry.height(), pc.geometry.uiScale(), standalone);
    const float s = l.scale;
    const auto accent = pc.themes.accent();

    // The veil is filled before `fit` is applied, so it covers the whole roll even when the card
    // is shown smaller.
    g.setColour (juce::Colour (0xb8000208));
    g.fillRect (0, 0, pc.geometry.width(), pc.geometry.height());
    // Restores the graphics state on return, so the transform does not leak into whatever is
    // painted next.
    const juce::Graphics::ScopedSaveState shown (g);
    g.addTransform (l.fit);

    const auto c = l.card;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, c.getY(), juce::Colour (0xf2060a12), 0.0f, c.getBottom(), false));
    g.fillRoundedRectangle (c, 10.0f * s);
    g.setColour (juce::Colour (0xff39465e));
    g.drawRoundedRectangle (outlineOf (c), 10.0f * s, 1.0f);

    const float x = c.getX(), y = c.getY(), w = c.getWidth();
    text (g, "Scan Audio", uikit::uiCondensedFontSemiBold (20.0f), juce::Colours::white, { x + 30 * s, y + 24 * s, w - 60 * s, 26 * s });
    g.setColour (brighter20 (accent));
    g.setFont (uikit::uiFontSemiBold (14.0f));
    // Fitted to one line, so a long file name may be squeezed before it is cut short.
    g.drawFittedText (juce::File (modal.path).getFileName(), juce::Rectangle<float> (x + 30 * s, y + 58 * s, w - 60 * s, 20 * s).toNearestInt(),
                      juce::Justification::centredLeft, 1);
    text (g, "Maps the file's frequencies onto the roll as a spectrogram. Long files take a moment.", uikit::uiFont (13.0f),
          juce::Colour (0xffa9b6c8), { x + 30 * s, y + 86 * s, w - 60 * s, 18 * s });

    box (g, l.options, 8.0f * s, juce::Colour (0x2e000000), juce::Colour (0x14ffffff));

    const bool arrived = overviewArrived (modal);
    // An overview that has arrived wins over a problem text; with neither, the file still counts
    // as being read.
    const juce::String sectionHint = arrived ? juce::String ("Drag an end, or the middle. Double-click resets.")
                                     : modal.problem.isNotEmpty() ? "Cannot be scanned: " + modal.problem + "."
                                                                  : juce::String ("Reading the file...");
    const juce::String labels[] = { "Section", "Audio BPM", "Channel", "Detail (FFT)", "Add as", "Match project tempo" };
    // Labels and hints share the index of `rowTop`, so a new row has to be added to all three in
    // the same place. Both arrays hold six entries, the largest `rowCount` the layout gives.
    const juce::String hints[] = { sectionHint,
                                   "Empty = project tempo. Set it if the audio has its own.",
                                   "A part living in one side scans cleaner alone.",
                                   fftSegmentHint (segmentOfFftMode (card.fftMode)),
                                   "Keep both for A/B, or replace the selected layer.",
                                   "Sets Glimmerkey's transport to this BPM." };
    for (int row = 0; row < l.rowCount; ++row)
    {
        const float r = l.rowTop[(size_t) row];
        const bool hasHint = hints[row].isNotEmpty();
        // A label without a hint sits lower, nearer the middle of its row.
        text (g, labels[row], uikit::uiCondensedFontSemiBold (13.5f), juce::Colour (0xffcfd9e6),
              { l.labelX, r + (hasHint ? 3.0f : 10.0f) * s, 260 * s, 20 * s });
        if (hasHint)
            text (g, hints[row], uikit::uiFont (10.5f), juce::Colour (0xff6b7c94), { l.labelX, r + 22 * s, 270 * s, 14 * s });
    }

    drawWaveform (g, l, modal, card, accent);

    // Passing true also counts focus held by a child of the field.
    const bool focused = card.bpmField != nullptr && card.bpmField->hasKeyboardFocus (true);
    box (g, l.bpmBox, 7.0f * s, juce::Colour (0xff0a0f1a), focused ? accent : juce::Colour (0xff3d4a60), focused ? 1.4f : 1.0f);
    // The painted box is only the frame; the text itself belongs to the live component, which is
    // moved here to follow changes of roll size or scale.
    placeBpmField (card, l);

    static const char* const channelLabels[] = { "Mono", "Left", "Right" };
    segmentRow (g, l.channels.data(), 3, card.channel, channelLabels, 12.5f, accent, s);
    const char* fftLabels[6];
    // Labels are fetched by segment index, the same numbering `segmentOfFftMode` returns for the
    // highlight.
    for (int i = 0; i < 6; ++i)
        fftLabels[i] = fftSegmentLabel (i);
    segmentRow (g, l.fftSegments.data(), 6, segmentOfFftMode (card.fftMode), fftLabels, 11.5f, accent, s);

    const auto* set = pc.scanLayers;
    // Replacing needs an active layer; with no layer set or no active layer the second choice is
    // drawn dimmed.
    const bool replaceAvailable = set != nullptr && set->activeLayer() != nullptr;
    const char* addLabels[] = { "New layer", "Replace active" };
    for (int i = 0; i < 2; ++i)
    {
        const bool available = i == 0 || replaceAvailable;
        // The first segment stands for `addAsNew` true, the second for false. The second is not
        // lit while there is nothing to replace, whatever the flag says.
        const bool selected = available && (i == 0) == card.addAsNew;
        // The cast picks the 0 to 255 overload of `withAlpha`. 0x2e and 0xd9 come to about 0.18
        // and 0.85, matching the selected look of the segment rows.
        const auto fill = selected ? accent.withAlpha ((juce::uint8) 0x2e) : available ? juce::Colour (0x10ffffff) : juce::Colour (0x08000000);
        const auto line = selected ? accent.withAlpha ((juce::uint8) 0xd9) : available ? juce::Colour (0x24ffffff) : juce::Colour (0x10ffffff);
        const auto ink = selected ? juce::Colours::white : available ? juce::Colour (0xff8fa0b5) : juce::Colour (0xff46556b);
        box (g, l.addAs[(size_t) i], 6.0f * s, fill, line);
        text (g, addLabels[i], uikit::uiCondensedFontSemiBold (11.5f).withExtraKerningFactor (0.01f), ink, l.addAs[(size_t) i],
              juce::Justification::centred);
    }

    // The layout leaves the track empty outside the stand-alone app, so this test needs no second
    // look at the processor.
    if (! l.matchTrack.isEmpty())
    {
        const auto t = l.matchTrack;
        g.setColour (card.matchTempo ? accent.withAlpha ((juce::uint8) 217) : juce::Colour (0x26ffffff));
        g.fillRoundedRectangle (t, 9.5f * s);
        g.setColour (card.matchTempo ? juce::Colours::white : juce::Colour (0xff8b99ad));
        const float knob = 15.0f * s;
        // At scale 1 the knob is 15 across in a 38 by 19 track with a margin of 2, so its left
        // edge sits at 2 when off and at 38 - 15 - 2 = 21 when on.
        g.fillEllipse (card.matchTempo ? t.getRight() - knob - 2.0f * s : t.getX() + 2.0f * s, t.getY() + 2.0f * s, knob, knob);
    }

    box (g, l.cancel, 7.0f * s, juce::Colour (0x14ffffff), juce::Colour (0x2effffff));
    text (g, "Cancel", uikit::uiCondensedFontSemiBold (13.5f), juce::Colour (0xffb8c4d6), l.cancel, juce::Justification::centred);
    // The button's shades all derive from the accent, lighter at the top, darker at the bottom and
    // darkest for the outline, so it follows a theme change.
    g.setGradientFill (juce::ColourGradient (scaled (accent, 0.952381f), 0.0f, l.scan.getY(), scaled (accent, 0.71428573f), 0.0f,
                                             l.scan.getBottom(), false));
    g.fillRoundedRectangle (l.scan, 7.0f * s);
    g.setColour (scaled (accent, 0.64516133f));
    g.drawRoundedRectangle (outlineOf (l.scan), 7.0f * s, 1.0f);
    text (g, "Scan", uikit::uiCondensedFontSemiBold (13.5f), juce::Colours::white, l.scan, juce::Justification::centred);
    // Reports the whole roll, not just the card, because the veil covers all of it.
    return { 0, 0, pc.geometry.width(), pc.geometry.height() };
}
} // namespace glimmerkey::pianoroll::scanAudioCard
