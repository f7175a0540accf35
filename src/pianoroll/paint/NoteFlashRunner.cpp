/*
 * Connects the roll's flash hooks to the flash records in its paint memory and runs the timer only
 * while records remain. flash starts the timer when a capture leaves something pending, tick stops
 * it after the last record goes, and clear stops it at once. All three share the same memory and
 * timer, which bindHooks looks up once.
 */
#include "pianoroll/paint/NoteFlashRunner.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/RollFramePaint.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/RollPaintMemory.h"

#include <functional>

namespace glimmerkey::pianoroll::noteFlashes
{
namespace
{
NoteFlashes::Repaint repainter (const RollContext& context)
{
    // Holds the host by reference, so the returned function must not outlive it.
    return [&host = context.host] (juce::Rectangle<int> area) { host.repaintRollArea (area); };
}

/** The note flashes' own (16 ms) timer. */
struct FlashTimer : juce::Timer
{
    std::function<void()> tick;
    void timerCallback() override { tick(); }
};
} // namespace

void flash (const RollContext& context, RollPaintMemory& memory, juce::Timer& timer, const std::vector<int>& ids)
{
    // The capture paints into pictures of its own; this image only carries the context.
    juce::Image scratch (juce::Image::ARGB, 1, 1, true, juce::SoftwareImageType());
    juce::Graphics g (scratch);
    bool pending = false;
    withRollPaintContext (g, context, [&] (const RollPaintContext& c) {
        pending = memory.flashes.capture (c, memory, ids, c.nowHiResMs, context.host.isRollShowing(), repainter (context));
    });
    // Starting a running JUCE timer again restarts its countdown, so quick repeated requests would
    // keep putting off the next step.
    if (pending && ! timer.isTimerRunning())
        timer.startTimer (16);
}

void tick (const RollContext& context, RollPaintMemory& memory, juce::Timer& timer)
{
    if (! memory.flashes.tick (context.surface.geometry(), juce::Time::getMillisecondCounterHiRes(), repainter (context)))
        timer.stopTimer();
}

void clear (const RollContext& context, RollPaintMemory& memory, juce::Timer& timer)
{
    memory.flashes.clear (repainter (context));
    timer.stopTimer();
}

void bindHooks (const RollContext& context, RollHooks& hooks)
{
    // The lambdas keep plain pointers: the context, paint memory and timer must stay alive and in
    // place for as long as the hooks can be called.
    auto* c = &context;
    auto* memory = &context.registries.folderStates.get<RollPaintMemory>();
    auto* timer = &context.registries.folderStates.get<FlashTimer>();
    timer->tick = [c, memory, timer] { tick (*c, *memory, *timer); };
    hooks.flashNotes = [c, memory, timer] (const std::vector<int>& ids) { flash (*c, *memory, *timer, ids); };
    hooks.clearNoteFlashes = [c, memory, timer] { clear (*c, *memory, *timer); };
}
} // namespace glimmerkey::pianoroll::noteFlashes
