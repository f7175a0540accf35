/*
 * Turns the stored export choices into ones that hold for the sketch right now, without writing to
 * the preferences. The stored range is tested with isRangeAvailable, and effectiveRange falls back
 * to All when that fails. buildOptions then sets the whole-song flag from the result on top of the
 * options the midiexport code builds.
 */
#include "pianoroll/panels/ExportMidiChoices.h"
#include "pianoroll/transfer/MidiExportService.h"

#include "files/notes/NotesFileCommands.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"
#include "processor/PlaybackFeed.h"
#include "processor/ProcessorSettings.h"

#include <cmath>

namespace glimmerkey::pianoroll::exportchoices
{
int effectiveFormat (const prefs::Preferences* preferences, processor::WindowFacingProcessor* processor)
{
    // Without preferences the format counts as automatic, -1.
    return midiexport::effectiveMidiExportFormat (preferences != nullptr ? preferences->exportMidiFormat : -1, processor);
}

bool isRangeAvailable (const RollContext& context, int range)
{
    // The bounds are tested first, so a stored number outside the known ranges does not reach the
    // midiexport check.
    return range >= 0 && range <= midiexport::songRange && midiexport::isExportRangeAvailable (context, range);
}

juce::String unavailableHint (int range)
{
    switch (range)
    {
        case 1: return "Set a loop first (drag on the ruler)";
        case 2: return "Select some notes first";
        case 3: return "Song needs the Playlist driving playback";
        default: return {};
    }
}

int effectiveRange (const RollContext& context)
{
    const auto* prefs = context.services.preferences;
    const int stored = prefs != nullptr ? prefs->exportMidiRange : 0;
    // Only the answer falls back: a stored Loop is in force again once a loop exists.
    return isRangeAvailable (context, stored) ? stored : 0;
}

files::MidiExportOptions buildOptions (const RollContext& context)
{
    // The drag-out's own settings, and the whole song as the playlist plays it when that is asked.
    auto o = midiexport::buildMidiExportOptions (context);
    o.wholeSong = effectiveRange (context) == midiexport::songRange;
    return o;
}
} // namespace glimmerkey::pianoroll::exportchoices
