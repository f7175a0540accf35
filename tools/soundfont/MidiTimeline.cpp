#include "soundfont/MidiTimeline.h"

namespace glimmerkey::tools
{
juce::MidiMessageSequence MidiTimeline::inSeconds (const juce::MidiFile& file)
{
    // Merged first: tempo changes in one track time the events of every other.
    juce::MidiMessageSequence all;
    for (int t = 0; t < file.getNumTracks(); ++t)
        all.addSequence (*file.getTrack (t), 0.0);
    all.sort();
    juce::MidiFile timed;
    timed.setTicksPerQuarterNote (file.getTimeFormat());
    timed.addTrack (all);
    timed.convertTimestampTicksToSeconds();
    auto sequence = *timed.getTrack (0);
    sequence.updateMatchedPairs();
    return sequence;
}
} // namespace glimmerkey::tools
