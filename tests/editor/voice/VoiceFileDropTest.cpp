// A WAV file of a sung melody dropped on the window becomes notes of the main sequence, placed
// at the play head in one undo step; other files are not taken.
#include "editor/bench/EditorBench.h"
#include "support/MessagePump.h"
#include "voice/VoiceSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (VoiceFileDrop, ADroppedWavOfASungMelodyBecomesNotesAtThePlayHead)
{
    test::EditorBench bench;
    auto& processor = bench.processor();
    // At 60 BPM one beat lasts one second, so times in the file can be read directly as beats.
    processor.processorSettings().tempoBpm.store (60.0); // beats are seconds
    // A play head away from zero tells notes placed there from notes placed at the start of the
    // sequence.
    bench.state().playHead.previousPosition = 4.0;

    const auto wav = bench.folder().getChildFile ("sung.wav");
    {
        const auto samples = glimmerkey::testing::sungMelody ({ { 60, 0.35 }, { 67, 0.6 } }, 44100.0, 40.0);
        juce::WavAudioFormat format;
        // The writer takes over the released stream, and its destruction at the end of this scope
        // completes the WAV before the drop reads it.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (wav.createOutputStream().release(), 44100.0, 1, 16, {}, 0));
        const float* channels[] = { samples.data() };
        writer->writeFromFloatArrays (channels, 1, (int) samples.size());
    }
    const auto text = bench.folder().getChildFile ("notes.txt");
    text.replaceWithText ("words");

    auto& window = bench.editor();
    EXPECT_FALSE (window.isInterestedInFileDrag ({ text.getFullPathName() }));
    // One WAV among the dragged files is enough to take the drag.
    EXPECT_TRUE (window.isInterestedInFileDrag ({ text.getFullPathName(), wav.getFullPathName() }));

    window.filesDropped ({ text.getFullPathName(), wav.getFullPathName() }, 300, 300);
    // Checked before any messages are pumped, so the loading notice must appear within the drop
    // call itself.
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "Loading sung.wav...");
    ASSERT_TRUE (test::runMessagesUntil ([&] { return ! bench.parts().voiceFileDrop.isBusy(); }, 4000));

    auto& main = processor.getMainSequence();
    const auto notes = main.copyNotes();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].noteNumber, 60);
    EXPECT_EQ (notes[1].noteNumber, 67);
    // The first note is expected 0.2 s into the file: 4.0 + 0.2 = 4.2, give or take 0.05 beats.
    EXPECT_NEAR (notes[0].startBeat, 4.2, 0.05);
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "Added: 2 notes from sung.wav");

    // A single undo must remove both notes.
    main.undo();
    EXPECT_TRUE (main.copyNotes().empty());
}
