#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** JUCE's colour selector for a CC lane's own colour. It starts on the lane's colour without
    telling anyone, then hands on every colour the user picks. */
class LaneColourPick final : public juce::ColourSelector, private juce::ChangeListener
{
public:
    LaneColourPick (juce::Colour start, std::function<void (juce::Colour)> changed);
    ~LaneColourPick() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    std::function<void (juce::Colour)> onChange;
};

/** A picker that recolours the lane of that id: the whole session is one undo step. It holds the
    roll weakly and finds the lane again each time, so once the roll or the lane is gone a pick
    changes nothing. */
std::unique_ptr<LaneColourPick> makeLaneColourPick (const RollContext& context, int laneId);
/** Opens that picker in a call-out at the pointer. */
void openLaneColourPick (const RollContext& context, int laneId);
} // namespace glimmerkey::pianoroll
