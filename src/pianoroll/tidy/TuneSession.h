#pragma once

#include "pianoroll/sessions/RollSessions.h"

#include <functional>
#include <memory>
#include <string>

namespace glimmerkey::dialogs
{
class TuneDialogFace;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Where the tune session gets its dialog: the tidy registration links the tune dialog here
    (tests may link a stand-in). Without a maker the launchers open nothing and the repeat form
    has nothing to repeat. */
struct TuneLinks
{
    std::function<std::unique_ptr<dialogs::TuneDialogFace>()> makeDialog;
};

/** What the roll remembers of the last tune Apply, for its lifetime (not saved). */
struct LastTune
{
    bool has = false;
    int index = 0;
    int root = 0;
    double referenceHz = 440.0;
    bool fixedRoot = false;
};

/** The roll's side of the tune dialog: no preview; Apply retunes the selected notes whole and the
    selected points of other notes one by one, as one undo step, and remembers the choice; Cancel
    only closes; the repeat form applies the remembered tuning again without a dialog. */
namespace tuneSession
{
inline const std::string kind = "tune";

/** The toast on an N-EDO grid, where tune does not open. */
inline const char* const edoNotice = "Tune works on the 12-note grid. On an EDO grid, use Tuning Snap with a scale of the grid's size";

/** The dialog over the selected notes and the notes of selected points; null when nothing is
    selected, on an N-EDO grid (with the notice) or without a linked dialog. */
dialogs::TuneDialogFace* openOnSelection (RollSessions& sessions, const RollContext& context);

/** The dialog over the selected pitch points only, each shown as a note at its rounded key. */
dialogs::TuneDialogFace* openOnPoints (RollSessions& sessions, const RollContext& context);

/** Applies the remembered tuning to the selected notes and the notes of selected points. */
void repeatLast (const RollContext& context);

/** The Tune action: repeats with notes selected once a tuning was applied, else opens the dialog. */
void tuneAction (RollSessions& sessions, const RollContext& context);

dialogs::TuneDialogFace* openDialog (const RollSessions& sessions);

/** The dialog's place in a roll: near the right edge, centred vertically. */
juce::Rectangle<int> placeIn (juce::Rectangle<int> roll, juce::Point<int> size);
} // namespace tuneSession
} // namespace glimmerkey::pianoroll
