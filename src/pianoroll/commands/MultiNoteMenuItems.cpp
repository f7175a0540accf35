/*
 * Fills the menu for several selected notes, section by section. Most items name a row of the
 * command table, which does the work when the item is chosen; the rest open a panel or call the
 * note commands directly. Labels, counts and greying are worked out while the menu is built, but
 * the actions built here read the selection again when they run. Those actions pass through
 * whenChosen, which drops them if the roll is gone or a drag holds the notes.
 */
#include "pianoroll/commands/MultiNoteMenuItems.h"

#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/pitchtext/SetPitchPrompt.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "pianoroll/tidy/PitchSimplifySession.h"

#include <set>

namespace glimmerkey::pianoroll::multinotemenu
{
namespace
{
constexpr const char* menuName = "multiNote";

/** `label` with the keys the command table runs these rows with now. */
juce::String keyed (const RollContext& context, const juce::String& label, std::initializer_list<const char*> rows)
{
    return context.registries.commands.labelWithKeys (context, label, rows);
}

/** Runs `act` later, while the roll exists and no drag holds the notes. */
std::function<void()> whenChosen (const RollContext& context, std::function<void (const RollContext&)> act)
{
    // The context is looked up again through the RollRef when the item is chosen, because the menu
    // outlives the call that built it. An action must therefore work from the context it is handed
    // and capture plain values such as ids, never a reference to the building call's context.
    return [roll = later::RollRef (context), act = std::move (act)] {
        const auto* c = roll.get();
        if (c == nullptr || keyedits::heldByDrag (*c))
            return;
        // Notes can change while the menu is open, so the roll's copy is refreshed before the
        // action reads it.
        c->model.syncNotes();
        act (*c);
        c->host.repaintRoll();
    };
}

/** An item that runs a command row; greyed while no folder serves that row. */
void addRow (juce::PopupMenu& menu, const RollContext& context, const juce::String& text, const char* row)
{
    juce::PopupMenu::Item item (text);
    const juce::String id (row);
    // Greying is settled here, while the menu is built; the row itself is looked up by its id when
    // chosen.
    item.setEnabled (context.registries.commands.has (id));
    item.setAction (whenChosen (context, [id] (const RollContext& c) { c.registries.commands.perform (c, id); }));
    menu.addItem (std::move (item));
}

int selectedCount (const RollContext& context) { return (int) context.state.selection.notes.size(); }

/** "Change Design (N notes)...": the panel opens on the clicked note (the note under the pointer
    when it is selected, else the first selected note), from the theme's note colour when that
    note has no colours of its own. */
void addDesignRow (juce::PopupMenu& menu, const RollContext& context, const RollMenuRequest& request)
{
    const auto& selected = context.state.selection.notes;
    // With notes 4 and 9 selected, a click on 9 gives 9 and a click on an unselected note gives 4,
    // the lowest id. An empty selection gives -1.
    const int clicked = selected.contains (request.noteId) ? request.noteId : selected.empty() ? -1 : *selected.asSet().begin();
    juce::PopupMenu::Item item ("Change Design (" + juce::String (selectedCount (context)) + " notes)...");
    item.setEnabled (context.registries.commands.has ("changeDesign"));
    item.setAction (whenChosen (context, [clicked] (const RollContext& c) {
        // The row receives nothing but the context, so the note and the selection flag have to be
        // in the panel's state before it runs.
        auto& panel = c.registries.folderStates.get<NoteDesignPanelState>();
        panel.menuNoteId = clicked;
        panel.menuOnSelection = true;
        c.registries.commands.perform (c, "changeDesign");
    }));
    menu.addItem (std::move (item));
}

juce::String notes (int n) { return juce::String (n) + " notes"; }

// Decides whether the conversion to plain MIDI notes is offered. Ids that no longer name a note
// are passed over, and the search ends at the first note with pitch points.
bool anySelectedBent (const RollContext& context)
{
    for (const int id : context.state.selection.notes)
        if (const auto* n = context.model.notes().findById (id); n != nullptr && ! n->pitchPoints.empty())
            return true;
    return false;
}
} // namespace

void registerItems (RollRegistries& r)
{
    r.menus.add (menuName, "generators", [] (const RollContext& c, const RollMenuRequest&, juce::PopupMenu& menu) {
        const int n = selectedCount (c);
        addRow (menu, c, "Arpeggiate " + notes (n), "arpeggioDialog");
        addRow (menu, c, keyed (c, "Strum " + notes (n), { "strumDialog" }), "strumDialog");
        addRow (menu, c, keyed (c, "Join " + notes (n), { "quickJoin" }), "quickJoin");
        // The label shows the keys of both tune rows, while choosing the item runs the dialog row.
        // The rows listed in keyed affect the text and nothing else.
        addRow (menu, c, keyed (c, "Tune " + notes (n), { "tune", "tuneDialog" }), "tuneDialog");
    });
    r.menus.add (menuName, "pitch", [] (const RollContext& c, const RollMenuRequest&, juce::PopupMenu& menu) {
        addRow (menu, c, keyed (c, "Simplify Pitch Points", { "simplify" }), "simplify");
        const int lane = c.state.panels.expression.laneKind;
        // Lane kinds 1 to 3 match the names below shifted by one, so lane 2 reads names[1],
        // "Slide". With another value the item is left out.
        if (lane >= 1 && lane <= 3)
        {
            const char* names[] = { "Pressure", "Slide", "Pan" };
            // The lane's own simplify: Ctrl+Q on notes would thin their pitch curves instead.
            juce::PopupMenu::Item item (keyed (c, juce::String ("Simplify ") + names[lane - 1] + " Points", { "simplify" }));
            item.setEnabled ((bool) c.registries.folderStates.get<PitchSimplifyLinks>().openExpressionSimplify);
            item.setAction (whenChosen (c, [] (const RollContext& ctx) {
                // The link is tested again at this point, since the check that greyed the item was
                // made when the menu was built.
                if (const auto& open = ctx.registries.folderStates.get<PitchSimplifyLinks>().openExpressionSimplify)
                    open (ctx);
            }));
            menu.addItem (std::move (item));
        }
        // The selected notes as whole notes, whatever points are selected on them.
        menu.addItem ("Set Pitch...", whenChosen (c, [] (const RollContext& ctx) {
                          // The selection may have emptied while the menu was open; then no prompt
                          // appears.
                          if (! ctx.state.selection.notes.empty())
                              setPitchPrompt::open (ctx);
                      }));
    });
    r.menus.add (menuName, "look", [] (const RollContext& c, const RollMenuRequest& request, juce::PopupMenu& menu) {
        addDesignRow (menu, c, request);
        menu.addItem ("Reset Color", whenChosen (c, [] (const RollContext& ctx) {
                          // Goes through the dispatcher of the note menu with a default context
                          // instead of the clicked note; the reset there starts from the
                          // selection.
                          notecommands::run (ctx, NoteMenuContext {}, notemenu::resetColour);
                      }));
    });
    r.menus.add (menuName, "unison", [] (const RollContext& c, const RollMenuRequest&, juce::PopupMenu& menu) {
        addRow (menu, c, keyed (c, "Detuned Unison...", { "unison" }), "unison");
    });
    r.menus.add (menuName, "transform", [] (const RollContext& c, const RollMenuRequest& request, juce::PopupMenu& menu) {
        // The flips are added by the command table itself and so do not pass through whenChosen.
        // Their rows make the drag check on their own.
        c.registries.commands.addMenuItem (menu, c, "flipVertical");
        c.registries.commands.addMenuItem (menu, c, "flipHorizontal");
        addRow (menu, c, "Time-Stretch (BPM match)...", "timeStretchSelection");
        addRow (menu, c, keyed (c, "Free Transform...", { "toggleFreeTransform" }), "toggleFreeTransform");
        addRow (menu, c, keyed (c, "Chop...", { "chopDialog" }), "chopDialog");
        addRow (menu, c, "Save as Chop Rhythm...", "saveChopRhythm");
        menu.addSeparator();
        addRow (menu, c, "Save as Pattern...", "saveAsPattern");
        if (anySelectedBent (c))
        {
            menu.addSeparator();
            menu.addItem ("Convert to Standard MIDI", whenChosen (c, [] (const RollContext& ctx) {
                              // The ids are copied out first because the conversion clears the
                              // selection before it has finished.
                              std::vector<int> ids (ctx.state.selection.notes.begin(), ctx.state.selection.notes.end());
                              notecommands::convertToStandardMidi (ctx, ids);
                          }));
        }
        menu.addSeparator();
        const int clicked = request.noteId;
        juce::PopupMenu::Item solo (notecommands::soloLabel (c, clicked));
        // Solo is applied through the processor and does nothing without one, so the item is
        // greyed in that case.
        solo.setEnabled (c.services.processor != nullptr);
        solo.setAction (whenChosen (c, [clicked] (const RollContext& ctx) { notecommands::toggleSolo (ctx, clicked); }));
        menu.addItem (std::move (solo));
    });
}
} // namespace glimmerkey::pianoroll::multinotemenu
