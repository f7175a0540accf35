#pragma once

#include "files/gif/GifAnimationDecoder.h"
#include "pianoroll/core/RollTicker.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** An animated picture behind the notes: its frames and which one shows since when (fetched with
    `folderStates.get<ImageOverlayAnimation>()`). The frame showing is the overlay's picture. */
struct ImageOverlayAnimation
{
    std::vector<files::GifFrame> frames;
    std::size_t frame = 0;
    std::uint32_t frameShownAtMs = 0;
};

namespace imageoverlay
{
/** Shows `frames` from the first, which becomes the overlay's picture; fewer than two frames
    stop any animation and leave the picture alone. */
void startAnimation (const RollContext& context, std::vector<files::GifFrame> frames);
void stopAnimation (const RollContext& context);

/** The timer step: once the frame showing has had its time (100 ms when it gives none) the next
    one shows, after the last the first. Busy while an animation shows. */
TickResult stepAnimation (const RollContext& context);
} // namespace imageoverlay
} // namespace glimmerkey::pianoroll
