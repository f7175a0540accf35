#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <functional>

namespace glimmerkey::voice
{
class VoicePanelEngine;
}

namespace glimmerkey::views
{
/** A route row's direction arrow and live meter: the arrow points right, or left while the route
    is flipped (a click on it flips it); the meter shows the route's input as a faint bar over its
    height and its output in the lower half, dimmed while the route is off, or "SWEEP" while the
    learn sweep drives it. */
class RouteRowMeter : public juce::Component
{
public:
    void attach (voice::VoicePanelEngine& e, int routeKind, juce::Colour colour)
    {
        engine = &e;
        kind = routeKind;
        kindColour = colour;
    }
    /** The arrow's place (the meter takes the rest). */
    juce::Rectangle<int> arrowArea() const;
    juce::Rectangle<int> meterArea() const;

    void paint (juce::Graphics&) override;
    /** Repaints when what the meter would show differs from what it last asked to be painted
        (the panel's 30-per-second step calls it): an idle route paints nothing. */
    void repaintIfChanged();
    void mouseDown (const juce::MouseEvent&) override;

    bool sweeping = false;
    /** The panel's layout scale: the arrow is 20 design pixels wide, the meter 3 after it. */
    float scale = 1.0f;
    /** A press outside the arrow: the row is chosen. */
    std::function<void()> onSelect;

private:
    std::size_t pictureKey() const;
    std::size_t requestedKey = 0;
    voice::VoicePanelEngine* engine = nullptr;
    int kind = 0;
    juce::Colour kindColour;
};
/** A route row's menu glyph: three dots stacked through its centre (its text stays for screen
    readers and is not drawn). */
class RouteMenuGlyph : public juce::TextButton
{
public:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
} // namespace glimmerkey::views
