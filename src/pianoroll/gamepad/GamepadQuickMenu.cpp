/*
 * Offers actions on the selected notes in a popup menu beside the gamepad cursor and carries out
 * the one chosen. show builds the menu and returns at once; the choice reaches run later, through
 * a callback. run works on the selection as it is at that moment, while the counts in the item
 * texts date from when the menu was built.
 */
#include "pianoroll/gamepad/GamepadQuickMenu.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/keys/NoteKeys.h"
#include "uikit/MenuPlacement.h"

namespace glimmerkey::pianoroll::gamepadmenu
{
namespace
{
// Gives "Copy 1 note" or "Copy 3 notes"; build returns before calling it with zero.
juce::String counted (const char* verb, int n)
{
    return juce::String (verb) + " " + juce::String (n) + " note" + (n > 1 ? "s" : "");
}
} // namespace

// Comes back empty when no note is selected, which show takes as the sign to open nothing.
juce::PopupMenu build (const RollContext& context)
{
    juce::PopupMenu menu;
    const int n = (int) context.state.selection.notes.size();
    if (n == 0)
        return menu;
    menu.addItem (deleteNotes, counted ("Delete", n));
    menu.addItem (copyNotes, counted ("Copy", n));
    menu.addSeparator();
    menu.addItem (ghostNotes, counted ("Ghost", n));
    menu.addItem (simplifyPitch, "Simplify Pitch Points");
    menu.addSeparator();
    menu.addItem (joinNotes, "Join notes");
    return menu;
}

void run (const RollContext& context, int item)
{
    auto& commands = context.registries.commands;
    switch (item)
    {
        case deleteNotes:
            // The item names the notes: it deletes them even where a point selection would take
            // the Delete key.
            notekeys::deleteSelectedNotes (context);
            break;
        case copyNotes:
            commands.perform (context, "copy");
            break;
        case ghostNotes:
            // Ghosting only changes how notes show and sound: no undo step, as with the key.
            if (auto* sequence = keyedits::sequenceOf (context))
            {
                // Sets the flag and never toggles it, so notes already ghosted stay so in a mixed
                // selection.
                for (const int id : context.state.selection.notes.asSet())
                    sequence->setNoteGhosted (id, true);
                // One sync after the loop covers all the notes changed.
                context.model.syncNotes();
            }
            break;
        case simplifyPitch:
            commands.perform (context, "simplify");
            break;
        case joinNotes:
            commands.perform (context, "quickJoin");
            break;
        // A menu dismissed without a choice reports 0, which ends here without a repaint.
        default:
            return;
    }
    context.host.repaintRoll();
}

void show (const RollContext& context)
{
    auto menu = build (context);
    // The roll's host interface is a private base of the component: a cast cannot reach it.
    auto* roll = context.hooks.rollComponent();
    if (menu.getNumItems() == 0 || roll == nullptr)
        return;
    const auto g = context.surface.geometry();
    const auto& cursor = context.state.overlays.gamepad.cursor;
    // The cursor's place is in the roll's own coordinates, while the menu is placed on the screen.
    const auto at = roll->localPointToGlobal (juce::Point<float> (g.beatToX (cursor.snappedBeat), g.noteRowToY (cursor.row)));
    const auto* target = &context;
    // The callback runs after this function has returned, when the roll may be gone. It therefore
    // holds a lifetime token and a plain pointer, and follows the pointer only if the token has
    // not expired.
    menu.showMenuAsync (uikit::menuPlacement::besidePoint (menu, { (int) at.x, (int) at.y }, roll, 2),
                        [alive = context.host.lifetime(), target] (int chosen) {
                            if (! alive.expired())
                                run (*target, chosen);
                        });
}
} // namespace glimmerkey::pianoroll::gamepadmenu
