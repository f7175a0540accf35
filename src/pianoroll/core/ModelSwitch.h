#pragma once

#include <functional>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
class FoldMaintenance;

/** What the roll does when the notes it shows are swapped or changed from outside. */
namespace modelswitch
{
/** Ends whatever edit is under way (drag, hover, typed field) without applying it further. */
void endTransientEdits (const RollContext& context);

/** Shows `model` instead (a pattern or the sketch): open edit sessions are cancelled in the model
    they opened on, the edit under way ends, and the selection and
    hover go with the old notes, as a pattern shares no ids with the sketch; the rows are folded
    afresh and the song length measured again. The same model shown at another origin (a second
    clip of one pattern) ends the sessions too: what they show no longer lines up with the roll.
    The caller releases sounding notes first. */
void showModel (const RollContext& context, FoldMaintenance& fold, model::NoteSequence* model, bool originMoved = false);

/** Runs `step` too whenever the roll is about to show another model, before the open edit
    sessions are cancelled: for what a folder holds by note or state id of the model it began on
    (a transform, a rail, a rename field). A folder chains its step once. */
void alsoOnModelSwitch (const RollContext& context, std::function<void (const RollContext&)> step);

/** Takes the notes' and lanes' latest copies and keeps the fold in step; true when anything the
    roll shows moved. */
bool syncSnapshot (const RollContext& context, FoldMaintenance& fold);
} // namespace modelswitch
} // namespace glimmerkey::pianoroll
