/*
 * Turns a press on a slider into a stored fixed value; in any mode but 1 it leaves the expression
 * untouched.
 */
#include "pianoroll/panels/MpeDefaultSliders.h"

#include "pianoroll/core/NoteDesignState.h"

namespace glimmerkey::pianoroll
{
int pressMpeDefaultSlider (NewNoteExpression& expression, const std::array<juce::Rectangle<float>, 3>& sliders,
                           juce::Point<float> press)
{
    if (expression.mode != 1)
        return -1;
    for (int i = 0; i < 3; ++i)
    {
        const auto& r = sliders[(size_t) i];
        // An empty rectangle is never hit, so the width divided by below is above zero.
        if (r.isEmpty() || ! r.contains (press))
            continue;
        expression.fixed[i] = juce::jlimit (0.0, 1.0, (double) ((press.x - r.getX()) / r.getWidth()));
        return i;
    }
    return -1;
}
} // namespace glimmerkey::pianoroll
