#pragma once

#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/RollPress.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The pointer moving over the roll with no button held: ordered named slots, the first that
    claims the pointer ending the move (its cursor and hints are then its own). Leaving the roll runs
    every exit slot in order, each forgetting the hover marks it keeps. Folders bind their slots by
    name from their registration; an unbound slot is skipped. */
class RollHoverRouter
{
public:
    /** True when the slot claimed the pointer. */
    using Move = std::function<bool (const RollContext&, const RollPress&)>;
    using Exit = std::function<void (const RollContext&)>;

    RollHoverRouter();

    bool bindMove (const char* name, Move handler);
    bool bindExit (const char* name, Exit handler);
    bool isMoveBound (const char* name) const noexcept { return moves.isBound (name); }
    bool isExitBound (const char* name) const noexcept { return exits.isBound (name); }

    /** The name of the slot that claimed the pointer, or nullptr. */
    const char* move (const RollContext& context, const RollPress& pointer) const;
    void exit (const RollContext& context) const;

    std::vector<const char*> moveNames() const { return moves.names(); }
    std::vector<const char*> exitNames() const { return exits.names(); }

private:
    NamedSteps<Move> moves;
    NamedSteps<Exit> exits;
};

/** A double-click on the roll (the presses and the release of its first click have already run):
    ordered named slots, the first that claims it ending it. */
class RollDoubleClickRouter
{
public:
    using Handler = std::function<bool (const RollContext&, const RollPress&)>;

    RollDoubleClickRouter();

    bool bind (const char* name, Handler handler) { return entries.bind (name, std::move (handler)); }
    bool isBound (const char* name) const noexcept { return entries.isBound (name); }
    /** The name of the slot that took the double-click, or nullptr. */
    const char* dispatch (const RollContext& context, const RollPress& press) const;
    std::vector<const char*> names() const { return entries.names(); }

private:
    NamedSteps<Handler> entries;
};

/** What a file dragged over the roll is offered to. Every member may be left empty. */
struct RollDropTarget
{
    /** Whether the target would take this file (its extension, mostly). */
    std::function<bool (const juce::File&)> accepts;
    /** Whether the target takes files at all in the roll's state now (empty: always). */
    std::function<bool (const RollContext&)> open;
    /** The drag entered or moved: a target may show a preview at (x, y). */
    std::function<void (const RollContext&, const juce::StringArray& files, float x, float y, bool entered)> hover;
    /** The drag left the roll, or the files were dropped: the preview goes. */
    std::function<void (const RollContext&)> leave;
    /** The files were dropped at (x, y): true when the target handled them (the drop ends). */
    std::function<bool (const RollContext&, const juce::StringArray& files, float x, float y)> drop;
};

/** Files dragged onto the roll: ordered named targets. The roll is interested in a drag when any
    target accepts one of its files; the drag's moves reach every target's hover, and a drop clears
    every preview first, then goes to the targets in order until one handles it. */
class RollDropTargets
{
public:
    RollDropTargets();

    bool bind (const char* name, RollDropTarget target) { return entries.bind (name, std::move (target)); }
    bool isBound (const char* name) const noexcept { return entries.isBound (name); }

    bool isInterestedIn (const RollContext& context, const juce::StringArray& files) const;
    void hover (const RollContext& context, const juce::StringArray& files, float x, float y, bool entered) const;
    void leave (const RollContext& context) const;
    /** The name of the target that handled the drop, or nullptr. */
    const char* drop (const RollContext& context, const juce::StringArray& files, float x, float y) const;
    std::vector<const char*> names() const { return entries.names(); }

private:
    struct Slot
    {
        RollDropTarget target;
        bool bound = false;
        explicit operator bool() const noexcept { return bound; }
        Slot() = default;
        Slot (RollDropTarget t) : target (std::move (t)), bound (true) {}
    };
    NamedSteps<Slot> entries;
};
} // namespace glimmerkey::pianoroll
