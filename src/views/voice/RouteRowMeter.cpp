/*
 * Draws a route's direction arrow and level meter straight from the engine's live values, keeping
 * no copy of them. `repaintIfChanged` hashes what `paint` would read and asks for a repaint only
 * when the hash moves, so the two must stay in step: a new input to the picture also belongs in
 * `pictureKey`. Clicks on the arrow write the flip flag back to the engine, and other clicks go to
 * `onSelect`. Until `attach` is called nothing is drawn.
 */
#include "views/voice/RouteRowMeter.h"

#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "views/voice/PaintKeyHasher.h"
#include "voice/engine/RoutePanelMeters.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"

namespace glimmerkey::views
{
juce::Rectangle<int> RouteRowMeter::arrowArea() const
{
    const auto S = [this] (float n) { return juce::roundToInt (n * scale); };
    return getLocalBounds().withWidth (std::min (S (20), getWidth())).reduced (0, S (3));
}

juce::Rectangle<int> RouteRowMeter::meterArea() const
{
    const auto S = [this] (float n) { return juce::roundToInt (n * scale); };
    // Uses the same rounded arrow width as `arrowArea`, so the two never overlap. At scale 1 the
    // arrow covers x 0 to 20 and the meter starts at 23.
    return getLocalBounds().withTrimmedLeft (std::min (S (20) + S (3), getWidth())).reduced (0, S (7));
}

void RouteRowMeter::paint (juce::Graphics& g)
{
    if (engine == nullptr)
        return;
    auto& s = engine->liveSettings();
    const bool inverted = s.routeInvert[(size_t) kind].load();
    const auto arrow = arrowArea().toFloat();
    if (arrow.getWidth() > 4.0f)
    {
        const float cy = arrow.getCentreY();
        const float from = inverted ? arrow.getRight() - 2.0f : arrow.getX() + 2.0f;
        const float to = inverted ? arrow.getX() + 2.0f : arrow.getRight() - 2.0f;
        // The head's two strokes trail behind the tip, so the offset changes sign with the
        // direction: in a 20 px area the tip is at 18 and the strokes end at 14.5, or at 2 and 5.5
        // when flipped.
        const float back = inverted ? 3.5f : -3.5f;
        juce::Path p;
        p.startNewSubPath (from, cy);
        p.lineTo (to, cy);
        p.startNewSubPath (to + back, cy - 3.0f);
        p.lineTo (to, cy);
        p.lineTo (to + back, cy + 3.0f);
        g.setColour (inverted ? kindColour : uikit::cardTextColour().withMultipliedAlpha (0.75f));
        g.strokePath (p, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    const auto meter = meterArea();
    // Checked after the arrow is drawn, so the direction stays visible during a sweep.
    if (sweeping)
    {
        g.setFont (uikit::uiFontSemiBold (8.0f));
        g.setColour (juce::Colour (0xffeab308));
        g.drawText ("SWEEP", meter, juce::Justification::centred, true);
        return;
    }
    if (meter.getWidth() < 8 || meter.getHeight() <= 0)
        return;
    uikit::drawInsetBox (g, meter.toFloat(), kindColour);
    const auto inner = juce::Rectangle<float> ((float) meter.getX() + 2.0f, (float) meter.getY() + 1.5f, std::max ((float) meter.getWidth() - 4.0f, 0.0f),
                                               std::max ((float) meter.getHeight() - 3.0f, 0.0f));
    // Scales both bars' opacity, so a route that is off still shows its levels, only fainter.
    const float a = s.routeOn[(size_t) kind].load() ? 1.0f : 0.35f;
    const auto& routes = engine->routeMeters();
    const float in = juce::jlimit (0.0f, 1.0f, routes.panelSource[(size_t) kind].load());
    const float out = juce::jlimit (0.0f, 1.0f, routes.panelOutput[(size_t) kind].load());
    g.setColour (kindColour.withAlpha (0.28f * a));
    g.fillRoundedRectangle (inner.withWidth (inner.getWidth() * in), 1.0f);
    g.setColour (kindColour.withAlpha (a));
    // Drawn over the input bar. With 100 px inside, input 0.8 and output 0.5 give a faint 80 px
    // bar whose lower half is covered by a strong one of 50 px.
    g.fillRoundedRectangle (inner.withTrimmedTop (inner.getHeight() * 0.5f).withWidth (inner.getWidth() * out), 1.0f);
}

// Reads the engine without a null check, so the caller must have made one.
std::size_t RouteRowMeter::pictureKey() const
{
    PaintKeyHasher h;
    h.rect (getLocalBounds());
    h.value (scale);
    h.colour (kindColour);
    h.colour (uikit::cardTextColour());
    h.value (sweeping);
    auto& s = engine->liveSettings();
    h.value (s.routeInvert[(size_t) kind].load());
    h.value (s.routeOn[(size_t) kind].load());
    const auto& routes = engine->routeMeters();
    // Clamped just as in `paint`: a level moving from 1.2 to 1.5 looks the same and must not
    // change the key.
    h.value (juce::jlimit (0.0f, 1.0f, routes.panelSource[(size_t) kind].load()));
    h.value (juce::jlimit (0.0f, 1.0f, routes.panelOutput[(size_t) kind].load()));
    return h.key;
}

void RouteRowMeter::repaintIfChanged()
{
    if (engine == nullptr)
        return;
    if (const auto key = pictureKey(); key != requestedKey)
    {
        // Stored when the repaint is asked for, since `repaint` only queues the painting; further
        // calls with the same picture then ask for nothing.
        requestedKey = key;
        repaint();
    }
}

void RouteMenuGlyph::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto r = getLocalBounds().toFloat();
    // The 4 px minimum keeps at least 1 px between the 3 px dots in a low row.
    const float pitch = std::max (0.22f * r.getHeight(), 4.0f);
    g.setColour (uikit::cardTextColour().withMultipliedAlpha (highlighted ? 1.0f : 0.8f));
    for (int i = -1; i <= 1; ++i)
        g.fillEllipse (r.getCentreX() - 1.5f, r.getCentreY() - 1.5f + (float) i * pitch, 3.0f, 3.0f);
}

void RouteRowMeter::mouseDown (const juce::MouseEvent& e)
{
    // The target reaches 3 px beyond the arrow on each side to make it easier to hit. Such a press
    // flips the route without choosing the row; with no engine attached, every press chooses the
    // row.
    if (engine != nullptr && arrowArea().expanded (3).contains (e.getPosition()))
    {
        auto& flag = engine->liveSettings().routeInvert[(size_t) kind];
        flag.store (! flag.load());
        repaint();
        return;
    }
    if (onSelect)
        onSelect();
}
} // namespace glimmerkey::views
