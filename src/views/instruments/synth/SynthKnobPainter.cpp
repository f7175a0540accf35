/*
 * Draws a knob in layers, from body and value arc through route rings and pointer to the caption,
 * and notes in SynthPanelState where things landed. A knob's index is its place in the drawing
 * order, and that index decides both whether it is active and which routes are shown around it.
 * The knob count, route handles and live rings only grow here, so they have to be reset before
 * each new pass. In the chrome pass a knob paints its resting body and records nothing.
 * drawLiveRingDots runs after the knobs, since it reads the rings they recorded.
 */
#include "views/instruments/synth/SynthKnobPainter.h"

#include "instruments/BuiltInSynthControls.h"
#include "uikit/UiFonts.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/synth/SynthKnobs.h"
#include "views/instruments/synth/SynthModNames.h"
#include "views/instruments/synth/SynthPaintKit.h"

#include <cmath>

namespace glimmerkey::views
{
namespace
{
// Takes its ends in either order. A route of negative depth runs backwards from the value, so `to`
// may be the smaller angle.
void strokeArc (juce::Graphics& g, juce::Point<float> c, float radius, float from, float to, float thickness)
{
    juce::Path p;
    p.addCentredArc (c.x, c.y, radius, radius, 0.0f, juce::jmin (from, to), juce::jmax (from, to), true);
    g.strokePath (p, juce::PathStrokeType (thickness));
}


/** The rings of the routes reaching `target`, at most three, innermost first. */
void drawRouteRings (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, juce::Point<float> c, int target, float valueAngle)
{
    constexpr float start = SynthKnobPainter::startAngle, end = SynthKnobPainter::endAngle;
    const auto& routes = synth.modRoutes();
    const int lit = state.highlightedSource();
    int ring = 0;
    // The limit counts rings drawn, not routes looked at, so routes to other targets don't use up
    // a place. Further routes to this target get neither a ring nor a handle.
    for (int r = 0; r < (int) routes.size() && ring < 3; ++r)
    {
        const auto& route = routes[(size_t) r];
        if (route.target != target)
            continue;
        // The radii are 28, 31.4 and 34.8, all outside the value arc at 22.5.
        const float radius = 28.0f + 3.4f * (float) ring++;
        // Depth 1 equals the whole travel of the knob, 270 degrees, and depth 0.5 is 135 degrees.
        // The sign is kept and gives the direction.
        float sweep = (float) juce::jlimit (-1.0, 1.0, route.depth) * SynthKnobPainter::radiansPerDepth;
        // Target 6 gets a shorter sweep: full depth covers about 49 degrees of the track instead
        // of 270.
        if (target == 6)
            sweep *= 0.182f;
        const auto colour = modSourceColour (route.source);
        float thickness = route.enabled ? 2.2f : 1.2f, alpha = route.enabled ? 0.85f : 0.18f;
        // While a source is highlighted, its rings stand out and all others fade. This replaces
        // the enabled or disabled look chosen above.
        if (lit >= 0)
        {
            thickness = lit == route.source ? 3.0f : 1.6f;
            alpha = lit == route.source ? 1.0f : 0.22f;
        }
        g.setColour (colour.withAlpha (alpha));
        float handleAngle;
        if (route.bipolar)
        {
            // A bipolar route swings both ways from the value, and each side is cut off where the
            // track ends. Its handle is put at the clockwise end whatever the sign of the depth.
            const float lo = juce::jmax (valueAngle - std::abs (sweep), start), hi = juce::jmin (valueAngle + std::abs (sweep), end);
            strokeArc (g, c, radius, lo, hi, thickness);
            handleAngle = hi;
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 178));
            // Marks the middle of the swing, which the arc alone doesn't show once one side has
            // been cut off.
            synthpaint::disc (g, SynthKnobPainter::onCircle (c, radius, valueAngle), 3.0f);
        }
        else
        {
            // A one-way route starts at the value and ends at the handle. With the value at 0.5
            // and depth 0.25 it runs from 6.283 to 7.461 radians.
            handleAngle = juce::jlimit (start, end, valueAngle + sweep);
            strokeArc (g, c, radius, valueAngle, handleAngle, thickness);
        }

        const auto h = SynthKnobPainter::onCircle (c, radius, handleAngle);
        // The route whose handle is active stays lit even when the pointer has left the handle.
        const bool hot = state.mousePos.getDistanceFrom (h) < 8.0f || state.activeRouteHandle == r;
        synthpaint::outlinedDisc (g, h, hot ? 11.0f : 9.0f, 1.6f, juce::Colour (0xff0d1322), colour.withAlpha (hot ? 1.0f : alpha));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (hot ? 255 : 204)));
        synthpaint::disc (g, h, 3.0f);
        // Records the handle with the route's position r in modRoutes(), so the entry is valid
        // only as long as that list keeps its order.
        state.routeHandles.push_back ({ h.x, h.y, r, route.source });

        // The sweep is stored signed and before any cut at the track's ends. drawLiveRingDots
        // limits the final angle itself, so a dot stops at the end instead of moving at a reduced
        // scale.
        state.liveRings.push_back ({ c, radius, sweep, valueAngle, route.source, route.bipolar });
    }
}
} // namespace

// Places one dot per value of the ring's source. A one-way ring maps 0..1 onto value to full
// sweep, while a bipolar one maps it onto -1..1, so 0.25 sits half a sweep before the value and
// 0.5 right on it.
void SynthKnobPainter::drawLiveRingDots (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, const SynthPanelState& state)
{
    constexpr float start = SynthKnobPainter::startAngle, end = SynthKnobPainter::endAngle;
    for (const auto& ring : state.liveRings)
    {
        instruments::BuiltInSynthControls::Readouts values;
        const int count = synth.modSourceValues (ring.source, values);
        const auto colour = modSourceColour (ring.source);
        for (int i = 0; i < count; ++i)
        {
            const double v = juce::jlimit (0.0, 1.0, values[(size_t) i]);
            const float angle = juce::jlimit (start, end, (float) (ring.bipolar ? 2.0 * v - 1.0 : v) * ring.sweep + ring.valueAngle);
            synthpaint::noteDot (g, onCircle (ring.centre, ring.radius, angle), colour);
        }
    }
}

// Sine and cosine are swapped against the usual form, and y is subtracted because it grows
// downwards. Angle 0 is therefore the top and a quarter turn the right side.
juce::Point<float> SynthKnobPainter::onCircle (juce::Point<float> c, float radius, float angle) noexcept
{
    return { c.x + radius * std::sin (angle), c.y - radius * std::cos (angle) };
}

// `knob` picks the texts and the arc, but the rings and the active state come from the drawing
// order kept in `state`. Knobs must therefore be drawn in the order of their numbers, or one would
// show another's routes.
void SynthKnobPainter::drawIndexed (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, float cx, float rowTop, int knob)
{
    draw (g, synth, state, cx, rowTop, SynthKnobs::caption (knob), SynthKnobs::shortCaption (knob), SynthKnobs::captionRoom (knob),
          SynthKnobs::valueText (synth, knob), SynthKnobs::arc (synth, knob));
}

void SynthKnobPainter::draw (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, float cx, float rowTop, const juce::String& caption,
                             const juce::String& valueText, float arc)
{
    // Passing the caption as its own short form means it isn't abbreviated, just squeezed if it is
    // too wide.
    draw (g, synth, state, cx, rowTop, caption, caption, 72.0f, valueText, arc);
}

void SynthKnobPainter::draw (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, float cx, float rowTop,
                             const juce::String& caption, const juce::String& shortCaption, float captionRoom, const juce::String& valueText,
                             float arc)
{
    const juce::Point<float> c (cx, rowTop + 26.0f);
    // Every knob's track is the same shape: stroked once, then only filled where each knob sits.
    static const juce::Path track = [] {
        juce::Path arc, outline;
        arc.addCentredArc (0.0f, 0.0f, 22.5f, 22.5f, 0.0f, startAngle, endAngle, true);
        juce::PathStrokeType (2.6f).createStrokedPath (outline, arc);
        return outline;
    }();
    // The body is shaded top to bottom. Resting bodies are drawn into the settled layer, so the
    // gradient is filled live only for the one knob under the pointer or being turned.
    const auto body = [&] (bool lit) {
        g.setColour (juce::Colour (lit ? 0xff46546e : 0xff2c3750));
        synthpaint::disc (g, c, 40.0f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (lit ? 0xff141b2a : 0xff111726), c.y - 24.0f,
                                                           juce::Colour (lit ? 0xff232c3e : 0xff1b2232), c.y + 24.0f));
        synthpaint::disc (g, c, 38.0f);
        g.setColour (juce::Colour (0xff10151f));
        g.fillPath (track, juce::AffineTransform::translation (c.x, c.y));
    };
    // Resting, every knob looks the same until its value: the body and track are chrome.
    if (state.paintingChrome)
        return body (false);

    int index = -1;
    // Guards the fixed room for centres. A knob past the limit gets index -1 and can't become
    // active.
    if (state.knobCount < SynthKnobs::count)
    {
        index = state.knobCount++;
        state.knobCentres[(size_t) index] = c;
    }
    // While a knob is dragged only that one is active. Otherwise sweeping the pointer across its
    // neighbours would light them too.
    const bool active = index >= 0 && (state.draggedKnob == index || (state.draggedKnob < 0 && state.mousePos.getDistanceFrom (c) < 26.0f));
    if (active)
        body (true);
    float valueAngle = startAngle;
    // A negative or non-finite arc leaves the pointer at the start position with no arc drawn.
    // Values above 1 stop at the end of the track, and 0.5 gives 2 pi, straight up.
    if (arc >= 0.0f && std::isfinite (arc))
    {
        valueAngle = startAngle + juce::jmin (arc, 1.0f) * (endAngle - startAngle);
        if (valueAngle > startAngle + 0.001f)
        {
            g.setColour (state.accentColour.withAlpha (active ? 1.0f : 0.85f));
            strokeArc (g, c, 22.5f, startAngle, valueAngle, 2.6f);
        }
    }

    // Needs valueAngle from above, as every ring starts from or is centred on the knob's value.
    if (const int target = modTargetForKnob (index); target >= 0)
        drawRouteRings (g, synth, state, c, target, valueAngle);

    juce::Path pointer; // a filled segment: the same bar as a drawn line, without the stroker
    pointer.addLineSegment ({ onCircle (c, 14.5f, valueAngle), onCircle (c, 20.5f, valueAngle) }, 1.7f);
    g.setColour (active ? juce::Colours::white : juce::Colour (0xffdfe7f2));
    g.fillPath (pointer);

    const int room = juce::roundToInt (captionRoom);
    const juce::Rectangle<int> box ((int) cx - room / 2, (int) c.y + 27, room, 14);
    // An active knob shows its value in the place of its caption, so both share one box.
    if (active)
    {
        g.setFont (readableOnCanvas (g, uikit::uiFontSemiBold (10.0f)));
        g.setColour (state.accentColour);
        g.drawFittedText (valueText, box, juce::Justification::centred, 1, 0.7f);
    }
    else
    {
        // A caption that would have to be squeezed hard (or drawn smaller) to fit its room, as
        // the macros' between their grips in a small window, writes its short form instead.
        const auto font = readableOnCanvas (g, uikit::uiCondensedFontSemiBold (9.0f));
        g.setFont (font);
        g.setColour (juce::Colour (0xff8496ad));
        // A caption may be up to 1 / 0.85 of the room before the short form takes over: about 84
        // units for a room of 72, about 56 for 48. The remaining excess is squeezed by
        // drawFittedText.
        const bool fits = font.getStringWidthFloat (caption) * 0.85f <= (float) room;
        g.drawFittedText (fits ? caption : shortCaption, box, juce::Justification::centred, 1, 0.7f);
    }
}
} // namespace glimmerkey::views
