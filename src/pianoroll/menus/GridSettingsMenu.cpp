/*
 * Builds the roll's settings pop-up from the current state and turns the chosen id back into an
 * action. The opening step builds the menu, wraps the dispatcher in a callback that accepts only
 * listed ids, and hands both to a presenter or to the framework. An item therefore has to agree in
 * three places: where it is added, in the id list, and in the dispatcher; one left out of the id
 * list is dropped before it is dispatched. Division and time signature items are delegated to
 * their own menus, which share this id space.
 */
#include "pianoroll/menus/GridSettingsMenu.h"
#include "pianoroll/menus/TimeSignatureMenu.h"
#include "pianoroll/panels/MpeDefaultsModal.h"

#include "model/NoteSequence.h"
#include "model/TimeSignature.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TimeSignatures.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/menus/GridDivisionMenu.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "uikit/MenuPlacement.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace gridSettingsMenu
{
namespace
{
// Collects ids rather than note references, so the callers can edit the sequence without walking
// the note list they are changing.
std::vector<int> ghostedIds (const RollContext& context)
{
    std::vector<int> ids;
    for (const auto& n : context.model.notes())
        if (n.ghosted)
            ids.push_back (n.id);
    return ids;
}

juce::PopupMenu pitchDivisionMenu (int current)
{
    juce::PopupMenu menu;
    const auto& divisions = pitchDivisions();
    // The tick is part of the label text, so a current division of 19 reads "19-EDO" followed by
    // the mark.
    const auto text = [current] (int division, const juce::String& label) {
        return division == current ? label + juce::String::fromUTF8 ("  \xe2\x9c\x93") : label;
    };
    menu.addItem (firstPitchDivision, text (12, "12-TET (Standard)"));
    menu.addSeparator();
    // Starts at 1 because entry 0, the 12 division, was added above under its own label. Ids still
    // follow the list index: 17 gets 41 and 53 gets 47. A tenth entry would get 49 and collide
    // with the custom item.
    for (size_t i = 1; i < divisions.size(); ++i)
    {
        const int d = divisions[i];
        menu.addItem (firstPitchDivision + (int) i, text (d, juce::String (d) + "-EDO" + (d == 24 ? " (Quarter-tone)" : "")));
    }
    menu.addSeparator();
    menu.addItem (customPitchDivision, "Custom...");
    return menu;
}

void runCommand (const RollContext& context, const char* id)
{
    context.registries.commands.perform (context, id);
}

void unghostEveryNote (const RollContext& context)
{
    const auto ids = ghostedIds (context);
    // With no ghosted notes the loop does nothing and the edit returns false.
    keyedits::asOneStep (context, [&ids] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        for (const int id : ids)
            sequence.setNoteGhosted (id, false);
        return ! ids.empty();
    });
    context.host.repaintRoll();
}

void deleteGhostNotes (const RollContext& context)
{
    const auto ids = ghostedIds (context);
    if (! ids.empty())
    {
        // Flashed before the removal, while the ids still name existing notes.
        context.hooks.flashNotes (ids);
        keyedits::asOneStep (context, [&ids] (model::NoteSequence& sequence) {
            const model::NoteSequence::BatchScope batch (sequence);
            for (const int id : ids)
                sequence.removeNote (id);
            return true;
        });
        // The selection stores ids of its own, so deleted notes are taken out of it here; a
        // primary note that was deleted becomes -1. Without ghosts the selection is left
        // untouched.
        auto& selection = context.state.selection;
        for (const int id : ids)
        {
            selection.notes.erase (id);
            if (selection.primaryId == id)
                selection.primaryId = -1;
        }
        // Point and segment selections are dropped whole, including those on notes that remain.
        selection.points.clear();
        selection.segments.clear();
    }
    context.host.repaintRoll();
}

} // namespace


// An entry's position determines its menu id, and 12 has to stay first because the submenu labels
// entry 0 separately.
const std::vector<int>& pitchDivisions()
{
    static const std::vector<int> list { 12, 17, 19, 22, 24, 31, 41, 53 };
    return list;
}

juce::PopupMenu build (const RollContext& context)
{
    const auto& state = context.state;
    juce::PopupMenu menu;
    menu.addItem (tunePoints, context.registries.commands.labelWithKeys (context, "Tune Points", { "tune", "tuneDialog" }),
                  ! state.selection.notes.empty());
    menu.addSeparator();
    menu.addItem (mpeDefaults, mpedefaults::menuEntryText (state));
    menu.addItem (computerKeyboard, state.audition.keyboardMidiOn ? "Computer Keyboard  (On)" : "Computer Keyboard");
    menu.addItem (togglePoints, juce::String (state.curveEdit.pitchPointsHidden ? "Show Points" : "Hide Points") + "        Shift+P");
    const auto& grooveSettings = state.groove.current;
    juce::String grooveText ("Groove");
    // The swing is shown only while the groove is active; a swing of 0.25 reads "(25%)".
    if (grooveSettings.isActive())
        grooveText << "  (" << juce::roundToInt (grooveSettings.swing * 100.0f) << "%)";
    menu.addItem (groove, grooveText + "        Shift+G");
    // Falls back to the normal density, 1, when there are no preferences.
    const int density = context.services.preferences != nullptr ? context.services.preferences->autoGridDensity : 1;
    menu.addSubMenu ("Grid Division", gridDivisionMenu::build (state.grid, density));
    menu.addSubMenu (timesignaturemenu::title (context), timesignaturemenu::build (context));
    menu.addSeparator();
    const int ghosts = (int) ghostedIds (context).size();
    menu.addItem (unghostAll, "Unghost All Notes", ghosts > 0);
    menu.addItem (deleteGhosts, ghosts > 0 ? "Delete All Ghost Notes (" + juce::String (ghosts) + ")" : juce::String ("Delete All Ghost Notes"),
                  ghosts > 0);
    const int edo = state.grid.edo;
    // The title shows the current division even when the list lacks it: 15 reads "15-EDO" here,
    // with no entry ticked inside.
    menu.addSubMenu (edo == 12 ? juce::String ("Pitch Division  (12-TET)") : "Pitch Division  (" + juce::String (edo) + "-EDO)",
                     pitchDivisionMenu (edo));
    return menu;
}

// The callback made when the menu opens ignores an id missing from this list, so submenu ids
// belong here too.
std::vector<int> itemIds()
{
    std::vector<int> ids { tunePoints, mpeDefaults, computerKeyboard, togglePoints, groove, unghostAll, deleteGhosts,
                           followHostMeter, customPitchDivision };
    for (int id = firstSignature; id < firstSignature + 12; ++id)
        ids.push_back (id);
    for (int id = firstPitchDivision; id < firstPitchDivision + (int) pitchDivisions().size(); ++id)
        ids.push_back (id);
    // Takes the whole range from first to last; an id in it without an item is harmless, since the
    // division menu's dispatcher answers false for it.
    for (int id = gridDivisionMenu::firstId; id <= gridDivisionMenu::lastId; ++id)
        ids.push_back (id);
    return ids;
}

void apply (const RollContext& context, int id)
{
    // Only a result within the list counts as a division: id 43 gives 3, which is 22, while 49
    // gives 9, past the eight entries, and goes on to the custom branch.
    const int division = id - firstPitchDivision;
    // The two delegates are asked first, and a true answer ends the dispatch.
    if (timesignaturemenu::choose (context, id))
        return;
    if (gridDivisionMenu::apply (context, id))
        return;
    else if (division >= 0 && division < (int) pitchDivisions().size())
        tuningactions::choosePitchDivision (context, pitchDivisions()[(size_t) division]);
    else if (id == customPitchDivision)
        tuningactions::openPitchDivisionDialog (context);
    else if (id == computerKeyboard)
        runCommand (context, "computerKeyboard");
    else if (id == unghostAll)
        unghostEveryNote (context);
    else if (id == mpeDefaults)
        mpedefaults::open (context);
    else if (id == togglePoints)
    {
        auto& hidden = context.state.curveEdit.pitchPointsHidden;
        hidden = ! hidden;
        context.host.repaintRoll();
    }
    else if (id == tunePoints)
    {
        runCommand (context, "tuneDialog");
        context.host.repaintRoll();
    }
    else if (id == groove)
    {
        runCommand (context, "grooveDialog");
        context.host.repaintRoll();
    }
    else if (id == deleteGhosts)
        deleteGhostNotes (context);
}

void open (const RollContext& context, juce::Rectangle<float> button)
{
    auto menu = build (context);
    auto options = juce::PopupMenu::Options().withMinimumWidth (150);
    // Without a roll component the options carry only the minimum width.
    if (auto* roll = context.hooks.rollComponent())
        options = uikit::menuPlacement::besideArea (menu, roll->localAreaToGlobal (button.getSmallestIntegerContainer()), roll, options);
    auto callback = menuCallbacks::forMenu (later::RollRef (context), itemIds(),
                                            [] (const RollContext& c, int chosen) { apply (c, chosen); });
    // A presenter takes the menu whether or not the roll is showing. With neither a presenter nor
    // a visible roll, nothing opens and the callback never runs.
    if (const auto& present = context.registries.folderStates.get<HeaderControlsState>().present)
        present (menu, options, std::move (callback));
    else if (context.host.isRollShowing()) // a menu needs the roll on screen to hang from
        menu.showMenuAsync (options, std::move (callback));
}
} // namespace gridSettingsMenu
} // namespace glimmerkey::pianoroll
