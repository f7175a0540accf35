#pragma once

#include "files/midi/MidiExportEvents.h"
#include "model/CCAutomationLane.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace glimmerkey::files
{
/** A sketch as a Standard MIDI File (type 1, one track or one per channel) in one of the five
    export formats, with the controller lanes of the sketch. */
struct MidiExportFile
{
    /** `collectMidiExportNotes`: chopped notes expanded, ghosted and empty notes left out, the
        range applied (a note belongs to it by its start; it is cut at the range end), sorted by
        export start. Notes past the last time a MIDI file can hold are left out. The result
        points into `notes`, or into `expanded` (filled here) when some notes are chopped. */
    static std::vector<MidiExportNote> collectMidiExportNotes (const std::vector<model::NoteData>& notes,
                                                               const MidiExportOptions& options,
                                                               std::vector<model::NoteData>& expanded);

    /** The events of the lanes (pitch bend, channel pressure and controllers; parameter lanes are
        never exported) sampled every controller-lane step, written on change. */
    static void addControllerLaneEvents (ExportTrack& track,
                                         const std::vector<model::CCAutomationLane>& lanes,
                                         const MidiExportOptions& options, const std::vector<int>& usedChannels);

    /** The bytes of the whole file; empty when no note is exported. */
    static juce::MemoryBlock render (const std::vector<model::NoteData>& notes,
                                 const std::vector<model::CCAutomationLane>& lanes, const MidiExportOptions& options);

    /** Builds the file and writes it atomically (the old file stays when anything fails).
        False when there is nothing to export or the write fails. */
    static bool write (const juce::File& target, const std::vector<model::NoteData>& notes,
                       const std::vector<model::CCAutomationLane>& lanes, const MidiExportOptions& options);

    /** The options with every out-of-range value brought back to a usable one (a step of 0 would
        never end a sampling loop; a resolution of 0 would put every event at tick 0). */
    static MidiExportOptions sanitised (MidiExportOptions options) noexcept;

    /** The format names, indexed by format clamped to 0..4. */
    static juce::String formatName (int format);
};
} // namespace glimmerkey::files
