#include "pianoroll/lfo/LfoRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/lfo/LfoEnvelopeDoubleClick.h"
#include "pianoroll/lfo/LfoEnvelopeDrag.h"
#include "pianoroll/lfo/LfoGestures.h"
#include "pianoroll/lfo/LfoHover.h"
#include "pianoroll/lfo/LfoInPlacePresses.h"
#include "pianoroll/lfo/LfoPresses.h"

namespace glimmerkey::pianoroll
{
void registerLfo (RollRegistries& r)
{
    r.gestureKinds.add (lfoDrawKind);
    r.gestureKinds.add (lfoScaleKind);
    r.gestureKinds.add (lfoEnvelopeDragKind);
    r.presses.bind ("pencilLfo", pressPitchLfo);
    r.doubleClicks.bind ("activeLfoEnvelope", lfoenvelope::addDepthPoint);
    r.presses.bind ("lfoInPlace", pressLfoInPlace);
    r.hover.bindMove ("lfoControls", hoverPitchLfo);
}
} // namespace glimmerkey::pianoroll
