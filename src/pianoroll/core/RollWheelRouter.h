#pragma once

#include "pianoroll/core/NamedSteps.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The values of one wheel event, taken once from JUCE's event and wheel details. */
struct RollWheel
{
    float x = 0.0f, y = 0.0f; ///< the event's integer position, in roll coordinates
    float dx = 0.0f, dy = 0.0f; ///< positive dy: wheel turned away from the user
    bool smooth = false;      ///< high-resolution (trackpad) deltas
    bool inertial = false;    ///< momentum after the finger left the trackpad
    juce::ModifierKeys mods;

    static RollWheel from (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);
};

/** The roll's wheel entry: the event is offered, in a fixed order, to the quick-detune rail, the
    scrollable panels and modals, the Perform and Stamp tools, and finally to the view, which
    scrolls or zooms the grid. The first step that takes the event ends it. The panels' steps work
    on the state each panel draws from (PanelWheelSteps); a panel may bind its own instead. */
class RollWheelRouter
{
public:
    /** True when the step took (or deliberately swallowed) the event. */
    using Handler = std::function<bool (const RollContext&, const RollWheel&)>;

    RollWheelRouter();

    bool bind (const char* name, Handler handler);
    bool isBound (const char* name) const noexcept;

    /** Runs the steps; the name of the step that took the event, or nullptr when none did (a
        near-zero event, or nothing bound that wanted it). */
    const char* dispatch (const RollContext& context, const RollWheel& wheel) const;

    std::vector<const char*> names() const { return entries.names(); }

private:
    NamedSteps<Handler> entries;
};
} // namespace glimmerkey::pianoroll
