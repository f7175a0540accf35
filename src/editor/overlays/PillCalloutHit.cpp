/*
 * Passes a press to onDismiss when it lands inside closeMark, and otherwise does nothing.
 */
#include "editor/overlays/PillCalloutHit.h"

namespace glimmerkey::editor
{
PillCalloutHit::PillCalloutHit()
{
    setAlwaysOnTop (true);
}

void PillCalloutHit::mouseDown (const juce::MouseEvent& e)
{
    if (closeMark.contains (e.position) && onDismiss)
        onDismiss();
}
} // namespace glimmerkey::editor
