#pragma once

#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/RollPress.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's one press entry: a prologue every press runs, then the candidates in their fixed
    order, the first that takes the press ending it. Each folder binds the candidates it serves
    from its registration; an unbound candidate takes nothing.

    The router runs the steps that are order, not behaviour, itself: the focus step (an open overlay
    sends the press straight to the in-roll modals, a press inside the open help overlay straight to
    the help overlay, which then always ends it), the hover update, the modal candidates (the open
    modal records of that candidate, in order) and the note grid. A note-grid press (at or right of
    the grid's left edge, at or below its top) always ends there: for a single click, the expression
    curve in edit (a plain left press with the Pencil while a curve is shown on the notes) or else
    the grid slots in order; a double click does nothing there
    (the double-click handler has it). */
class RollPressRouter
{
public:
    /** True when the handler took the press. */
    using Handler = std::function<bool (const RollContext&, const RollPress&)>;

    RollPressRouter();
    RollPressRouter (const RollPressRouter&) = delete;
    RollPressRouter& operator= (const RollPressRouter&) = delete;

    /** Binds a handler to the candidate or note-grid slot of that name; false when neither order
        has such a name, or the name is one the router runs itself. */
    bool bind (const char* name, Handler handler);
    bool isBound (const char* name) const noexcept;

    /** What may move a press for the candidates after one: it runs once the candidate `after` has
        not taken the press, and the later candidates see the press as it left it. */
    using Adjust = std::function<void (const RollContext&, RollPress&)>;
    void adjustAfter (const char* after, Adjust adjust);

    /** The focus step's question to the help card: is the card open under this point (it then takes
        the press, and nothing under it sees it). Unset: never. */
    using PointTest = std::function<bool (const RollContext&, juce::Point<float>)>;
    void setHelpCardTest (PointTest test) { helpCardTest = std::move (test); }

    /** A panel drawn over the note grid (the stamp panel, the scan panel, the states panel...):
        whether it is shown and holds the point. A press on one never reaches what is drawn under
        the panels (the selection's controls, the grid gestures, the notes, the tools' grid
        presses): only the panels' own steps see it. */
    void addCover (PointTest test) { covers.push_back (std::move (test)); }
    /** Whether a panel over the grid lies under the point (the pointer's hover asks too). */
    bool onPanel (const RollContext& context, juce::Point<float> at) const;

    /** What a folder does first on every press, before any candidate sees it (e.g. a capture the
        press ends); steps run in the order they were added. */
    using PressStep = std::function<void (const RollContext&, const RollPress&)>;
    void addPrologueStep (PressStep step) { prologueSteps.push_back (std::move (step)); }

    /** What runs around every note-grid press: `starts` before its slots, `ends` once they have
        returned (the press's own edit, which the gesture it starts may take over). Unset: nothing. */
    using GridPressHook = std::function<void (const RollContext&)>;
    void setGridPressHooks (GridPressHook starts, GridPressHook ends)
    {
        gridPressStarts = std::move (starts);
        gridPressEnds = std::move (ends);
    }

    /** Runs the prologue and the candidates; the name of the candidate that took the press, or
        nullptr when none did. A press taken in the note grid reports "noteGrid". */
    const char* dispatch (const RollContext& context, const RollPress& press) const;
    /** The last note-grid slot that took a press (nullptr when the grid took it without a slot);
        what tests and the paint probe read. */
    const char* lastGridSlot() const noexcept { return gridTaker; }

    /** The candidates, in order. */
    std::vector<const char*> names() const;
    /** The note grid's slots, in order. */
    std::vector<const char*> gridSlotNames() const;

private:
    bool pressNoteGrid (const RollContext& context, const RollPress& press, bool onPanel) const;

    NamedSteps<Handler> entries;
    NamedSteps<Handler> gridSlots;
    const char* adjustName = nullptr;
    Adjust adjustment;
    PointTest helpCardTest;
    GridPressHook gridPressStarts, gridPressEnds;
    std::vector<PressStep> prologueSteps;
    std::vector<PointTest> covers;
    mutable const char* gridTaker = nullptr;
};

/** What every press does first: the pointer point, the cut tool's tip hidden, the drag distance and
    the pending hold reset (the folders' own prologue steps follow). */
void pressPrologue (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
