#pragma once

#include "model/NoteData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's side of the scale-highlight panel: opening it (guessing the key from the notes the
    first time), taking its values back live and on closing, and answering its queries. */
namespace scalehighlight
{
struct KeyGuess
{
    bool guessed = false;
    int root = 0;
    int scaleIndex = 0; ///< 0 major, 1 natural minor
};

/** The major or minor key whose profile best correlates with the notes' pitch classes weighted
    by length (ghosted and empty notes left out); not guessed when no note counts. */
KeyGuess guessKey (const std::vector<model::NoteData>& notes);

void open (const RollContext& context, juce::Component& roll);
/** The panel's values into the roll (its onChange). */
void preview (const RollContext& context);
/** Done or the close button (its onClose). */
void close (const RollContext& context, juce::Component& roll);
bool isOpen (const RollContext& context);
} // namespace scalehighlight
} // namespace glimmerkey::pianoroll
