/*
 * Adds the Set Pitch panel's modal record to the roll's registries, and a command that opens the
 * panel on the current selection and leaves it closed when nothing is selected.
 */
#include "pianoroll/pitchtext/PitchTextRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"

namespace glimmerkey::pianoroll
{
void registerPitchText (RollRegistries& r)
{
    setPitchPanel::registerPanel (r);
    // Set Pitch on what is selected: the selected pitch points, else the selected notes.
    r.commands.add ("setPitchDialog", "Set Pitch...", {}, [] (const RollContext& c, const juce::KeyPress&) {
        const auto& selection = c.state.selection;
        // The primary note joins the set in case the selection's notes lack it; a negative id
        // means there is none.
        std::set<int> notes (selection.notes.begin(), selection.notes.end());
        if (selection.primaryId >= 0)
            notes.insert (selection.primaryId);
        if (! selection.points.empty())
            setPitchPanel::open (c, selection.points, {});
        else if (! notes.empty())
            setPitchPanel::open (c, {}, notes);
        return true;
    });
}
} // namespace glimmerkey::pianoroll
