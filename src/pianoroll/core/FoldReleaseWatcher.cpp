/*
 * Hands mouse releases in the roll to the fold upkeep, repainting only if it reports changed rows.
 */
#include "pianoroll/core/FoldReleaseWatcher.h"

#include "pianoroll/core/FoldMaintenance.h"

namespace glimmerkey::pianoroll
{
FoldReleaseWatcher::FoldReleaseWatcher (juce::Component& rollComponent, FoldMaintenance& foldUpkeep, const RollContext& rollContext)
    : roll (rollComponent), upkeep (foldUpkeep), context (rollContext)
{
    // The true flag includes events of nested children.
    roll.addMouseListener (this, true);
}

FoldReleaseWatcher::~FoldReleaseWatcher()
{
    // The roll must therefore outlive this object.
    roll.removeMouseListener (this);
}

void FoldReleaseWatcher::mouseUp (const juce::MouseEvent&)
{
    if (upkeep.update (context))
        roll.repaint();
}
} // namespace glimmerkey::pianoroll
