// A WAV of a sung line given to the voice panel's audio-file input, played through the voice chain
// while a take records, becomes notes of the roll's sequence at the beat the take started.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/voice/VoiceInputSwitch.h"
#include "support/MessagePump.h"
#include "views/voice/VoiceSettingsComponent.h"
#include "voice/VoiceSignals.h"
#include "voice/recorder/InputRecorder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (VoiceFileTake, ASungWavPlayedThroughThePanelPrintsItsNotesIntoTheRoll)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    auto& recorder = p.inputRecorder();
    auto& voice = bench.views().voicePanel;
    voice.voiceInputSwitch = voice.recNotes = voice.recordArmed = true;
    constexpr double rate = 44100.0;
    ASSERT_TRUE (recorder.start (rate, false));

    const auto wav = bench.folder().getChildFile ("line.wav");
    {
        const auto samples = glimmerkey::testing::sungMelody ({ { 60, 0.4 }, { 64, 0.4 }, { 67, 0.5 } }, rate, 30.0);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (wav.createOutputStream().release(), rate, 1, 16, {}, 0));
        const float* channels[] = { samples.data() };
        writer->writeFromFloatArrays (channels, 1, (int) samples.size());
    }

    // The panel as the voice window shows it, over the window's own services.
    views::VoiceSettingsComponent panel (bench.parts().voiceSwitch.panelContext());
    int loaded = -1;
    panel.onFileLoaded = [&] (bool ok) { loaded = ok ? 1 : 0; };
    panel.loadInputFile (wav.getFullPathName());
    ASSERT_TRUE (test::runMessagesUntil ([&] { return loaded >= 0; }, 4000));
    ASSERT_EQ (loaded, 1);
    panel.toggleFilePlay();
    ASSERT_TRUE (recorder.isFilePlaying());

    bench.tick();
    p.localPlayback().position.store (8.0);
    p.localPlayback().playing.store (true);
    bench.tick();
    ASSERT_TRUE (recorder.isCapturingTake());

    // The device input is silent: the file is the source. Blocks arrive as a device would bring
    // them, the analysis keeping up so the recorder's ring drops nothing.
    const double samplesPerBeat = rate * 60.0 / p.timeline().windowTempo.load();
    std::vector<float> block (441, 0.0f);
    const float* channels[] = { block.data() };
    int64_t written = 0;
    // Until the file has played out (then the file source stops feeding the analysis).
    const int blocks = (int) (recorder.fileLengthSeconds() * rate / 441.0) + 30;
    for (int b = 0; b < blocks && recorder.isFilePlaying(); ++b)
    {
        recorder.pushBlock (channels, 1, (int) block.size());
        written += (int64_t) block.size();
        recorder.noteBeat (8.0 + (double) written / samplesPerBeat);
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        while (recorder.analysedSamples() < written - 2048 && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (1);
    }
    ASSERT_EQ (recorder.droppedSamples(), 0);
    bench.tick();

    p.localPlayback().playing.store (false);
    bench.tick();
    EXPECT_FALSE (recorder.isCapturingTake());
    // The take is printed once the analysis has reached the stop: it may still be a few frames
    // behind, as the loop above lets it be.
    const auto printDeadline = juce::Time::getMillisecondCounter() + 4000;
    while (p.getMainSequence().noteCount() == 0 && juce::Time::getMillisecondCounter() < printDeadline)
    {
        juce::Thread::sleep (5);
        bench.tick();
    }

    auto& main = p.getMainSequence();
    const auto notes = main.copyNotes();
    std::vector<int> pitches;
    for (const auto& n : notes)
        pitches.push_back (n.noteNumber);
    ASSERT_EQ (pitches, (std::vector<int> { 60, 64, 67 }));
    EXPECT_GE (notes[0].startBeat, 8.0);
    EXPECT_LT (notes[0].startBeat, 8.0 + 0.4 * p.timeline().windowTempo.load() / 60.0);
    EXPECT_LT (notes[0].startBeat, notes[1].startBeat);
    EXPECT_EQ (bench.views().roll.currentToast(), "Voice take: 3 notes");

    main.undo(); // one step takes the whole take back out
    EXPECT_TRUE (main.copyNotes().empty());
}
