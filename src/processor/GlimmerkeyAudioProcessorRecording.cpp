// What the window reads and sets of the MIDI recorder. The audio thread records; these run on the
// message thread and touch only the recorder's atomics and its watch list.

#include "processor/GlimmerkeyAudioProcessor.h"

#include "processor/recording/MidiRecorder.h"

bool GlimmerkeyAudioProcessor::midiRecording() const noexcept
{
    return ports.recorder().isRecording();
}

void GlimmerkeyAudioProcessor::watchRecordedControllers (const std::vector<glimmerkey::processor::RecorderWatchEntry>& entries)
{
    ports.recorder().setWatchList (entries);
}

void GlimmerkeyAudioProcessor::setRecordedParts (bool notes, glimmerkey::processor::RecordedCurveFlags curves) noexcept
{
    auto& recorder = ports.recorder();
    recorder.setRecordNotes (notes);
    recorder.setRecordedCurves (curves);
}

void GlimmerkeyAudioProcessor::setRecordHighResolution (bool on) noexcept
{
    ports.recorder().setRecordHighResolution (on);
}

GlimmerkeyAudioProcessor::MidiRecorderCounts GlimmerkeyAudioProcessor::midiRecorderCounts() const noexcept
{
    const auto& recorder = ports.recorder();
    MidiRecorderCounts counts;
    counts.recordStarts = recorder.getRecordStartCount();
    counts.recordStartKey = recorder.getRecordStartKey();
    counts.notesClosed = recorder.getNotesClosed();
    counts.noteOnsSeen = recorder.getNoteOnsSeen();
    counts.noteOffsSeen = recorder.getNoteOffsSeen();
    counts.notesStarted = recorder.getNotesStarted();
    counts.recordedBlocks = recorder.getRecordedBlocks();
    return counts;
}
