/*
 * Turns presses on the quick bar's rows, gears and flip pair into roll commands or into handlers
 * linked by other folders. A row press first tries to raise the row's open dialog, then completes
 * the note selection, then prefers a linked handler over the command table. The gear follows a
 * similar path but needs a selection for every row except Join. The links live in the shared
 * folder state, while the selection and the last flip live in the roll state.
 */
#include "pianoroll/press/QuickBarActions.h"

#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"

#include <vector>

namespace glimmerkey::pianoroll::quickBarActions
{
namespace
{
// Must match the array sizes in QuickBarActionLinks, since the row checks against it guard the
// unchecked indexing.
constexpr int quickBarRows = 8;
constexpr int quickBarJoinRow = 3, quickBarLfoRow = 1;
const char* firstRegistered (const RollContext& context, const std::vector<const char*>& ids)
{
    for (const char* id : ids)
        if (context.registries.commands.has (id))
            return id;
    // An empty string rather than null, so callers can read the result directly; quickBarPerform
    // treats both as nothing to do.
    return "";
}

QuickBarActionLinks& quickBarLinks (const RollContext& context)
{
    return context.registries.folderStates.get<QuickBarActionLinks>();
}

void quickBarPerform (const RollContext& context, const char* id)
{
    if (id != nullptr && *id != 0)
        context.registries.commands.perform (context, id);
}

/** A visible dialog of the row is brought to the front instead of acting again. */
bool quickBarRaiseDialog (const RollContext& context, int row)
{
    const auto& find = quickBarLinks (context).openDialog[(size_t) row];
    auto* dialog = find ? find() : nullptr;
    if (dialog == nullptr || ! dialog->isVisible())
        return false;
    dialog->toFront (true);
    return true;
}

/** With no note selected, the notes of the selected pitch points become the selection. */
void quickBarSelectPointNotes (const RollContext& context)
{
    // Notes already selected win. Several points on one note add its id once: points (5, 0), (5,
    // 2) and (8, 1) select notes 5 and 8.
    auto& selection = context.state.selection;
    if (! selection.notes.empty())
        return;
    for (const auto& [noteId, index] : selection.points)
        selection.notes.insert (noteId);
}
} // namespace

const char* runCommand (const RollContext& context, int row)
{
    return row >= 0 && row < quickBarRows ? firstRegistered (context, quickBarLinks (context).runCommands[(size_t) row]) : "";
}

const char* settingsCommand (const RollContext& context, int row)
{
    return row >= 0 && row < quickBarRows ? firstRegistered (context, quickBarLinks (context).settingsCommands[(size_t) row]) : "";
}

bool hasSelection (const RollContext& context)
{
    const auto& selection = context.state.selection;
    return ! selection.notes.empty() || selection.primaryId >= 0 || ! selection.points.empty();
}

void run (const RollContext& context, int row)
{
    // Raising a dialog ends the press here, before the selection below can be changed.
    if (row < 0 || row >= quickBarRows || quickBarRaiseDialog (context, row))
        return;
    auto& selection = context.state.selection;
    // A primary note on its own counts as selected in hasSelection, so it is put into the set that
    // the checks below read.
    if (selection.notes.empty() && selection.primaryId >= 0)
        selection.notes.insert (selection.primaryId);
    // A linked handler replaces everything after it, including the Join and LFO cases and the
    // repaint.
    if (const auto& own = quickBarLinks (context).run[(size_t) row])
    {
        own (context);
        return;
    }
    if (row == quickBarLfoRow)
        quickBarSelectPointNotes (context);
    if (row == quickBarJoinRow)
    {
        // Points are joined only under the point tool; with any other tool two selected points
        // still need two selected notes.
        if (context.state.tool.tool == toolPoint && selection.points.size() >= 2)
            quickBarPerform (context, "joinPoints");
        else if (selection.notes.size() >= 2)
            quickBarPerform (context, "quickJoin");
        else
            context.state.panels.warning.show ("Join", "Select two or more notes to join them.");
        context.host.repaintRoll();
        return;
    }
    // Selected points alone pass hasSelection, but row 0 acts on notes and stops here.
    if (row == 0 && selection.notes.empty())
        return;
    quickBarPerform (context, runCommand (context, row));
    context.host.repaintRoll();
}

void openSettings (const RollContext& context, int row)
{
    if (row < 0 || row >= quickBarRows)
        return;
    // Join's settings open without a selection; the other rows show the tip instead.
    if (row != quickBarJoinRow && ! hasSelection (context))
    {
        auto& tip = context.state.hover.tip;
        tip.clear();
        tip.title = "Select notes first";
        tip.detail = "Its settings open on the notes they will change.";
        tip.shown = true;
        context.host.repaintRoll();
        return;
    }
    if (row == quickBarLfoRow)
    {
        auto& selection = context.state.selection;
        if (selection.notes.empty() && selection.primaryId >= 0)
            selection.notes.insert (selection.primaryId);
        quickBarSelectPointNotes (context);
        // Still empty when hasSelection passed but neither the primary note nor the points yielded
        // a note.
        if (selection.notes.empty())
            return;
    }
    if (const auto& own = quickBarLinks (context).settings[(size_t) row])
        own (context);
    else
        quickBarPerform (context, settingsCommand (context, row));
    context.host.repaintRoll();
}

void flip (const RollContext& context, int button)
{
    const auto& selection = context.state.selection;
    if (selection.notes.empty() && selection.primaryId < 0)
        return;
    auto& bar = context.state.quickBar;
    // Button 1 inverts the last direction and the result is stored, so pressing it repeatedly
    // alternates: after a vertical flip it flips horizontally, and button 0 then repeats
    // horizontal.
    const bool vertical = button == 0 ? bar.flipVertical : ! bar.flipVertical;
    quickBarPerform (context, vertical ? "flipVertical" : "flipHorizontal");
    bar.flipVertical = vertical;
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::quickBarActions
