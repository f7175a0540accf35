#pragma once

#include "files/midi/MidiExportEvents.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace glimmerkey::files
{
/** The three export formats that put every note on channel 1. */
struct SingleChannelFormats
{
    /** "Notes only": plain note-on/note-off pairs; curves and micro pitch are left out. */
    static void addNotesOnlyEvents (ExportTrack& track, const std::vector<MidiExportNote>& notes,
                                    const MidiExportOptions& options);
    /** "Note steps": the pitch curve becomes a staircase of separate notes, one per semitone it
        crosses, located to the controller-lane step. */
    static void addNoteStepEvents (ExportTrack& track, const std::vector<MidiExportNote>& notes,
                                   const MidiExportOptions& options);
    /** "Bend lane": one pitch-bend lane that follows the leading note (a note with a pitch curve
        before one without, then the latest to start). */
    static void addBendLaneEvents (ExportTrack& track, const std::vector<MidiExportNote>& notes,
                                   const MidiExportOptions& options);
};
} // namespace glimmerkey::files
