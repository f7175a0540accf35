#pragma once

#include "files/midi/MidiExportOptions.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's one way out for a sketch as a MIDI file: the export settings gathered from the
    preferences, the processor and the roll, the notes picked, and a complete file written into
    this user's temporary folder under a fresh name. The drag-out hands that file to the desktop;
    nothing is kept between exports. Message thread. */
namespace midiexport
{
/** Export ranges a user can ask for ("exportMidiRange"). */
enum RangeKind
{
    allRange = 0,
    loopRange = 1,
    selectionRange = 2,
    songRange = 3
};

/** `effectiveMidiExportFormat`: the preference when it names a format (0..4); otherwise the one
    that follows from the processor's output (the pitch-wheel mode gives Bend lane, multi-channel
    output Multi-channel, anything else MPE; MPE without a processor). */
int effectiveMidiExportFormat (int preference, processor::WindowFacingProcessor* processor) noexcept;
int effectiveMidiExportFormat (const RollContext& context);

/** `isExportRangeAvailable`: the loop while one is set and playback is not endless, the
    selection while it spans time, the song while the playlist drives playback with more than one
    clip; every other kind always. */
bool isExportRangeAvailable (const RollContext& context, int kind);

/** The track name of a sketch saved at `sketchPath`: its file name without the extension, or
    "Glimmerkey" for a sketch never saved. */
juce::String trackNameFor (const juce::String& sketchPath);

/** The options of one export: format, bend range, expression and track layout from the
    preferences; tempo, channel range and track name from the processor (defaults without one);
    the roll's time signature; the range asked for when it is available, else everything. */
files::MidiExportOptions buildMidiExportOptions (const RollContext& context);

/** `writeMidiExportFile`: writes the export and returns the file; none when there is nothing to
    export or the file could not be written. Export files a week old are swept first. */
juce::File writeMidiExportFile (const RollContext& context);
/** The same, telling a file that could not be written (`writeFailed`) from an export with nothing in it. */
juce::File writeMidiExportFile (const RollContext& context, bool& writeFailed);
} // namespace midiexport
} // namespace glimmerkey::pianoroll
