/*
 * Lists the CC lanes in a popup menu and links notes to the chosen one. The menu answers later, so
 * the panel's note and the selection are taken as ids when it opens and looked up again when a
 * choice arrives. Building the items, accepting ids and applying the choice all rely on the same
 * mapping between item id and lane id.
 */
#include "pianoroll/menus/CcLaneList.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "uikit/MenuPlacement.h"

namespace glimmerkey::pianoroll::ccLaneList
{
void addItems (juce::PopupMenu& menu, const std::vector<model::CCAutomationLane>& lanes, int linkedLane)
{
    if (lanes.empty())
    {
        menu.addItem (-1, "(No CC lanes)", false, false);
        return;
    }
    // PopupMenu reserves 0 for a menu closed without a choice, so ids are shifted by one: lanes 0
    // and 3 become items 1 and 4.
    for (const auto& lane : lanes)
        menu.addItem (lane.laneId + 1, lane.name, true, lane.laneId == linkedLane);
}

std::vector<int> itemIds (const std::vector<model::CCAutomationLane>& lanes)
{
    std::vector<int> ids;
    ids.reserve (lanes.size());
    for (const auto& lane : lanes)
        ids.push_back (lane.laneId + 1);
    return ids;
}

void applyChoice (const RollContext& context, int panelNoteId, const std::vector<int>& selection, int chosen)
{
    if (chosen <= 0)
        return;
    const int laneId = chosen - 1;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        bool changed = false;
        auto link = [&] (int id) {
            const auto note = sequence.findNote (id);
            // Notes that are gone or already use this lane are passed over, so `changed` stays
            // false when the choice alters nothing. A panel note that is also selected is linked
            // once, as the second call finds it done.
            if (! note.has_value() || note->expressionCCLane == laneId)
                return;
            sequence.setExpressionCCLane (id, laneId);
            changed = true;
        };
        link (panelNoteId);
        for (const int id : selection)
            link (id);
        return changed;
    });
    context.registries.folderStates.get<NoteDesignPanelState>().showsDefault = false;
    context.host.repaintRoll();
}

void show (const RollContext& context, juce::Rectangle<int> target)
{
    // Must come before the menu and its ids are built, since both should reflect the current
    // lanes.
    context.model.syncLanes();
    const int panelNoteId = context.registries.folderStates.get<NoteDesignPanelState>().noteId;
    auto menu = context.registries.menus.build (menuName, context, RollMenuRequest { 0.0f, 0.0f, panelNoteId, -1 });
    // Copied now: the selection may change while the menu is open.
    const auto selection = context.state.selection.notes.toVector();
    auto callback = menuCallbacks::forMenu (later::RollRef (context), itemIds (context.model.lanes()),
                                            [panelNoteId, selection] (const RollContext& c, int chosen) {
                                                applyChoice (c, panelNoteId, selection, chosen);
                                            });
    menu.showMenuAsync (uikit::menuPlacement::besideArea (menu, target, context.host.rollComponent()), std::move (callback));
}
} // namespace glimmerkey::pianoroll::ccLaneList
