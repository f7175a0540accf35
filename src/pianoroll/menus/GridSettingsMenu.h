#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The header's grid-settings menu: point tuning, MPE defaults, computer keyboard, pitch-point
    visibility, groove, the grid division list, the time signature, ghost-note clean-up and the
    pitch division. Built fresh from the roll's state each time it opens; one callback carries out
    the chosen id. */
namespace gridSettingsMenu
{
enum ItemId
{
    tunePoints = 24,
    mpeDefaults = 21,
    computerKeyboard = 14,
    togglePoints = 23,
    groove = 27,
    unghostAll = 19,
    deleteGhosts = 28,
    followHostMeter = 700,
    firstSignature = 701,  ///< 701..712: the time signature submenu's (timesignaturemenu)
    firstPitchDivision = 40, ///< 40..47, in the order of pitchDivisions()
    customPitchDivision = 49,
};

/** The offered divisions of the octave, ids 40 on. */
const std::vector<int>& pitchDivisions();

juce::PopupMenu build (const RollContext& context);
/** Every id the menu may answer. */
std::vector<int> itemIds();
/** Carries out the chosen id on the roll as it is now; other ids do nothing. */
void apply (const RollContext& context, int id);

/** Opens the menu under the grid-settings button (its bottom-left corner, at least 150 px wide),
    shown through the header's presenter when a test set one. */
void open (const RollContext& context, juce::Rectangle<float> button);
} // namespace gridSettingsMenu
} // namespace glimmerkey::pianoroll
