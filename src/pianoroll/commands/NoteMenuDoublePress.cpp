#include "pianoroll/commands/NoteMenuDoublePress.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "platform/Clock.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll::notemenudoublepress
{
/** A desktop-wide mouse listener: the framework hands it the presses a modal menu blocks. */
class Watch final : private juce::MouseListener
{
public:
    Watch (const RollContext& context, int noteId, std::uint32_t pressMs)
        : roll (context), noteId (noteId), pressMs (pressMs)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (this);
    }
    ~Watch() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }

private:
    void mouseDown (const juce::MouseEvent& e) override
    {
        const auto* context = roll.get();
        if (context == nullptr || ! e.mods.isRightButtonDown() || passedOn)
            return;
        auto* component = context->hooks.rollComponent();
        if (component == nullptr || e.eventComponent == nullptr || ! component->isShowing())
            return;
        const auto doubleClickMs = (std::uint32_t) juce::jmax (0, juce::MouseEvent::getDoubleClickTimeout());
        if (platform::Clock::elapsedMs (pressMs, context->nowMs()) >= doubleClickMs)
            return;
        const auto at = component->getLocalPoint (nullptr, e.getScreenPosition().toFloat());
        if (! component->getLocalBounds().toFloat().contains (at) || hits::noteIdAt (*context, at.x, at.y) != noteId)
            return;
        passedOn = true;
        // The press came within the double-click time on the note the first one opened the menu
        // for: a double press, whatever count the blocked press was given.
        const juce::MouseEvent press (e.source, at, e.mods, e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY,
                                      component, component, e.eventTime, at, e.eventTime,
                                      juce::jmax (2, e.getNumberOfClicks()), false);
        component->mouseDown (press);
    }

    later::RollRef roll;
    const int noteId;
    const std::uint32_t pressMs;
    bool passedOn = false;
};

std::shared_ptr<Watch> watch (const RollContext& context, int noteId, std::uint32_t pressMs)
{
    return std::make_shared<Watch> (context, noteId, pressMs);
}
} // namespace glimmerkey::pianoroll::notemenudoublepress
