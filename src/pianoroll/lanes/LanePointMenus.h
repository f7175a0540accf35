#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The right-click menus on lane points and curve segments. A menu acts later, on the point
    indexes copied when it opened: the note or lane is looked up again and indexes no longer
    inside it are skipped, so an edit made meanwhile cannot be corrupted by a stale menu. */
namespace lanePointMenus
{
enum Item
{
    deleteItem = 1,
    copyItem = 2,
    pasteItem = 3,
    lfoItem = 4,
    simplifyItem = 5
};

/** The point menu's items for n selected points. `shownValue` (0..1) is offered to copy when n is
    1 (negative: no copy item); `clipboard` (negative: empty) is offered to paste; the simplify item
    only on the note lanes. */
juce::PopupMenu buildPointMenu (int n, double shownValue, double clipboard, bool withSimplify);

/** Right press on point `index` of a note's curve (`laneType` 1 pressure, 2 slide, 3 pan): the
    selection becomes that point unless it already holds it, then the menu opens. */
void showNotePointMenu (const RollContext& context, int noteId, int laneType, int index);
void applyNotePointChoice (const RollContext& context, int noteId, int laneType, const std::vector<int>& indexes, int chosen);

/** Right press on a point of a CC lane that owns a selection of two or more points. */
void showCcPointMenu (const RollContext& context, int laneId);
void applyCcPointChoice (const RollContext& context, int laneId, const std::vector<int>& indexes, int chosen);

/** The one-item "Add LFO..." menu of the segment first..first+1 of a note's curve (`laneType` 1..3)
    or, with `laneType` 4, of the CC lane `ownerId`. */
void showSegmentMenu (const RollContext& context, int ownerId, int laneType, int first);
void applySegmentChoice (const RollContext& context, int ownerId, int laneType, int first, int chosen);
} // namespace lanePointMenus
} // namespace glimmerkey::pianoroll
