/*
 * Connects the folder's menus to the roll's registries, so that other code reaches them by menu
 * name or through a stored function.
 */
#include "pianoroll/menus/MenusRegistration.h"

#include "model/NoteData.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/menus/CcLaneList.h"
#include "pianoroll/menus/GridSettingsMenu.h"
#include "pianoroll/press/HeaderControlsState.h"

namespace glimmerkey::pianoroll
{
void registerMenus (RollRegistries& r)
{
    r.menus.declare (ccLaneList::menuName, { "lanes" });
    r.menus.add (ccLaneList::menuName, "lanes", [] (const RollContext& context, const RollMenuRequest& request, juce::PopupMenu& menu) {
        // The note is looked up each time the section is filled; when the id finds none, -1 is
        // passed as its lane.
        const auto* note = context.model.notes().findById (request.noteId);
        ccLaneList::addItems (menu, context.model.lanes(), note != nullptr ? note->expressionCCLane : -1);
    });
    // Stored as a plain function, so it captures no roll.
    r.folderStates.get<HeaderControlsState>().openGridSettingsMenu = gridSettingsMenu::open;
}
} // namespace glimmerkey::pianoroll
