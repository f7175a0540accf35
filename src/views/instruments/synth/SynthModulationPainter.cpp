/*
 * Paints the panel's modulation card, and the rings and cable that lie over the knobs. The chrome
 * pass of drawCard paints the background; its values pass draws the curves, knobs and grips and
 * stores the pad and grip rectangles in the shared SynthPanelState. drawOverlays finds the cable's
 * start in those stored grips through gripOfSource, so a values pass has to run before it.
 * padResponse is the one formula behind the curves, the handles and the live dots, which keeps
 * them on the same line.
 */
#include "views/instruments/synth/SynthModulationPainter.h"

#include "instruments/BuiltInSynthControls.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/synth/SynthKnobPainter.h"
#include "views/instruments/synth/SynthModNames.h"
#include "views/instruments/synth/SynthPaintKit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace glimmerkey::views
{
namespace
{
using Rect = juce::Rectangle<float>;
const juce::String moveIcon ("M12 2v20 M2 12h20 M5 9l-3 3 3 3 M9 5l3-3 3 3 M15 19l-3 3-3-3 M19 9l3 3-3 3");
// Shared by the box, the curve and the live dots of a pad, which are drawn by separate functions
// and must land on the same rectangle.
constexpr float padTop = 628.0f, padWidth = 100.0f, padHeight = 96.0f;



/** The move icon as every grip shows it (8 units square, stroke 2.4 grid units), outlined once:
    seven grips a frame need not parse and stroke the same icon again. */
const juce::Path& moveIconOutline()
{
    static const juce::Path outline = [] {
        // The icon is drawn on a 24-unit grid, so the scale is 1/3. The path is scaled before it
        // is stroked, so the stroke width needs the same factor: 2.4 / 3 = 0.8 units.
        constexpr float unit = 8.0f / 24.0f;
        auto icon = juce::Drawable::parseSVGPath (moveIcon);
        icon.applyTransform (juce::AffineTransform::scale (unit));
        juce::Path stroked;
        juce::PathStrokeType (2.4f * unit, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroked, icon);
        return stroked;
    }();
    return outline;
}

void drawGrip (juce::Graphics& g, Rect grip, bool hot, juce::Colour hotFill)
{
    g.setColour (hot ? hotFill : juce::Colour (0x12ffffffu));
    g.fillRoundedRectangle (grip, 3.5f);
    g.setColour (hot ? juce::Colours::white : juce::Colour (0xff8496ad));
    // The 8-unit icon sits centred in a 12-unit grip: (12 - 8) / 2 = 2 units on each side.
    g.fillPath (moveIconOutline(), juce::AffineTransform::translation (grip.getX() + 2.0f, grip.getY() + 2.0f));
}

// Ties a pad's number to its place, its look and its slots in the panel state. The slots follow
// neither the drawing order nor the pad number: VELOCITY is drawn last but owns slot 0 of both
// arrays. The grip slots must agree with gripOfSource, or a cable would start at another pad's
// grip.
struct PadInfo
{
    int pad;
    float x;
    juce::uint32 colour;
    const char* title;
    int padSlot, gripSlot; ///< index in padRects and gripRects (-1: no grip)
};

constexpr PadInfo pads[] { { SynthModulationPainter::pressure, 304.0f, 0xfff97316, "PRESSURE", 1, 1 },
                           { SynthModulationPainter::slide, 420.0f, 0xff8b5cf6, "SLIDE", 2, 2 },
                           { SynthModulationPainter::pan, 536.0f, 0xff22d3ee, "PAN", 3, -1 },
                           { SynthModulationPainter::velocity, 652.0f, 0xffeab308, "VELOCITY", 0, 0 } };

// Maps a response point into the pad, 6 units in from its edges, with y turned over because screen
// y grows downwards. In the pad at x 304, t = 0.5 gives 304 + 6 + 88 * 0.5 = 354; v = 1 gives y
// 634 and v = 0 gives 718. Only v is clamped, so callers must keep t within 0..1.
juce::Point<float> plot (Rect r, double t, double v)
{
    return { r.getX() + 6.0f + (r.getWidth() - 12.0f) * (float) t,
             r.getY() + 6.0f + (1.0f - (float) juce::jlimit (0.0, 1.0, v)) * (r.getHeight() - 12.0f) };
}

void drawPadBox (juce::Graphics& g, Rect r)
{
    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (juce::Colour (0x0dffffffu));
    // The centre lines are cut to whole units so that they start on a unit boundary.
    g.fillRect (r.getX() + 3.0f, (float) (int) (r.getY() + r.getHeight() / 2.0f), r.getWidth() - 6.0f, 1.0f);
    g.fillRect ((float) (int) (r.getX() + r.getWidth() / 2.0f), r.getY() + 3.0f, 1.0f, r.getHeight() - 6.0f);
    g.setColour (juce::Colour (0xff27324a));
    // Half a unit of inset keeps the 1-unit stroke, which is centred on its path, inside the box.
    g.drawRoundedRectangle (r.reduced (0.5f), 6.0f, 1.0f);
}

// Draws a disc for the handle that shows an amount or position, and a diamond for the one that
// shows how the curve bends.
void drawPadHandle (juce::Graphics& g, juce::Point<float> at, juce::Colour colour, bool end)
{
    if (end)
    {
        synthpaint::outlinedDisc (g, at, 11.0f, 1.6f, juce::Colour (0xff0d1322), colour);
    }
    else
    {
        const auto diamond = uikit::diamondPath (at, 5.2f);
        g.setColour (juce::Colour (0xff0d1322));
        g.fillPath (diamond);
        g.setColour (colour);
        g.strokePath (diamond, juce::PathStrokeType (1.6f));
    }
    g.setColour (juce::Colours::white);
    synthpaint::disc (g, at, 3.0f);
}

void drawPad (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, const PadInfo& info)
{
    const Rect r (info.x, padTop, padWidth, padHeight);
    const juce::Colour colour (info.colour);
    const auto f = [&] (double t) { return SynthModulationPainter::padResponse (synth, info.pad, t); };
    state.padRects[(size_t) info.padSlot] = r; // its box is the card's chrome

    juce::Path curve;
    // 25 points joined by straight segments, each 88 / 24, about 3.7 units wide, so a bent
    // response still looks smooth.
    for (int i = 0; i <= 24; ++i)
    {
        const double t = i / 24.0;
        if (i == 0)
            curve.startNewSubPath (plot (r, t, f (t)));
        else
            curve.lineTo (plot (r, t, f (t)));
    }
    g.setColour (colour.withAlpha ((juce::uint8) 0xeb));
    g.strokePath (curve, juce::PathStrokeType (2.2f));

    // With a positive exponent, the power term is 0 at t = 0 and 1 at t = 1 whatever the curve.
    // The disc therefore shows the amount alone: pressure and slide at t = 1, velocity at t = 0,
    // where an amount of 0.3 puts it at 0.7. The diamond sits at t = 0.55, where the exponent does
    // change the height. PAN has no exponent, so its one disc marks the centre input.
    switch (info.pad)
    {
        case SynthModulationPainter::pan: drawPadHandle (g, plot (r, 0.5, f (0.5)), colour, true); break;
        case SynthModulationPainter::velocity:
            drawPadHandle (g, plot (r, 0.0, f (0.0)), colour, true);
            drawPadHandle (g, plot (r, 0.55, f (0.55)), colour, false);
            break;
        default:
            drawPadHandle (g, plot (r, 0.55, f (0.55)), colour, false);
            drawPadHandle (g, plot (r, 1.0, f (1.0)), colour, true);
            break;
    }

    const auto titleFont = synthpaint::condensed (9.0f);
    const float titleWidth = titleFont.getStringWidthFloat (info.title);
    g.setFont (titleFont);
    g.setColour (colour.withAlpha ((juce::uint8) 0xe6));
    g.drawText (info.title, Rect ((float) (int) info.x, 614.0f, (float) (int) titleWidth + 2.0f, 12.0f), juce::Justification::centredLeft, false);
    if (info.gripSlot >= 0)
    {
        // Placed from the measured title width, so the grip follows the text when the font or the
        // title changes.
        const Rect grip (info.x + titleWidth + 7.0f, 613.0f, 12.0f, 12.0f);
        state.gripRects[(size_t) info.gripSlot] = grip;
        // The hover area reaches 3 units past the grip on each side, making an 18-unit square
        // around a 12-unit mark.
        drawGrip (g, grip, grip.expanded (3.0f).contains (state.mousePos), juce::Colour (0x30ffffffu));
    }
}

/** A pad's sounding notes on its curve, then its target line (over the dots, as it reads). */
void drawLivePad (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, const PadInfo& info)
{
    const Rect r (info.x, padTop, padWidth, padHeight);
    const juce::Colour colour (info.colour);
    instruments::BuiltInSynthControls::Readouts inputs;
    int count = 0;
    // Pressure and slide are read as modulation sources 5 and 6, the numbers modSourceName uses;
    // velocity and pan come from the per-voice readouts instead.
    if (info.pad == SynthModulationPainter::pressure || info.pad == SynthModulationPainter::slide)
        count = synth.modSourceValues (info.pad == SynthModulationPainter::pressure ? 5 : 6, inputs);
    else
        count = synth.voiceReadouts (info.pad == SynthModulationPainter::velocity ? 0 : 1, inputs);
    for (int i = 0; i < count; ++i)
    {
        // Clamped because plot does not limit the horizontal position: a readout beyond 0..1 would
        // put its dot outside the pad.
        const double u = juce::jlimit (0.0, 1.0, inputs[(size_t) i]);
        synthpaint::noteDot (g, plot (r, u, SynthModulationPainter::padResponse (synth, info.pad, u)), colour);
    }

    const juce::String target = info.pad == SynthModulationPainter::pan       ? juce::String ("-> VOICE PAN")
                                : info.pad == SynthModulationPainter::velocity ? SynthModulationPainter::velocityTargetText (synth)
                                                                               : juce::String ("-> CUTOFF");
    g.setFont (synthpaint::condensed (7.5f));
    g.setColour (juce::Colour (0xff546078));
    g.drawText (target, Rect ((float) (int) info.x + 6.0f, (float) (int) padTop + 4.0f, juce::jmax (padWidth - 12.0f, 0.0f), juce::jmax (padHeight - 8.0f, 0.0f)),
                juce::Justification::bottomRight, true);
}

void drawSubsectionLabel (juce::Graphics& g, float x, const juce::String& text)
{
    g.setFont (synthpaint::condensed (8.0f));
    g.setColour (juce::Colour (0xff5b6c84));
    g.drawText (text, Rect (x, 614.0f, 160.0f, 10.0f), juce::Justification::centredLeft, false);
}
} // namespace

double SynthModulationPainter::padResponse (const instruments::BuiltInSynthControls& synth, int pad, double t)
{
    const auto& p = synth.settings();
    // The clamp also protects the powers below: a negative base with a fractional exponent gives
    // NaN.
    t = juce::jlimit (0.0, 1.0, t);
    switch (pad)
    {
        // The depth scales the powered input: depth 0.8 and curve 2 turn t = 0.5 into 0.8 * 0.25 =
        // 0.2.
        case pressure: return p.pressureToCutoff.load() * std::pow (t, p.pressureCurve.load());
        case slide: return p.slideToCutoff.load() * std::pow (t, p.slideCurve.load());
        // The input becomes -1..1, is shifted by the pan setting, limited, and mapped back to
        // 0..1. With pan 0.5, t = 0.5 gives 0.75, and from t = 0.75 upwards the line stays flat at
        // 1.
        case pan: return (juce::jlimit (-1.0, 1.0, 2.0 * (t - 0.5) + p.pan.load()) + 1.0) / 2.0;
        // The amount sets how far soft notes drop below full: amount 0.5 with curve 1 gives 0.5 at
        // t = 0 and 0.75 at t = 0.5. At t = 1 the result is 1 for every amount.
        default: return 1.0 - (1.0 - std::pow (t, p.velocityCurve.load())) * p.velocityAmount.load();
    }
}

juce::String SynthModulationPainter::velocityTargetText (const instruments::BuiltInSynthControls& synth)
{
    int count = 0, lastTarget = 0;
    for (const auto& route : synth.modRoutes())
        if (route.source == 4 && route.enabled)
        {
            ++count;
            lastTarget = route.target;
        }
    // Velocity can also reach the cutoff through its own setting, outside the route list. The
    // small threshold makes a value that is practically zero count as unmapped.
    const bool direct = synth.settings().velocityToCutoff.load() > 0.000001;
    if (direct)
        ++count;
    if (count == 0)
        return "NOT MAPPED";
    // A count of one means either the direct setting or a single route, so lastTarget is valid
    // whenever direct is false. Target 0 is the cutoff in modTargetName.
    if (count == 1)
        return "-> " + modTargetName (direct ? 0 : lastTarget).toUpperCase();
    return "-> " + juce::String (count) + " TARGETS";
}

Rect SynthModulationPainter::gripOfSource (const SynthPanelState& state, int source)
{
    if (source >= 0 && source <= 3)
        return state.macroGripRects[(size_t) source];
    if (source == 5)
        return state.gripRects[1];
    if (source == 6)
        return state.gripRects[2];
    // Velocity (source 4) and the sources without a grip of their own end up at the VELOCITY grip.
    return state.gripRects[0];
}

void SynthModulationPainter::drawCard (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, SynthPanelPainter::Parts parts)
{
    const bool chrome = parts == SynthPanelPainter::Parts::chrome, values = parts == SynthPanelPainter::Parts::values;
    if (chrome)
    {
        const Rect card (8.0f, 584.0f, 944.0f, 150.0f);
        fillRoundedVerticalBands (g, card, 8.0f, juce::Colour (0xff0d1322), juce::Colour (0xff0a0e18));
        g.setColour (juce::Colour (0xff242f47));
        g.drawRoundedRectangle (8.5f, 584.5f, 943.0f, 149.0f, 8.0f, 1.0f);
        g.setColour (juce::Colour (0xffa78bfa));
        g.fillRoundedRectangle (20.0f, 591.0f, 3.0f, 10.0f, 1.5f);
        g.setFont (readableOnCanvas (g, uikit::uiCondensedFontSemiBold (11.5f)));
        g.setColour (juce::Colour (0xffa8b8ce));
        g.drawText ("MODULATION", Rect (30.0f, 586.0f, 914.0f, 20.0f), juce::Justification::centredLeft, true);
        drawSubsectionLabel (g, 26.0f, "MACROS");
        g.setColour (juce::Colour (0x14ffffffu));
        g.fillRect (273.0f, 616.0f, 1.0f, 106.0f);
        g.fillRect (764.0f, 616.0f, 1.0f, 106.0f);
        drawSubsectionLabel (g, 830.0f, "PORTA");
        for (const auto& info : pads)
            drawPadBox (g, Rect (info.x, padTop, padWidth, padHeight));
        for (int k = 0; k < 4; ++k) // the knobs' resting bodies
            SynthKnobPainter::drawIndexed (g, synth, state, 52.0f + 62.0f * (float) k, 646.0f, 19 + k);
        SynthKnobPainter::drawIndexed (g, synth, state, 856.0f, 646.0f, 23);
        // The outline once more, as deep as the content reaches (its whole height): the content keeps clear of it.
        g.setColour (juce::Colour (0xff242f47));
        g.drawRoundedRectangle (8.5f, 584.5f, 943.0f, 116.0f + 34.0f - 1.0f, 8.0f, 1.0f);
    }
    if (! values)
        return;

    // Set before the macro knobs are drawn, since the painter receives the colour through the
    // state; it is the pink modSourceColour gives sources 0 to 3. Glide gets its own grey further
    // down.
    state.accentColour = juce::Colour (0xffec4899);
    for (int k = 0; k < 4; ++k)
    {
        const float x = 52.0f + 62.0f * (float) k;
        SynthKnobPainter::drawIndexed (g, synth, state, x, 646.0f, 19 + k);
        const Rect grip (x + 26.0f, 698.0f, 12.0f, 12.0f);
        state.macroGripRects[(size_t) k] = grip;
        // The drag test keeps the grip lit after the pointer has left it with the cable.
        drawGrip (g, grip, grip.expanded (3.0f).contains (state.mousePos) || state.dragSource == k, juce::Colour (0x59ec4899u));
    }
    for (const auto& info : pads)
        drawPad (g, synth, state, info);
    state.accentColour = juce::Colour (0xff8496ad);
    SynthKnobPainter::drawIndexed (g, synth, state, 856.0f, 646.0f, 23);
}

// Takes no panel state and stores nothing, so the dots can be drawn from fresh engine readouts
// without repeating the card.
void SynthModulationPainter::drawLiveDots (juce::Graphics& g, const instruments::BuiltInSynthControls& synth)
{
    for (const auto& info : pads)
        drawLivePad (g, synth, info);
}

void SynthModulationPainter::drawOverlays (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, const SynthPanelState& state)
{
    if (const int source = state.highlightedSource(); source >= 0)
    {
        g.setColour (modSourceColour (source).withAlpha (0.55f));
        for (const auto& route : synth.modRoutes())
            if (route.source == source)
                for (int i = 0; i < state.knobCount; ++i)
                    if (modTargetForKnob (i) == route.target)
                    {
                        const auto c = state.knobCentres[(size_t) i];
                        g.drawEllipse (c.x - 29.0f, c.y - 29.0f, 58.0f, 58.0f, 1.6f);
                    }
    }
    // What follows belongs to a drag in progress; the rings above may appear without one.
    if (state.dragSource < 0)
        return;
    const auto colour = modSourceColour (state.dragSource);
    for (int i = 0; i < state.knobCount; ++i)
        if (modTargetForKnob (i) >= 0)
        {
            const auto c = state.knobCentres[(size_t) i];
            // The reach is one unit more than the ring's radius of 29, so a knob lights up about
            // when the cable's end crosses its ring.
            const bool near = state.dragPoint.getDistanceFrom (c) < 30.0f;
            g.setColour (colour.withAlpha (near ? 0.95f : 0.28f));
            g.drawEllipse (c.x - 29.0f, c.y - 29.0f, 58.0f, 58.0f, near ? 2.4f : 1.2f);
        }
    const auto from = gripOfSource (state, state.dragSource).getCentre();
    juce::Path cable;
    cable.startNewSubPath (from);
    // The control point lies midway between the ends and 24 units above the higher one, so the
    // cable bows upwards. From the first macro's grip centre (84, 704) to (300, 400) it is (192,
    // 376).
    cable.quadraticTo ((state.dragPoint.x + from.x) / 2.0f, juce::jmin (state.dragPoint.y, from.y) - 24.0f, state.dragPoint.x, state.dragPoint.y);
    g.setColour (colour.withAlpha (0.9f));
    g.strokePath (cable, juce::PathStrokeType (2.0f));
    g.setColour (colour);
    synthpaint::disc (g, state.dragPoint, 7.0f);
}
} // namespace glimmerkey::views
