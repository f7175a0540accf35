#pragma once

#include "model/NoteData.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "processor/WindowFacingVoice.h"

#include <vector>

namespace glimmerkey::processor
{
/** What the window (the editor, the roll, the views, the companion windows and the dialogs)
    sees of the processor: all its facets in one. The editor, which owns the whole window, holds
    this, never the processor's own class, so a view can be added or tested without the
    processor's header and without a host; a part that needs one concern takes only that facet.

    Every call is for the message thread unless its part says otherwise; the parts returned live as
    long as the processor. Values the audio thread writes are atomics inside those parts and are read
    without a lock; the saved-document values are edited under the state store's document lock. */
class WindowFacingProcessor : public WindowFacingSettings,
                              public WindowFacingSketch,
                              public WindowFacingTransport,
                              public WindowFacingMidi,
                              public WindowFacingFeeds,
                              public WindowFacingInstruments,
                              public WindowFacingVoice
{
public:
    /** Named here as well: the sketch and the transport facets each name it. */
    using NoteList = std::vector<model::NoteData>;
};
} // namespace glimmerkey::processor
