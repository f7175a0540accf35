#include "pianoroll/paint/RollPaintRegistration.h"

#include "pianoroll/paint/NotesPass.h"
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
    // The first step of every paint starts the frame's memory.
    passes.bind ("drawGrid", [m] (const RollPaintContext& c) {
        m->beginFrame (c);
        return juce::Rectangle<int>();
    });
    passes.bind ("keyboardShadow", drawKeyboardShadow);
    passes.bind ("drawNotes", with (drawNotes));
    passes.bind ("headerShadow", drawHeaderShadow);
}
} // namespace glimmerkey::pianoroll
