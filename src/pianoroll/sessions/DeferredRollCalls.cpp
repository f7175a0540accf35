/*
 * Queues work on the JUCE message loop, or wraps it as a modal result callback; an empty function
 * is skipped as quietly as a deleted roll.
 */
#include "pianoroll/sessions/DeferredRollCalls.h"

#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"

namespace glimmerkey::pianoroll::later
{
// The plain pointer may be followed only while the host's lifetime token has not expired.
RollRef::RollRef (const RollContext& rollContext) : alive (rollContext.host.lifetime()), context (&rollContext)
{
}

void post (RollRef roll, std::function<void (const RollContext&)> work)
{
    juce::MessageManager::callAsync ([roll, work = std::move (work)] {
        // Posted work that runs out of memory is refused as the roll's own input is.
        if (const auto* context = roll.get(); context != nullptr && work)
            outOfMemory::refusing (*context, [&] {
                work (*context);
                return true;
            });
    });
}

juce::ModalComponentManager::Callback* modalCallback (RollRef roll, std::function<void (int, const RollContext&)> work)
{
    return juce::ModalCallbackFunction::create ([roll, work = std::move (work)] (int result) {
        if (const auto* context = roll.get(); context != nullptr && work)
            outOfMemory::refusing (*context, [&] {
                work (result, *context);
                return true;
            });
    });
}

void deleteLater (std::unique_ptr<juce::Component> component)
{
    if (component == nullptr)
        return;
    // callAsync takes a std::function, which must be copyable, so the lambda cannot capture the
    // unique_ptr itself. The copy in the message outlives this local one, and the component is
    // deleted along with it.
    std::shared_ptr<juce::Component> held (std::move (component));
    juce::MessageManager::callAsync ([held] {});
}
} // namespace glimmerkey::pianoroll::later
