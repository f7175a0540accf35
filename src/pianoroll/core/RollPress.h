#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
/** The values of one press, taken once from the mouse event and read by every press handler. */
struct RollPress
{
    float x = 0.0f, y = 0.0f; ///< the event's integer position, in roll coordinates
    juce::ModifierKeys mods;
    int clicks = 1;
    /** The press came from just below the ruler near a loop flag and was moved onto the ruler's
        last row, so the ruler takes it as a press on the flag. */
    bool redirectedToRuler = false;
    /** The pointer's own y before a redirect moved the press onto the ruler. */
    float pointerY = 0.0f;

    static RollPress from (const juce::MouseEvent& e)
    {
        return { (float) e.getPosition().x, (float) e.getPosition().y, e.mods, e.getNumberOfClicks(), false, (float) e.getPosition().y };
    }
    juce::Point<float> point() const noexcept { return { x, y }; }
    /** Where the pointer is, also for a press moved onto the ruler. */
    juce::Point<float> pointerPoint() const noexcept { return { x, redirectedToRuler ? pointerY : y }; }
};
} // namespace glimmerkey::pianoroll
