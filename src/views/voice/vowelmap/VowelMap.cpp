/*
 * Draws a two-axis map of the voice engine's jaw and tongue values and lets clicks on its legend
 * switch layers on and off. A 50 ms timer compares the engine's current values with the snapshot
 * taken by the last paint, and requests another paint only when they differ or the trail is still
 * changing. Painting also updates state: it stores that snapshot, appends one position to the
 * trail and places the legend rectangles that clicks are tested against. The layer flags live in
 * the engine's live settings, not in the component.
 */
#include "views/voice/vowelmap/VowelMap.h"

#include "uikit/UiFonts.h"
#include "voice/engine/RoutePanelMeters.h"
#include "voice/engine/VoiceEngineReadings.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::views
{
namespace
{
// Indexed like the vowelPointF1 and vowelPointF2 settings. The order differs from
// profileVowelNames, which classId indexes: entry 1 is "ee" here but "OH" there, so the two tables
// can't be swapped.
const char* const engineVowelLabels[] = { "oo", "ee", "eh", "ah", "oh" };
const char* const profileVowelNames[] = { "OO", "OH", "AH", "EH", "EE" };

juce::Point<float> clamped (float x, float y) { return { std::clamp (x, 0.0f, 1.0f), std::clamp (y, 0.0f, 1.0f) }; }

void dot (juce::Graphics& g, juce::Point<float> c, float size) { g.fillEllipse (c.x - size * 0.5f, c.y - size * 0.5f, size, size); }
} // namespace

VowelMapGeometry::VowelMapGeometry (int width, int height) noexcept
{
    // Leaves 6 pixels on each side and 13 more below for the legend: a 212 x 125 component gets a
    // 200 x 100 plot with right at 206 and bottom at 106. Components too small for the margins get
    // a zero-sized plot, never a negative one.
    plotWidth = (float) std::max (width - 12, 0);
    plotHeight = (float) std::max (std::max (height - 12, 0) - 13, 0);
    right = plotWidth + 6.0f;
    bottom = plotHeight + 6.0f;
}

VowelMap::VowelMap (voice::VoicePanelEngine& e) : engine (e)
{
    trail.fill ({ 0.5f, 0.5f });
    startTimer (50);
}

VowelMap::~VowelMap() { stopTimer(); }

// Collects the engine values that paint() draws from into one flat array, so that a single
// comparison detects a change. A value newly used in paint() must be added here too, or a change
// in it alone won't cause a repaint.
VowelMap::Look VowelMap::look() const noexcept
{
    const auto& s = engine.liveSettings();
    const auto& routes = engine.routeMeters();
    const auto& readings = engine.readings();
    Look l {};
    size_t i = 0;
    for (const int route : { voice::routeJaw, voice::routeTongue })
    {
        l[i++] = s.routeOn[route].load() ? 1.0f : 0.0f;
        l[i++] = routes.panelSource[route].load();
        l[i++] = routes.panelOutput[route].load();
    }
    for (size_t v = 0; v < 5; ++v)
    {
        l[i++] = s.vowelPointF1[v].load();
        l[i++] = s.vowelPointF2[v].load();
    }
    l[i++] = s.mapShowOut.load() ? 1.0f : 0.0f;
    l[i++] = s.mapShowMeas.load() ? 1.0f : 0.0f;
    l[i++] = s.mapShowTmpl.load() ? 1.0f : 0.0f;
    l[i++] = s.vowelTune.load();
    l[i++] = routes.rawJaw.load();
    l[i++] = routes.rawTongue.load();
    l[i++] = (float) readings.classId.load();
    l[i++] = readings.classOpenness.load();
    l[i++] = readings.classFrontness.load();
    l[i++] = readings.classMargin.load();
    // Two routes with 3 values each, five vowel points with 2 each and 10 single values make 26
    // entries; Look's size has to change along with them.
    jassert (i == l.size());
    return l;
}

bool VowelMap::trailSettled() const noexcept
{
    // Each paint adds the measured position to the trail: once the whole trail holds the
    // position the last paint drew, another paint of the same values draws the same picture.
    if (trailCount < trailLength)
        return false;
    const auto newest = trail[(size_t) ((trailCount - 1) % trailLength)];
    return std::all_of (trail.begin(), trail.end(), [newest] (juce::Point<float> p) { return p == newest; });
}

bool VowelMap::needsRepaint() const noexcept
{
    // The trail is tested first, so the engine is not read while the trail alone already calls for
    // a paint.
    return ! trailSettled() || ! (look() == lookPainted);
}

void VowelMap::timerCallback()
{
    // The voice panel may stay open for hours with no voice coming in: a still picture is not
    // painted again 20 times a second.
    if (isShowing() && needsRepaint())
        repaint();
}

void VowelMap::mouseDown (const juce::MouseEvent& e)
{
    auto& s = engine.liveSettings();
    // Same order as the legend entries laid out in paint(): OUT, MEAS, TMPL. The index of the
    // clicked rectangle picks the flag.
    std::atomic<bool>* flags[] = { &s.mapShowOut, &s.mapShowMeas, &s.mapShowTmpl };
    for (size_t i = 0; i < legend.size(); ++i)
        if (legend[i].contains (e.getPosition()))
        {
            flags[i]->exchange (! flags[i]->load());
            repaint();
            return;
        }
}

void VowelMap::paint (juce::Graphics& g)
{
    // Taken before anything is drawn: a value that changes during the paint then differs from this
    // snapshot at the next tick and gets painted. Taken at the end, it could hide such a change.
    lookPainted = look();
    const auto& s = engine.liveSettings();
    const auto& routes = engine.routeMeters();
    const auto& readings = engine.readings();
    const VowelMapGeometry geo (getWidth(), getHeight());
    const float A = geo.plotWidth, C = geo.plotHeight, D = geo.right, E = geo.bottom;

    // Grid: quarters of the plot.
    g.setColour (juce::Colour (0x22334155));
    for (int i = 1; i <= 3; ++i)
    {
        if (C > 0.0f)
            g.fillRect (6.0f + A * (float) i / 4.0f, 6.0f, 1.0f, C);
        if (A > 0.0f)
            g.fillRect (6.0f, 6.0f + C * (float) i / 4.0f, A, 1.0f);
    }

    // Axes, lit while their route sends.
    g.setFont (uikit::uiFont (8.0f));
    g.setColour (s.routeOn[voice::routeJaw].load() ? juce::Colour (0xfff97316) : juce::Colour (0x73555568));
    g.drawText ("JAW >", juce::Rectangle<float> (8.0f, E - 10.0f, 40.0f, 10.0f), juce::Justification::centredLeft, false);
    g.setColour (s.routeOn[voice::routeTongue].load() ? juce::Colour (0xffa78bfa) : juce::Colour (0x73555568));
    g.drawText ("TNG ^", juce::Rectangle<float> (D - 42.0f, 6.0f, 40.0f, 10.0f), juce::Justification::centredRight, false);

    // The calibrated vowel points with their labels (below the dot when above would crowd the top).
    g.setFont (uikit::uiFont (9.0f));
    for (size_t i = 0; i < 5; ++i)
    {
        const auto p = geo.toScreen (s.vowelPointF1[i].load(), s.vowelPointF2[i].load());
        g.setColour (juce::Colour (0x8894a3b8));
        g.fillRect (p.x - 1.5f, p.y - 1.5f, 3.0f, 3.0f);
        // A label normally starts 14 pixels above its point. At p.y = 30 it starts at 16; at p.y =
        // 20 that would be 6, less than 8, so it goes below the point at 24.
        const float labelY = p.y - 14.0f < 8.0f ? p.y + 4.0f : p.y - 14.0f;
        g.setColour (juce::Colour (0x9ce2e8f0));
        g.drawText (engineVowelLabels[i], juce::Rectangle<float> (p.x - 10.0f, labelY, 20.0f, 10.0f), juce::Justification::centred, false);
    }

    // The trail of measured positions, newest last.
    const auto measured = clamped (routes.panelSource[voice::routeJaw].load(), routes.panelSource[voice::routeTongue].load());
    // Recorded even while MEAS is hidden, since trailSettled() needs the ring to fill before
    // repaints can stop. The trail advances once per paint, not per unit of time.
    trail[(size_t) (trailCount % trailLength)] = measured;
    ++trailCount;
    const bool showMeas = s.mapShowMeas.load(), showOut = s.mapShowOut.load(), showTmpl = s.mapShowTmpl.load();
    if (showMeas)
        for (int j = 1; j < trailLength && j < trailCount; ++j)
        {
            // trailCount - 1 is the entry just written, so j counts paints backwards from it. The
            // trailCount bound in the loop keeps the constructor's filler positions from being
            // drawn.
            const auto& t = trail[(size_t) ((trailCount - 1 - j) % trailLength)];
            // Older marks fade: j = 1 gives an alpha of about 0.43, j = 12 gives 0.225, and it
            // would reach zero at j = 24.
            g.setColour (juce::Colour (0xff06b6d4).withAlpha ((1.0f - (float) j / 24.0f) * 0.45f));
            const auto p = geo.toScreen (t.x, t.y);
            g.fillRect (p.x - 1.5f, p.y - 1.5f, 3.0f, 3.0f);
        }
    const auto measuredAt = geo.toScreen (measured.x, measured.y);

    // The raw position before vowel tuning pulled it.
    const auto raw = clamped (routes.rawJaw.load(), routes.rawTongue.load());
    // The link is drawn only when tuning is on and moved the position by more than 0.01 on at
    // least one axis; a shift from 0.50 to 0.505 shows nothing.
    if (showMeas && s.vowelTune.load() > 0.001f && (std::abs (raw.x - measured.x) > 0.01f || std::abs (raw.y - measured.y) > 0.01f))
    {
        const auto r = geo.toScreen (raw.x, raw.y);
        g.setColour (juce::Colour (0x8038bdf8));
        g.drawLine (r.x, r.y, measuredAt.x, measuredAt.y, 1.0f);
        dot (g, r, 5.0f);
    }

    // The matching template.
    const int matched = readings.classId.load();
    // A negative class id means that no template matches.
    if (matched >= 0 && showTmpl)
    {
        const auto t = clamped (readings.classOpenness.load(), readings.classFrontness.load());
        const auto p = geo.toScreen (t.x, t.y);
        const float strength = std::clamp (readings.classMargin.load(), 0.0f, 1.0f);
        // The margin sets the opacity: 0 gives 0.35, 0.5 gives 0.625 and 1 gives 0.9, so a weak
        // match stays visible.
        g.setColour (juce::Colour (0xfff59e0b).withAlpha (0.35f + 0.55f * strength));
        g.drawEllipse (p.x - 5.0f, p.y - 5.0f, 10.0f, 10.0f, 1.4f);
        g.setFont (uikit::uiFont (8.5f));
        g.drawText (profileVowelNames[std::min (matched, 4)], juce::Rectangle<float> (p.x - 14.0f, p.y + 6.0f, 28.0f, 10.0f),
                    juce::Justification::centred, false);
    }

    if (showMeas)
    {
        g.setColour (juce::Colour (0x7306b6d4));
        dot (g, measuredAt, 6.0f);
    }

    // What is sent out.
    if (showOut)
    {
        const auto o = clamped (routes.panelOutput[voice::routeJaw].load(), routes.panelOutput[voice::routeTongue].load());
        const auto p = geo.toScreen (o.x, o.y);
        // Three discs from largest to smallest leave a dark and a white rim, 1.5 pixels each,
        // around the green centre; the order matters because each covers the middle of the one
        // before.
        g.setColour (juce::Colours::black.withAlpha (140.0f / 255.0f));
        dot (g, p, 12.0f);
        g.setColour (juce::Colours::white);
        dot (g, p, 9.0f);
        g.setColour (juce::Colour (0xff22c55e));
        dot (g, p, 6.0f);
    }

    // Legend: OUT, MEAS, TMPL ("no cal" while no template matches).
    const int stripHeight = std::min (getHeight(), 14);
    // Whole-pixel thirds: a width of 216 gives items 70 wide, starting at x = 3, 73 and 143.
    const int itemWidth = std::max (getWidth() - 6, 0) / 3;
    const juce::Colour colours[] = { juce::Colour (0xff22c55e), juce::Colour (0xff06b6d4), juce::Colour (0xfff59e0b) };
    // TMPL also dims when nothing matches, although its flag may be on; a click still toggles the
    // flag.
    const bool on[] = { showOut, showMeas, showTmpl && matched >= 0 };
    const juce::String texts[] = { "OUT", "MEAS", matched >= 0 ? "TMPL" : "no cal" };
    g.setFont (uikit::uiFont (8.0f));
    for (size_t i = 0; i < 3; ++i)
    {
        // Kept for mouseDown(), so the clickable areas follow the size at the last paint.
        legend[i] = { 3 + (int) i * itemWidth, getHeight() - stripHeight, itemWidth, stripHeight };
        const auto area = legend[i].toFloat();
        g.setColour (colours[i].withAlpha (on[i] ? 1.0f : 0.25f));
        g.fillEllipse (area.getX(), area.getCentreY() - 2.5f, 5.0f, 5.0f);
        g.setColour (juce::Colours::white.withAlpha (on[i] ? 0.8f : 0.28f));
        g.drawText (texts[i], area.withTrimmedLeft (8.0f), juce::Justification::centredLeft, false);
    }

    // Drawn last and whatever the flags say, so the measured position stays marked with MEAS off
    // and on top of the output dot.
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.drawEllipse (measuredAt.x - 3.5f, measuredAt.y - 3.5f, 7.0f, 7.0f, 1.0f);
}
} // namespace glimmerkey::views
