#include "pianoroll/paint/RollPaintMemory.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
void RollPaintMemory::beginFrame (const RollPaintContext& context)
{
    frame.update (context);
    chopSlices.validate (context.notesVersion, context.geometry.pixelsPerBeat());
    joins = nullptr;
    bodies.beginFrame();
    markPictures.beginFrame();
    labels.beginFrame();
    toolButtons.beginFrame();
    // A cache that filled up (colours that keep changing) starts again rather than going stale.
    if (sprites.size() >= MarkerSprites::maxSprites)
        sprites.trim();
}
} // namespace glimmerkey::pianoroll
