#include "pianoroll/paint/RollPaintRegistration.h"

#include "pianoroll/paint/GridPasses.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/paint/PianoKeys.h"
#include "pianoroll/paint/PlaybackCursor.h"
#include "pianoroll/paint/Ruler.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/paint/RollPaintPasses.h"
#include "pianoroll/paint/ShadowPasses.h"

namespace glimmerkey::pianoroll
{
void registerRollPaintPasses (RollPaintPasses& passes, RollPaintMemory& memory)
{
    auto* m = &memory;
    const auto with = [m] (juce::Rectangle<int> (*draw) (const RollPaintContext&, RollPaintMemory&)) {
        return [m, draw] (const RollPaintContext& c) { return draw (c, *m); };
    };
    // The grid is the first step of every paint: it starts the frame's memory.
    passes.bind ("drawGrid", with (drawGrid));
    passes.bind ("drawScrollApron", drawScrollApron);
    passes.bind ("drawBeatNumbers", with (drawBeatNumbers));
    passes.bind ("drawTimelineBar", with (drawTimelineBar));
    passes.bind ("keyboardShadow", drawKeyboardShadow);
    passes.bind ("drawNotes", with (drawNotes));
    passes.bind ("headerShadow", drawHeaderShadow);
    passes.bind ("drawPlaybackCursor", with (drawPlaybackCursor));
    passes.bind ("drawPianoKeys", with (drawPianoKeys));
}
} // namespace glimmerkey::pianoroll
