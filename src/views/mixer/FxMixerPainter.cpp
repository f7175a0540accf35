/*
 * Draws the whole effect mixer from two read-only inputs: a layout that says where things go and a
 * view that says what state they are in. paint() lays down the opaque frame first, then the
 * generator row, the instrument row, the chain strips, the master section and the automation
 * heading, each over what came before. Small helpers for text, crosses, knobs and meter bars are
 * shared by those sections. Nothing is kept between calls, so hover, drag and glow effects appear
 * only when the view carries them. Its zone and mode numbers must agree with the code that fills
 * the view.
 */
#include "views/mixer/FxMixerPainter.h"

#include "processor/OutputMonitors.h"
#include "uikit/UiFonts.h"

namespace fx_mixer_painter
{
namespace
{
using namespace fx_mixer_scales;
using glimmerkey::uikit::uiFont;
using glimmerkey::uikit::uiFontSemiBold;

// Casts drop the fraction, so 12.9 becomes 12, and text boxes sit on whole pixels. Negative sizes
// become 0, because callers subtract fixed amounts that can exceed a narrow width.
juce::Rectangle<int> box (float x, float y, float w, float h)
{
    return { (int) x, (int) y, (int) juce::jmax (0.0f, w), (int) juce::jmax (0.0f, h) };
}

// The final true lets JUCE shorten text that does not fit with an ellipsis, so long effect or
// generator names stay inside their box.
void text (juce::Graphics& g, const juce::String& t, juce::Rectangle<int> r, juce::Colour c, const juce::Font& f,
           juce::Justification j = juce::Justification::centredLeft)
{
    g.setColour (c);
    g.setFont (f);
    g.drawText (t, r, j, true);
}

// The arms reach 3.5 scaled units from the centre whatever the size of the area, so enlarging a
// hit area leaves the drawn cross as it is.
void cross (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour c, float s, float thickness)
{
    const auto m = area.getCentre();
    g.setColour (c);
    g.drawLine (m.x - 3.5f * s, m.y - 3.5f * s, m.x + 3.5f * s, m.y + 3.5f * s, thickness);
    g.drawLine (m.x - 3.5f * s, m.y + 3.5f * s, m.x + 3.5f * s, m.y - 3.5f * s, thickness);
}

// Draws the full track, then the value arc over it from the same start angle, then the pointer.
// The radius is half the width of the area, so half of the stroke falls outside it.
void knob (juce::Graphics& g, juce::Rectangle<float> area, float position, juce::Colour value, juce::Colour pointer, float s, float width,
           float pointerWidth)
{
    const auto c = area.getCentre();
    const float r = area.getWidth() / 2.0f;
    const juce::PathStrokeType stroke (width * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path back, arc;
    // JUCE measures arc angles in radians clockwise from twelve o'clock, so -2.356 to 2.356 is
    // -135 to 135 degrees, a 270 degree sweep with the gap at the bottom.
    back.addCentredArc (c.x, c.y, r, r, 0.0f, -2.356f, 2.356f, true);
    g.setColour (juce::Colour (0xff223044));
    g.strokePath (back, stroke);
    const float a = knobAngle (position);
    arc.addCentredArc (c.x, c.y, r, r, 0.0f, -2.356f, a, true);
    g.setColour (value);
    g.strokePath (arc, stroke);
    g.setColour (pointer);
    // With zero at the top and y growing downwards, the tip is at (+sin, -cos): an angle of 0
    // points straight up and 1.571 points right. It stops 3 units short of the arc.
    g.drawLine (c.x, c.y, c.x + (r - 3.0f * s) * std::sin (a), c.y - (r - 3.0f * s) * std::cos (a), pointerWidth * s);
}

// Draws one chain slot. Index i selects both the layout areas and the view's strip, so it must be
// valid in both arrays.
void strip (juce::Graphics& g, const FxMixerLayout& l, const FxMixerView& v, int i, juce::Colour accent)
{
    const float s = l.scale;
    const auto area = l.stripAreas[(size_t) i];
    const auto& st = v.strips[(size_t) i];
    const bool hovered = v.hoverZone == 3 && v.hoverSlot == i;
    // An empty slot is only a dashed "add" target. The early return keeps the knob, fader and
    // remove cross from being drawn on it.
    if (! st.occupied)
    {
        juce::Path outline;
        outline.addRoundedRectangle (area.reduced (0.5f), 5.0f * s);
        juce::Path dashed;
        const float dashes[] = { 4.0f * s, 3.0f * s };
        // The dashes come back as a closed shape rather than a line, which is why the result is
        // filled below and not stroked.
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
        g.setColour (hovered ? accent.withAlpha ((juce::uint8) 0x8c) : juce::Colour (0x20ffffff));
        g.fillPath (dashed);
        // Moves each channel about 23% of the way to white and keeps the alpha: 0 becomes 255 -
        // 196.15, cut to 58, while 255 stays 255.
        const auto light = juce::Colour ((juce::uint8) (255 - (255 - accent.getRed()) * 0.7692308f),
                                         (juce::uint8) (255 - (255 - accent.getGreen()) * 0.7692308f),
                                         (juce::uint8) (255 - (255 - accent.getBlue()) * 0.7692308f), accent.getAlpha());
        text (g, "+ Add effect", area.toNearestInt(), hovered ? light : juce::Colour (0xff64748b), uiFont (11.0f), juce::Justification::centred);
        return;
    }
    // Drag mode 6 keeps the dragged strip lit even when the pointer has moved off it.
    const bool lit = hovered || (v.dragMode == 6 && v.dragSlot == i);
    g.setGradientFill (juce::ColourGradient (juce::Colour (lit ? 0xe81a2233 : 0xe0111726), 0.0f, area.getY(), juce::Colour (0xf00a0e18), 0.0f,
                                             area.getBottom(), false));
    g.fillRoundedRectangle (area, 5.0f * s);
    g.setColour (st.bypass ? juce::Colour (0xff475569) : accent.withAlpha (lit ? 0.9f : 0.5f));
    g.drawRoundedRectangle (area.reduced (0.5f), 5.0f * s, 1.0f);
    g.setColour (juce::Colour (st.bypass ? 0xff475569 : 0xff22c55e));
    g.fillEllipse (area.getX() + 7.0f * s, area.getY() + area.getHeight() / 2.0f - 4.0f * s, 8.0f * s, 8.0f * s);

    const auto knobArea = l.mixKnobAreas[(size_t) i];
    // The name ends 30 units before the knob, leaving room for the grip. With w = 300 at scale 1
    // the strip starts at 12 and the knob at 164, so the name spans 32 to 134 and the grip 140 to
    // 154.
    const auto nameBox = box (area.getX() + 20.0f * s, area.getY(), knobArea.getX() - area.getX() - 50.0f * s, area.getHeight());
    // While this slot's mix (mode 4) or gain (mode 5) is dragged, the live value takes the place
    // of the name. Both checks need the slot as well, or every strip would show its value at once.
    if (v.dragSlot == i && v.dragMode == 4)
        text (g, mixText (st.mix), nameBox, accent, uiFontSemiBold (11.0f));
    else if (v.dragSlot == i && v.dragMode == 5)
        text (g, dbText (glimmerkey::processor::gainToDb (st.gain, -60.0f), false), nameBox, accent, uiFontSemiBold (11.0f));
    else
        text (g, st.name, nameBox, st.bypass ? juce::Colour (0xff7c8a9c) : juce::Colours::white, uiFontSemiBold (11.0f));

    g.setColour (lit ? accent.withAlpha (0.95f) : juce::Colour (0xff94a3b8).withAlpha (0.45f));
    // Three grip bars 4 units apart; subtracting 0.75, half their thickness, centres the middle
    // one on the strip.
    for (int k = -1; k <= 1; ++k)
        g.fillRoundedRectangle (knobArea.getX() - 24.0f * s, area.getCentreY() + (float) k * 4.0f * s - 0.75f * s, 14.0f * s, 1.5f * s, 0.75f * s);

    const auto pointer = st.bypass ? juce::Colour (0xff7c8a9c) : juce::Colours::white;
    knob (g, knobArea.withSizeKeepingCentre (24.0f * s, 24.0f * s), st.mix,
          (st.bypass ? juce::Colour (0xff64748b) : accent).withAlpha ((juce::uint8) 0xf2), pointer, s, 2.4f, 1.6f);
    g.setColour (pointer);
    g.fillEllipse (juce::Rectangle<float> (3.2f * s, 3.2f * s).withCentre (knobArea.getCentre()));
    // The caption starts 29 units below the strip's top and ends at 37, just inside its height of
    // 38. Changing the knob's offset or size in the layout moves it too.
    text (g, "MIX", box (knobArea.getX() - 4.0f * s, knobArea.getBottom() + s, knobArea.getWidth() + 8.0f * s, 8.0f * s),
          juce::Colour (0xff64748b), uiFont (6.8f), juce::Justification::centred);

    const auto f = l.gainFaderAreas[(size_t) i];
    g.setColour (juce::Colour (0xff060a12));
    g.fillRoundedRectangle (f, 2.0f * s);
    const float db = glimmerkey::processor::gainToDb (st.gain, -60.0f);
    // The bar grows from the 0 dB mark, not from the left edge. That mark lies at 0.8 of the span,
    // as 0 dB does on a scale from -24 to +6: 24 / 30.
    const float x0 = f.getX() + 1.0f, span = f.getWidth() - 2.0f, zero = x0 + 0.8f * span, vx = x0 + gainPosition (db) * span;
    // Amber marks a boost. Anything under 0.05 dB, such as unity or +0.04, stays grey.
    g.setColour (juce::Colour (db >= 0.05f ? 0xfff59e0b : 0xff7c8a9c).withAlpha ((juce::uint8) 0xd9));
    // Taking the smaller x as the start serves cuts and boosts alike. For a span of 52 and a
    // position of 0.6, the bar runs from 31.2 to 41.6. The minimum width of 1.5 keeps a sliver
    // visible at unity.
    g.fillRoundedRectangle (juce::jmin (vx, zero), f.getY() + 1.0f, juce::jmax (std::abs (vx - zero), 1.5f), f.getHeight() - 2.0f, s);
    g.setColour (juce::Colour (0x80ffffff));
    g.fillRect (juce::Rectangle<float> (zero, f.getY(), 1.0f, f.getHeight()));
    text (g, "GAIN", box (f.getX(), f.getBottom() + s, f.getWidth(), 8.0f * s), juce::Colour (0xff64748b), uiFont (6.8f),
          juce::Justification::centred);
    const auto remove = l.removeAreas[(size_t) i];
    // Tests the raw mouse position instead of a hover zone, so v.mouse must be in the same
    // coordinates as the layout.
    cross (g, remove, juce::Colour (remove.contains (v.mouse) ? 0xffef4444 : 0xff64748b), s, 1.3f);
}

// Draws one channel. Horizontal placement comes from x0 and mw, which the scale ticks also use;
// bar supplies only the vertical position and height.
void meterBar (juce::Graphics& g, float x0, float mw, juce::Rectangle<float> bar, float level, float hold)
{
    const float e = meterPosition (meterDb (level));
    const auto segment = [&] (float from, float to, juce::uint32 colour) {
        // A level below a colour's start makes the end fall before the beginning; skipping it
        // avoids a negative width.
        if (to <= from)
            return;
        g.setColour (juce::Colour (colour).withAlpha ((juce::uint8) 0xeb));
        g.fillRect (juce::Rectangle<float> (x0 + from * mw, bar.getY(), (to - from) * mw, bar.getHeight()));
    };
    // Each colour covers only its own part of the scale, so a loud level shows green, amber and
    // red side by side instead of recolouring the whole bar.
    segment (0.0f, juce::jmin (e, meterAmber), 0xff22c55e);
    segment (meterAmber, juce::jmin (e, meterRed), 0xfff59e0b);
    segment (meterRed, e, 0xffef4444);
    // A linear 0.001 is -60 dB; at or below it no hold line is drawn, so a silent channel has no
    // mark at its left end.
    if (hold > 0.001f)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xbf));
        g.fillRect (juce::Rectangle<float> (x0 + mw * meterPosition (meterDb (hold)) - 0.5f, bar.getY(), 1.0f, bar.getHeight()));
    }
}

// Draws the master fader with its value on top, then the stereo meter, its scale and the clip
// lamp.
void master (juce::Graphics& g, const FxMixerLayout& l, const FxMixerView& v, juce::Colour accent)
{
    const float s = l.scale;
    text (g, "MASTER", box (12.0f * s, l.masterTop + 12.0f * s, 60.0f * s, 22.0f * s), accent, uiFontSemiBold (9.0f));
    const auto f = l.masterFaderArea;
    const float db = glimmerkey::processor::gainToDb (v.masterGain, -60.0f), p = gainPosition (db);
    const float xi = f.getX() + 2.0f, wi = f.getWidth() - 4.0f;
    g.setColour (juce::Colour (v.hoverZone == 4 ? 0xe81a2233 : 0xe0111726));
    g.fillRoundedRectangle (f, 4.0f * s);
    g.setColour (juce::Colour (0xff475569));
    g.drawRoundedRectangle (f.reduced (0.5f), 4.0f * s, 0.8f);
    g.setColour (juce::Colour (0x28ffffff));
    // Ticks use a linear scale from -24 to +6 dB, so -6 lands at 18 / 30 = 0.6. The 0 dB tick is
    // left out here because a brighter one is drawn next at 0.8; a change of range must alter
    // both.
    for (float tick : { -24.0f, -18.0f, -12.0f, -6.0f, 6.0f })
        g.fillRect (juce::Rectangle<float> (xi + wi * (tick + 24.0f) / 30.0f, f.getY() + 2.0f, 1.0f, f.getHeight() - 4.0f));
    g.setColour (juce::Colour (0x60ffffff));
    g.fillRect (juce::Rectangle<float> (xi + 0.8f * wi, f.getY() + 1.0f, 1.0f, f.getHeight() - 2.0f));
    g.setColour (accent.withAlpha ((juce::uint8) 0x47));
    // At least one pixel of fill remains at the lowest position.
    g.fillRoundedRectangle (xi, f.getY() + 2.0f, juce::jmax (1.0f, wi * p), f.getHeight() - 4.0f, 3.0f * s);
    g.setColour (accent);
    g.fillRect (juce::Rectangle<float> (xi + wi * p - 1.0f, f.getY() + 1.0f, 2.0f, f.getHeight() - 2.0f));
    text (g, dbText (db, true), f.toNearestInt(), juce::Colours::white, uiFontSemiBold (10.0f), juce::Justification::centred);

    const auto m = l.meterArea;
    g.setColour (juce::Colour (0xff060a12));
    g.fillRoundedRectangle (m, 3.0f * s);
    // The width sets aside 12 scaled units at the right for the clip lamp. Two bars share the
    // height left after 5 pixels of spacing: a height of 24 gives 9.5 each, as 1.5 + 9.5 + 2 + 9.5
    // + 1.5 = 24.
    const float x0 = m.getX() + 1.0f, mw = m.getWidth() - 12.0f * s - 2.0f, bh = (m.getHeight() - 5.0f) / 2.0f;
    meterBar (g, x0, mw, { x0, m.getY() + 1.5f, mw, bh }, v.meter.levelLeft, v.meter.peakLeft);
    meterBar (g, x0, mw, { x0, m.getY() + 1.5f + bh + 2.0f, mw, bh }, v.meter.levelRight, v.meter.peakRight);
    // Ticks go over the bars so they stay visible on a loud signal. Their labels end 14 scaled
    // units below the meter, so the view's height has to leave that room.
    for (float tick : { -24.0f, -12.0f, -6.0f, 0.0f })
    {
        const float tx = x0 + mw * meterPosition (tick);
        g.setColour (juce::Colour (0x30ffffff));
        g.fillRect (juce::Rectangle<float> (tx, m.getY() + 1.0f, 1.0f, m.getHeight() - 2.0f));
        text (g, juce::String ((int) tick), box (tx - 10.0f * s, m.getBottom() + 4.0f * s, 20.0f * s, 10.0f * s), juce::Colour (0xff8a9bb2),
              uiFontSemiBold (8.0f), juce::Justification::centred);
    }
    // Only reads the latch; the lamp stays red until the owner of the view clears it.
    g.setColour (juce::Colour (v.meter.clipLatched ? 0xffef4444 : 0xff1a2230));
    g.fillRoundedRectangle (m.getRight() - 12.0f * s + 1.0f, m.getY() + 1.5f, 12.0f * s - 2.0f, m.getHeight() - 3.0f, 2.0f * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (m.reduced (0.5f), 3.0f * s, 0.8f);
}
} // namespace

// Width comes from the title bar, but height comes from the view because the layout holds none.
// Both must describe the same component, or the frame will not enclose the rows.
void paint (juce::Graphics& g, const FxMixerLayout& l, const FxMixerView& v)
{
    const float s = l.scale;
    const float w = l.titleBar.getWidth();
    const auto accent = v.accent;

    // Frame and title bar.
    const float h = v.height;
    g.setColour (juce::Colour (0x58000000));
    g.drawRoundedRectangle (1.2f * s, 1.2f * s, w - 2.4f * s, h - 2.4f * s, 8.6f * s, 2.4f * s);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff161d2b), 0.0f, 0.0f, juce::Colour (0xff0a0e18), 0.0f, h, false));
    g.fillRoundedRectangle (2.0f * s, 2.0f * s, w - 4.0f * s, h - 4.0f * s, 8.0f * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (2.5f * s, 2.5f * s, w - 5.0f * s, h - 5.0f * s, 8.0f * s, 1.0f);
    g.setColour (juce::Colour (0x14ffffff));
    g.fillRect (juce::Rectangle<float> (10.0f * s, 2.0f * s, w - 20.0f * s, 1.0f));
    g.setColour (juce::Colour (0x50000000));
    g.fillRect (juce::Rectangle<float> (3.0f * s, 30.0f * s - 1.0f, w - 6.0f * s, 1.0f));
    text (g, "Mixer", box (14.0f * s, 1.0f, 100.0f * s, 30.0f * s - 2.0f), juce::Colour (0xffe2e8f0), uiFontSemiBold (13.0f));
    if (v.hoverZone == 2)
    {
        g.setColour (juce::Colour (0xffd92626).withAlpha (0.85f));
        g.fillRoundedRectangle (l.closeButtonArea, 4.0f * s);
    }
    {
        // Drawn after the red hover plate so the cross stays on top. Its arms are 4 units,
        // slightly longer than those of cross().
        const auto m = l.closeButtonArea.getCentre();
        g.setColour (v.hoverZone == 2 ? juce::Colours::white : juce::Colour (0xff94a3b8));
        g.drawLine (m.x - 4.0f * s, m.y - 4.0f * s, m.x + 4.0f * s, m.y + 4.0f * s, 1.4f);
        g.drawLine (m.x - 4.0f * s, m.y + 4.0f * s, m.x + 4.0f * s, m.y - 4.0f * s, 1.4f);
    }

    // MIDI generator row.
    const auto gen = l.midiGenArea;
    // The accent border needs all three conditions, since trigger mode stops the generator just as
    // bypass does. The dot below follows generatorActive instead, so the two can differ.
    const bool genRunning = v.generatorLoaded && ! v.generatorBypass && ! v.triggerMode;
    g.setColour (juce::Colour (0x40000000));
    g.fillRoundedRectangle (gen, 5.0f * s);
    g.setColour (genRunning ? accent.withAlpha (0.55f) : juce::Colour (0xff2a3648));
    g.drawRoundedRectangle (gen.reduced (0.5f), 5.0f * s, 1.0f);
    text (g, "MIDI GEN", box (gen.getX() + 8.0f * s, gen.getY(), 52.0f * s, gen.getHeight()), accent, uiFontSemiBold (9.0f));
    if (v.generatorLoaded)
    {
        const auto bypass = l.midiGenBypassArea;
        g.setColour (v.generatorActive ? accent : juce::Colour (0xff39404d));
        g.fillEllipse (juce::Rectangle<float> (6.0f * s, 6.0f * s).withCentre ({ gen.getX() + 66.0f * s, gen.getCentreY() }));
        // The name box runs from 76 units into the row to 6 units before the bypass button, which
        // moves with the width.
        text (g, v.generatorName, box (gen.getX() + 76.0f * s, gen.getY(), bypass.getX() - gen.getX() - 82.0f * s, gen.getHeight()),
              juce::Colour (v.generatorBypass ? 0xff64748b : 0xffe2e8f0), uiFontSemiBold (11.0f));
        if (v.triggerMode)
            text (g, "trigger mode: bypassed", box (bypass.getX() - 118.0f * s, gen.getY(), 112.0f * s, gen.getHeight()),
                  juce::Colour (0xfff59e0b), uiFont (8.5f), juce::Justification::centredRight);
        g.setColour (v.generatorBypass ? juce::Colour (0xfff59e0b).withAlpha (0.3f) : juce::Colour (0xff1a2235));
        g.fillRoundedRectangle (bypass, 4.0f * s);
        g.setColour (juce::Colour (v.generatorBypass ? 0xfff59e0b : 0xff334155));
        g.drawRoundedRectangle (bypass, 4.0f * s, 0.8f);
        text (g, "BYP", bypass.toNearestInt(), juce::Colour (0xffe2e8f0), uiFontSemiBold (8.5f), juce::Justification::centred);
        cross (g, l.midiGenRemoveArea, juce::Colour (0xff94a3b8), s, 1.2f);
    }
    else
        text (g, "Add MIDI generator (chords/arps)...", box (gen.getX() + 66.0f * s, gen.getY(), gen.getWidth() - 76.0f * s, gen.getHeight()),
              juce::Colour (0xff94a3b8), uiFont (10.5f));

    // The instrument that feeds the chain.
    const auto inst = l.instrumentStripArea;
    g.setColour (juce::Colour (0x40000000));
    g.fillRoundedRectangle (inst, 5.0f * s);
    g.setColour (juce::Colour (0xff2a3648));
    g.drawRoundedRectangle (inst.reduced (0.5f), 5.0f * s, 1.0f);
    text (g, "GEN", box (inst.getX() + 8.0f * s, inst.getY(), 30.0f * s, inst.getHeight()), accent, uiFontSemiBold (9.0f));
    // The placeholder is recognised by its exact text, so whatever fills the view must use this
    // same string. If it is reworded in one place only, the prompt is coloured like a loaded
    // instrument.
    const bool none = v.instrumentName == "Add a synth...";
    const auto nameColour = none ? juce::Colour (v.hoverZone == 5 ? 0xffcbd5e1 : 0xff94a3b8) : juce::Colour (v.hoverZone == 5 ? 0xffffffff : 0xffe2e8f0);
    const auto name = l.instrumentNameArea;
    text (g, v.instrumentName, box (name.getX() + 34.0f * s, inst.getY(), name.getWidth() - 38.0f * s, inst.getHeight()), nameColour,
          uiFontSemiBold (11.0f));
    // Uses -24 as the lower limit, unlike the -60 passed for strips and master, while sharing
    // their position scale.
    const float genDb = glimmerkey::processor::gainToDb (v.generatorGain, -24.0f);
    knob (g, l.instrumentKnobArea, gainPosition (genDb), accent.withAlpha (0.95f), juce::Colours::white, s, 2.2f, 1.5f);
    // Mode 0 is the drag of this knob, so an idle view needs some other value or the readout stays
    // white.
    text (g, dbText (genDb, false), box (l.instrumentKnobArea.getX() - 46.0f * s, inst.getY(), 42.0f * s, inst.getHeight()),
          juce::Colour (v.dragMode == 0 ? 0xffffffff : 0xff8a99ad), uiFont (7.5f), juce::Justification::centredRight);

    // The chain.
    text (g, "FX CHAIN", box (12.0f * s, 158.0f * s, 100.0f * s, 12.0f * s), accent, uiFontSemiBold (10.0f));
    // Shares the heading's line but is aligned right. An empty notice draws nothing.
    if (v.notice.isNotEmpty())
        text (g, v.notice, box (12.0f * s, 158.0f * s, w - 24.0f * s, 12.0f * s), juce::Colour (0xfff59e0b), uiFont (8.5f),
              juce::Justification::centredRight);
    // The count comes from the layout, so strips without areas are never drawn; the view must hold
    // at least that many entries.
    for (int i = 0; i < l.visibleStrips; ++i)
        strip (g, l, v, i, accent);

    g.setColour (juce::Colour (0x22ffffff));
    g.fillRect (juce::Rectangle<float> (12.0f * s, l.masterTop, w - 24.0f * s, 1.0f));
    master (g, l, v, accent);
    g.setColour (juce::Colour (0x22ffffff));
    // Halfway between the automation row, which ends at 78, and the generator row, which starts at
    // 90.
    g.fillRect (juce::Rectangle<float> (12.0f * s, 84.0f * s, w - 24.0f * s, 1.0f));

    // A negative glow switches the highlight off, as do empty button bounds. The value is used
    // directly as alpha, so it should not exceed 1; the wider ring gets 40% of it, for example 0.2
    // at a glow of 0.5.
    if (v.glow >= 0.0f && ! v.learnButtonBounds.isEmpty())
    {
        g.setColour (juce::Colour (0xff22c55e).withAlpha (v.glow));
        g.drawRoundedRectangle (v.learnButtonBounds.expanded (3.0f * s), 6.0f * s, 2.5f * s);
        g.setColour (juce::Colour (0xff22c55e).withAlpha (0.4f * v.glow));
        g.drawRoundedRectangle (v.learnButtonBounds.expanded (6.0f * s), 8.0f * s, 1.5f * s);
    }
    // The 36 repeats the layout's automationHeadingY, so both have to change together.
    text (g, "AUTOMATION", box (12.0f * s, 36.0f * s, 120.0f * s, 12.0f * s), accent, uiFontSemiBold (10.0f));
    text (g, "DAW params -> synth", box (12.0f * s, 36.0f * s, w - 24.0f * s, 12.0f * s), juce::Colour (0xff8a99ad), uiFont (8.5f),
          juce::Justification::centredRight);
    // State 2 leaves the row blank here. State 1 asks for a synth, and every other value gives the
    // second hint.
    if (v.lentState != 2)
        text (g, v.lentState == 1 ? "Load a synth to map its parameters" : "On the Synth tab's left edge while a synth is open",
              l.automationRowArea.toNearestInt(), juce::Colour (0xff8a99ad), uiFont (10.0f));
}
} // namespace fx_mixer_painter
