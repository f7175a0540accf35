#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace glimmerkey::pianoroll
{
class RollGeometry;

/** The cursor a game controller's stick moves over the grid (in a stand-alone wrapper): it
    appears at the centre of the view on the first deflection and hides 5 s after the last. */
class GamepadCursor
{
public:
    double beat = 0.0;
    double pitch = 60.0;
    bool active = false;
    std::int64_t lastInputMs = 0;
    double snappedBeat = 0.0; ///< written by the gamepad handling
    double cellLength = 0.25;
    int row = 60;
    float phase = 0.0f;

    void update (float x, float y, bool connected, double firstBeat, double lastBeat, int lowPitch, int highPitch,
                 float speed, std::int64_t nowMs);

    /** The cross-hair, the cell box and the label ("C4  1.25b": MIDI 60 reads C4 here). */
    void paint (juce::Graphics& g, const RollGeometry& geometry, juce::Colour colour) const;

    /** "C#4  2.00b" for the current row and snapped beat. */
    juce::String label() const;
};
} // namespace glimmerkey::pianoroll
