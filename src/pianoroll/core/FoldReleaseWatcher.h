#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
class FoldMaintenance;
struct RollContext;

/** Hears releases anywhere in the roll, children included: a fold rebuild held back while a
    button was down runs then (and the roll repaints when the rows changed). Listens from its
    making to its end. */
class FoldReleaseWatcher : private juce::MouseListener
{
public:
    FoldReleaseWatcher (juce::Component& roll, FoldMaintenance& upkeep, const RollContext& context);
    ~FoldReleaseWatcher() override;

    FoldReleaseWatcher (const FoldReleaseWatcher&) = delete;
    FoldReleaseWatcher& operator= (const FoldReleaseWatcher&) = delete;

private:
    void mouseUp (const juce::MouseEvent&) override;

    juce::Component& roll;
    FoldMaintenance& upkeep;
    const RollContext& context;
};
} // namespace glimmerkey::pianoroll
