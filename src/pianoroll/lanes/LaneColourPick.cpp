/*
 * Recolours a CC lane from a call-out opened at the pointer. The selector starts on the lane's
 * present colour and passes later changes to a closure, which writes the colour to the sequence,
 * syncs the roll's lanes and repaints. The closure looks the roll up again on each change, so the
 * picker may outlive it.
 */
#include "pianoroll/lanes/LaneColourPick.h"

#include "model/CCAutomationLane.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/sessions/DeferredRollCalls.h"

namespace glimmerkey::pianoroll
{
LaneColourPick::LaneColourPick (juce::Colour start, std::function<void (juce::Colour)> changed) : onChange (std::move (changed))
{
    // Set before the listener is added and without a notification, so that opening the picker does
    // not itself count as a pick and take an undo step.
    setCurrentColour (start, juce::dontSendNotification);
    setSize (260, 320);
    addChangeListener (this);
}

LaneColourPick::~LaneColourPick()
{
    removeChangeListener (this);
}

void LaneColourPick::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (onChange)
        onChange (getCurrentColour());
}

namespace
{
/** Sets the lane's colour; false when the lane is gone. */
bool recolour (model::NoteSequence& sequence, int laneId, juce::Colour colour)
{
    if (! sequence.changeCCLane (laneId, [argb = colour.getARGB()] (model::CCAutomationLane& lane) { lane.colour = argb; }))
        return false;
    sequence.publishDirtyCCLanes();
    return true;
}
} // namespace

std::unique_ptr<LaneColourPick> makeLaneColourPick (const RollContext& context, int laneId)
{
    // Kept only when no lane carries the id.
    juce::Colour start (0xff22c55e);
    for (const auto& lane : context.model.lanes())
        if (lane.laneId == laneId)
            start = juce::Colour (lane.colour);
    // A dragged colour changes many times a second: the first change is the undo step, the
    // rest recolour the lane inside it.
    auto stepTaken = std::make_shared<bool> (false);
    return std::make_unique<LaneColourPick> (start, [roll = later::RollRef (context), laneId, stepTaken] (juce::Colour colour) {
        const auto* c = roll.get();
        if (c == nullptr)
            return;
        // The flag takes the edit's own result: while it stays false, the next change tries again
        // to open the step.
        if (! *stepTaken)
            *stepTaken = keyedits::asOneStep (*c, [&] (model::NoteSequence& seq) { return recolour (seq, laneId, colour); });
        else if (auto* seq = keyedits::sequenceOf (*c))
            recolour (*seq, laneId, colour);
        c->model.syncLanes();
        c->host.repaintRoll();
    });
}

void openLaneColourPick (const RollContext& context, int laneId)
{
    auto* roll = context.hooks.rollComponent();
    if (roll == nullptr)
        return;
    // A null source means screen coordinates. The 4 by 4 target is centred on the pointer, for
    // instance 98..102 for a pointer at 100.
    const auto at = roll->getLocalPoint (nullptr, juce::Desktop::getMousePosition());
    juce::CallOutBox::launchAsynchronously (makeLaneColourPick (context, laneId), juce::Rectangle<int> (at.x - 2, at.y - 2, 4, 4), roll);
}
} // namespace glimmerkey::pianoroll
