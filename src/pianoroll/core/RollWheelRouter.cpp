/*
 * Turns a JUCE wheel event into a plain value and offers it to the bound handlers one by one. The
 * name array below fixes who is asked first; bind attaches handlers to those names, and dispatch
 * walks the list until one answers true. A name without a handler is passed over.
 */
#include "pianoroll/core/RollWheelRouter.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Panels and modals come first (each scrolls itself while the pointer is over it), then the
// tools that read the wheel, then the view.
const char* const wheelOrder[] = {
    "quickDetune",     "shortcutsPanel", "scanLayerList",   "scanPanelBody", "colourPicker",
    "designModal",     "preferencesModal", "playbackModals", "overlays",     "stampPatterns",
    "laneTabStrip",
    "expressionPanel", "performLane",    "stampChord",      "view",
};

bool isNearZero (float v) noexcept { return std::abs (v) < 0.001f; }
} // namespace

RollWheel RollWheel::from (const juce::MouseEvent& e, const juce::MouseWheelDetails& w)
{
    return { (float) e.getPosition().x, (float) e.getPosition().y, w.deltaX, w.deltaY, w.isSmooth, w.isInertial, e.mods };
}

RollWheelRouter::RollWheelRouter() : entries ("wheel", wheelOrder)
{
}

bool RollWheelRouter::bind (const char* name, Handler handler)
{
    return entries.bind (name, std::move (handler));
}

bool RollWheelRouter::isBound (const char* name) const noexcept
{
    return entries.isBound (name);
}

const char* RollWheelRouter::dispatch (const RollContext& context, const RollWheel& wheel) const
{
    // Both deltas must be tiny to drop the event: dx 0.2 with dy 0.0005 still goes through. NaN
    // and infinity stop here, so no handler has to check for them.
    if ((isNearZero (wheel.dx) && isNearZero (wheel.dy)) || ! std::isfinite (wheel.dx) || ! std::isfinite (wheel.dy))
        return nullptr;
    for (const auto& e : entries.all())
        if (e.fn && e.fn (context, wheel))
            return e.name;
    return nullptr;
}

} // namespace glimmerkey::pianoroll
