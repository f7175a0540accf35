/*
 * Sets the keyboard column's width from the text it has to show or from the user's own setting,
 * and marks the layout stale so the change is taken up.
 */
#include "pianoroll/core/PitchLabelWidth.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "prefs/Preferences.h"
#include "prefs/UiFonts.h"

namespace glimmerkey::pianoroll
{
int updatePitchLabelWidth (const RollContext& context)
{
    auto& state = context.state;
    int w = 46;
    const auto nameFont = prefs::uiFontSemiBold (10.0f);
    for (const auto& [pitch, row] : state.panels.customRows)
        if (row.name.isNotEmpty())
            w = juce::jmax (w, (int) nameFont.getStringWidthFloat (row.name) + 10);

    const auto& tuning = state.grid.snapTuning;
    if (state.grid.tuningSnap && tuning != nullptr && tuning->rootDependent)
    {
        const float height = juce::jmin (context.surface.geometry().rowHeight() - 1.0f, 12.0f);
        // Very low rows would otherwise give a font height of zero or less.
        const juce::Font ratioFont (juce::jmax (1.0f, height));
        // One sample text is measured in place of each row's ratio label.
        w = juce::jmax (w, (int) ratioFont.getStringWidthFloat ("G#5  11/8") + 12);
    }
    const int user = context.services.preferences->pianoKeyUserWidth;
    // A user width of 1 or more wins even when it is narrower than the labels; 0 or less selects
    // the measured width.
    state.header.keyboardWidth = user >= 1 ? user : w;
    state.layoutStale = true;
    return state.header.keyboardWidth;
}
} // namespace glimmerkey::pianoroll
