#pragma once

#include "files/midi/MidiExportEvents.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace glimmerkey::files
{
/** The export formats that give every sounding note a channel of its own, so that each note
    carries its own pitch bend, slide (controller 74), pressure (channel pressure) and pan
    (controller 10): "MPE" (a lower zone with member channels 2..16) and "Multi-channel" (the
    output range, or a note's own output channel). The chosen channel is stored in each note. */
struct PerNoteChannelFormats
{
    /** The rotation state of the multi-channel format. */
    struct MultiChannelState
    {
        explicit MultiChannelState (const MidiExportOptions& options) noexcept;
        int choose (const model::NoteData& note) noexcept;
        void release (int channel) noexcept;

        int low = 1, high = 1, count = 1;
        int counter = 0;
        int uses[17] {};
    };

    /** The MPE configuration, the member bend ranges and every note's events. Returns the
        channels given to notes (ascending). */
    static std::vector<int> addMpeEvents (ExportTrack& track, std::vector<MidiExportNote>& notes,
                                          const MidiExportOptions& options);
    /** `addMultiChannelEvents`: the bend ranges of the used channels and every note's events;
        returns the used channels (ascending). */
    static std::vector<int> addMultiChannelEvents (ExportTrack& track,
                                                   std::vector<MidiExportNote>& notes,
                                                   const MidiExportOptions& options);
    /** `addChannelNoteEvents`: the second pass of the multi-channel format. */
    static void addChannelNoteEvents (ExportTrack& track, std::vector<MidiExportNote>& notes,
                                      const MidiExportOptions& options, MultiChannelState& state);

    /** One note-on or note-off of the list, in export order. */
    struct NoteEvent
    {
        bool on = false;
        size_t index = 0;
    };
    /** Note events in time order. Events on one tick of the file count as one time: there the
        notes that end come first (their channels are free again for the notes that start),
        except a note shorter than a tick, which ends after it starts; then by note. A strict
        order, so the result is the same on every run. */
    static std::vector<NoteEvent> sortedNoteEvents (const std::vector<MidiExportNote>& notes,
                                                    int ticksPerQuarterNote);
};
} // namespace glimmerkey::files
