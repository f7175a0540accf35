/*
 * Plays a picture of several frames behind the notes on the roll's timer. startAnimation takes the
 * frames over and makes the first the overlay's picture; stepAnimation swaps in the next when the
 * current one has had its time, and asks for a repaint. Frames, index and start time share one
 * folder state, so stopping means emptying the list.
 */
#include "pianoroll/overlay/ImageOverlayAnimation.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"

namespace glimmerkey::pianoroll::imageoverlay
{
namespace
{
ImageOverlayAnimation& animationOf (const RollContext& context)
{
    return context.registries.folderStates.get<ImageOverlayAnimation>();
}

std::uint32_t frameTimeMs (const files::GifFrame& frame) noexcept
{
    return frame.delayMs > 0 ? (std::uint32_t) frame.delayMs : 100u;
}
} // namespace

void startAnimation (const RollContext& context, std::vector<files::GifFrame> frames)
{
    auto& animation = animationOf (context);
    if (frames.size() < 2)
    {
        stopAnimation (context);
        return;
    }
    animation.frames = std::move (frames);
    animation.frame = 0;
    animation.frameShownAtMs = context.nowMs();
    context.state.overlays.image.picture = animation.frames.front().image;
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
}

void stopAnimation (const RollContext& context)
{
    auto& animation = animationOf (context);
    animation.frames.clear();
    animation.frame = 0;
}

TickResult stepAnimation (const RollContext& context)
{
    auto& animation = animationOf (context);
    const auto& overlay = context.state.overlays.image;
    // While the overlay is hidden the frame and its start time stay put, so after a long hide the
    // next frame comes at once and timing restarts from now.
    if (animation.frames.size() < 2 || ! overlay.shown)
        return {};
    const auto now = context.nowMs();
    const auto shownFor = now - animation.frameShownAtMs; // wraps safely with the clock
    const auto wanted = frameTimeMs (animation.frames[animation.frame]);
    // With 100 ms frames, a tick at 130 ms moves the start on by 100, so 30 already count; a tick
    // at 250 ms steps one frame and restarts at now.
    if (shownFor >= wanted)
    {
        animation.frame = (animation.frame + 1) % animation.frames.size();
        // Keep the beat of the animation unless the timer fell far behind (a paused window).
        animation.frameShownAtMs = shownFor < 2 * wanted ? animation.frameShownAtMs + wanted : now;
        context.state.overlays.image.picture = animation.frames[animation.frame].image;
        context.host.repaintRoll();
    }
    TickResult result;
    result.busy = true;
    return result;
}
} // namespace glimmerkey::pianoroll::imageoverlay
