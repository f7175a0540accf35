/*
 * Steers a cursor over the note grid by stick deflection and draws it. Each update adds a step to
 * beat and pitch, so travel depends on how often it is called as well as on speed, and row follows
 * the rounded pitch. paint and label work from row and snappedBeat, which is only read here, not
 * from the raw beat.
 */
#include "pianoroll/core/GamepadCursor.h"

#include "pianoroll/core/RollGeometry.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
void GamepadCursor::update (float x, float y, bool connected, double firstBeat, double lastBeat, int lowPitch,
                            int highPitch, float speed, std::int64_t nowMs)
{
    // A NaN would pass through jlimit into pitch, stay there, and make the cast to int for row
    // undefined.
    if (! std::isfinite (x) || ! std::isfinite (y) || ! std::isfinite (speed))
        return;
    if (std::abs (x) > 0.01f || std::abs (y) > 0.01f)
    {
        // A deflection of 0.01 or less does not renew the time, so a stick resting slightly off
        // centre still lets the cursor hide.
        lastInputMs = nowMs;
        if (! active)
        {
            active = true;
            beat = 0.5 * (firstBeat + lastBeat);
            pitch = 0.5 * (lowPitch + highPitch);
        }
    }
    if (active && nowMs - lastInputMs > 5000)
        active = false;
    if (active && connected)
    {
        const auto sign = [] (float v) { return v > 0.0f ? 1.0 : -1.0; };
        // Squaring gives fine control near the centre and sign restores the direction: at speed 1,
        // x = 1 adds 0.05 beat per call and x = -0.5 takes off 0.0125.
        beat = std::max (0.0, beat + sign (x) * x * x * 0.05 * speed);
        pitch = juce::jlimit (0.0, 127.0, pitch - sign (y) * y * y * 0.08 * speed);
        row = juce::jlimit (0, 127, (int) std::round (pitch));
        phase += 0.02f;
        if (phase > 1.0f)
            phase -= 1.0f;
    }
}

juce::String GamepadCursor::label() const
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return juce::String (names[row % 12]) + juce::String (row / 12 - 1) + "  " + juce::String (snappedBeat, 2) + "b";
}

void GamepadCursor::paint (juce::Graphics& g, const RollGeometry& geometry, juce::Colour colour) const
{
    if (! active)
        return;
    const float h = geometry.rowHeight();
    const float x = geometry.beatToX (snappedBeat);
    const float top = geometry.noteRowToY (row);
    const float yc = top + h / 2.0f;
    // Pulses between 0.3 and 1; phase gains 0.02 per connected update, so one pulse takes about 50
    // of them.
    const float p = 0.35f * std::sin (juce::MathConstants<float>::twoPi * phase) + 0.65f;
    const float gap = juce::jlimit (3.0f, 8.0f, 0.3f * h);

    g.setColour (colour.withAlpha (p));
    g.drawLine (x - 8.0f - gap, yc, x - gap, yc, 1.5f);
    g.drawLine (x + gap, yc, x + 8.0f + gap, yc, 1.5f);
    g.drawLine (x, yc - 8.0f - gap, x, yc - gap, 1.5f);
    g.drawLine (x, yc + gap, x, yc + 8.0f + gap, 1.5f);

    const float right = geometry.beatToX (snappedBeat + cellLength);
    const juce::Rectangle<float> cell (x, top + 1.0f, juce::jmax (6.0f, right - x), juce::jmax (0.0f, h - 2.0f));
    g.setColour (colour.withAlpha (0.12f * p));
    g.fillRect (cell);
    g.setColour (colour.withAlpha (0.45f * p));
    g.drawRect (cell);

    g.setFont (uikit::uiFont (10.0f));
    g.drawText (label(), juce::Rectangle<float> (x - 40.0f, yc - 8.0f - gap - 14.0f, 80.0f, 12.0f), juce::Justification::centred);
}
} // namespace glimmerkey::pianoroll
