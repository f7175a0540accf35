// The microphone switch and the "Voice / Input Settings" window as a user meets them: switching
// voice on starts the live analysis and says when no send writes the bus, switching it off stops
// everything and closes the window, and the window opens once and comes back on CAL.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/voice/VoiceInputSwitch.h"
#include "processor/OneShotPlayer.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "views/voice/VoiceSettingsComponent.h"
#include "processor/ProcessorRings.h"
#include "voice/VoiceSignals.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/recorder/InputRecorder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <sys/stat.h>

using namespace glimmerkey;

TEST (VoiceInputSwitch, OnStartsTheAnalysisOffStopsItAndClosesTheWindow)
{
    test::installHostXErrorHandler();
    test::EditorBench bench;
    auto& v = bench.views();
    auto& voice = bench.parts().voiceSwitch;
    auto& p = bench.processor();
    p.inputRecorder().start (48000.0, false); // the audio device runs

    voice.switchVoiceInput (true, false);
    EXPECT_TRUE (v.voicePanel.voiceInputSwitch);
    EXPECT_TRUE (v.voicePanel.voiceInputEnabled);
    EXPECT_TRUE (v.voicePanel.liveVoiceInput);
    EXPECT_TRUE (v.micButton.active);
    EXPECT_TRUE (p.inputRecorder().isAnalysisThreadRunning());
    EXPECT_EQ (v.roll.currentWarningTitle(), "Add Glimmerkey Audio Send to your mic's track");

    // With the panel closed the switch itself lets the voice out, as the live toggles say.
    auto& muted = p.voiceEngine().settings;
    EXPECT_FALSE (muted.notesMuted.load());
    EXPECT_FALSE (muted.expressionMuted.load());
    v.voicePanel.monNotes = false;
    voice.setRecordOnPlay (false);
    EXPECT_TRUE (muted.notesMuted.load());
    EXPECT_FALSE (muted.triggersMuted.load());
    v.voicePanel.monNotes = true;

    voice.switchVoiceInput (false, false);
    EXPECT_TRUE (muted.notesMuted.load());
    EXPECT_TRUE (muted.triggersMuted.load());
    EXPECT_FALSE (v.voicePanel.voiceInputSwitch);
    EXPECT_FALSE (v.voicePanel.voiceInputEnabled);
    EXPECT_FALSE (v.voicePanel.liveVoiceInput);
    EXPECT_FALSE (v.micButton.active);
    EXPECT_FALSE (voice.isWindowOpen());
}

// A host that releases the plug-in's audio stops the recorder's analysis; the window's tick
// starts live voice input again rather than leaving the mic lit and deaf.
TEST (VoiceInputSwitch, TheTickRestartsLiveVoiceWhoseAnalysisStopped)
{
    test::installHostXErrorHandler();
    test::EditorBench bench;
    auto& v = bench.views();
    auto& recorder = bench.processor().inputRecorder();
    recorder.start (48000.0, false);
    bench.parts().voiceSwitch.switchVoiceInput (true, false);
    ASSERT_TRUE (recorder.isAnalysisThreadRunning());
    bench.tick();

    recorder.stopForRestart(); // what the processor's release does
    ASSERT_FALSE (recorder.isAnalysisThreadRunning());
    bench.tick();
    EXPECT_TRUE (recorder.isAnalysisThreadRunning());
    EXPECT_TRUE (v.voicePanel.liveVoiceInput);
    EXPECT_TRUE (v.micButton.active);

    // Voice switched off: nothing is restarted behind the user's back.
    bench.parts().voiceSwitch.switchVoiceInput (false, false);
    recorder.stopForRestart();
    bench.tick();
    EXPECT_FALSE (recorder.isAnalysisThreadRunning());
}

TEST (VoiceInputSwitch, TheMicButtonShowsRedWhileRecordIsArmed)
{
    test::installHostXErrorHandler();
    test::EditorBench bench;
    auto& v = bench.views();
    auto& voice = bench.parts().voiceSwitch;
    bench.processor().inputRecorder().start (48000.0, false);

    voice.setRecordOnPlay (true); // RECORD armed switches voice on too
    EXPECT_TRUE (v.micButton.active);
    EXPECT_TRUE (v.micButton.recording);
    voice.setRecordOnPlay (false);
    EXPECT_TRUE (v.micButton.active);
    EXPECT_FALSE (v.micButton.recording);
    voice.switchVoiceInput (false, false);
    EXPECT_FALSE (v.micButton.active);
}

// The mic button is lit while the live analysis runs, whatever voice mode says, and a click
// turns what it shows around: a dark button starts the voice, a lit one stops it.
TEST (VoiceInputSwitch, TheMicShowsTheLiveAnalysisAndAClickTurnsWhatItShowsAround)
{
    test::installHostXErrorHandler();
    test::EditorBench bench;
    auto& v = bench.views();
    auto& voice = bench.parts().voiceSwitch;
    auto& recorder = bench.processor().inputRecorder();
    const auto clickMic = [&] { bench.input().click (v.micButton.getBounds().getCentre()); };

    // No device has run yet: voice mode is on but nothing listens, so the button stays dark.
    ASSERT_LE (recorder.sampleRate(), 0.0);
    ASSERT_LE (bench.processor().getSampleRate(), 0.0);
    clickMic();
    EXPECT_TRUE (v.voicePanel.voiceInputSwitch);
    EXPECT_FALSE (v.voicePanel.voiceInputEnabled);
    EXPECT_FALSE (v.micButton.active);
    voice.switchVoiceInput (false, false);

    recorder.start (48000.0, false);
    clickMic();
    ASSERT_TRUE (v.voicePanel.voiceInputEnabled);
    EXPECT_TRUE (v.micButton.active);

    // The panel stops the analysis (its MONITOR pill, a tab it leaves): voice mode stays on, the
    // button goes dark, and a click starts the analysis again rather than switching voice off.
    v.voicePanel.recordOnPlay = false;
    voice.panelContext().setVoiceInputEnabled (false);
    EXPECT_TRUE (v.voicePanel.voiceInputSwitch);
    EXPECT_FALSE (v.micButton.active);
    clickMic();
    EXPECT_TRUE (v.voicePanel.voiceInputSwitch);
    EXPECT_TRUE (v.voicePanel.voiceInputEnabled);
    EXPECT_TRUE (v.micButton.active);

    // Listening started by the panel alone lights the button, and a click on it stops it all.
    voice.switchVoiceInput (false, false);
    voice.panelContext().setVoiceInputEnabled (true);
    EXPECT_FALSE (v.voicePanel.voiceInputSwitch);
    EXPECT_TRUE (v.micButton.active);
    clickMic();
    EXPECT_FALSE (v.voicePanel.voiceInputEnabled);
    EXPECT_FALSE (v.micButton.active);
}

TEST (VoiceInputSwitch, TheWindowOpensOnceAndANewPanelStartsOnCal)
{
    test::installHostXErrorHandler();
    test::EditorBench bench;
    auto& voice = bench.parts().voiceSwitch;
    voice.showVoiceSettingsDialog();
    if (! voice.isWindowOpen())
        GTEST_SKIP() << "no display to open a window on";
    auto* first = voice.panel();
    ASSERT_NE (first, nullptr);
    first->selectTab (views::VoiceSettingsComponent::tabOut);
    voice.showVoiceSettingsDialog(); // a right-click again: the same window comes forward
    EXPECT_EQ (voice.panel(), first);

    voice.switchVoiceInput (true, false);
    voice.closeVoiceSettingsDialog(); // the close button leaves voice on
    EXPECT_TRUE (bench.views().voicePanel.voiceInputSwitch);
    voice.showVoiceSettingsDialog();
    ASSERT_NE (voice.panel(), nullptr);
    EXPECT_EQ (voice.panel()->activeTab(), views::VoiceSettingsComponent::tabCal);
    voice.switchVoiceInput (false, false);
    EXPECT_FALSE (voice.isWindowOpen());
}

TEST (VoiceInputSwitch, TheWindowOpensCentredOverThePluginWindow)
{
    test::installHostXErrorHandler();
    test::EditorBench::Options options;
    options.width = 1400;
    options.height = 1040;
    test::EditorBench bench (options);
    auto& voice = bench.parts().voiceSwitch;
    voice.showVoiceSettingsDialog();
    if (! voice.isWindowOpen())
        GTEST_SKIP() << "no display to open a window on";
    auto& editor = bench.editor();
    const auto editorCentre = editor.localPointToGlobal (editor.getLocalBounds().getCentre());
    const auto window = voice.panel()->getTopLevelComponent()->getScreenBounds();
    EXPECT_NEAR (window.getCentreX(), editorCentre.x, 1);
    EXPECT_NEAR (window.getCentreY(), editorCentre.y, 1);
}

TEST (VoiceInputSwitch, ReleasingTheVoiceNoteEndsItOnChannel16OrSendsNothing)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    auto& voice = bench.parts().voiceSwitch;
    auto& rings = p.processorRings();
    std::vector<juce::MidiMessage> sent;
    const auto drain = [&] {
        sent.clear();
        rings.drainEditorMidi ([&] (const juce::MidiMessage& m) { sent.push_back (m); });
    };
    drain();
    voice.releaseVoiceNote(); // no voice note sounds
    drain();
    EXPECT_TRUE (sent.empty());

    // A sung note held by the engine, as the analysis thread would have started it.
    auto& engine = p.voiceEngine();
    engine.prepare (48000.0, 128, 48.0, [] (const juce::MidiMessage&) {});
    voice::TrackerFrame f;
    f.pitch = 62.0f;
    f.confidence = 0.95f;
    f.peak = f.rms = 0.5f;
    for (int i = 0; i < 60; ++i)
    {
        f.position += 128;
        engine.setSampleClock (f.position);
        engine.processFrame (f);
    }
    ASSERT_EQ (engine.currentNote(), 62);
    voice.releaseVoiceNote();
    drain();
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_EQ (juce::String::toHexString (sent[0].getRawData(), sent[0].getRawDataSize()), "8f 3e 00");
    EXPECT_EQ (juce::String::toHexString (sent[1].getRawData(), sent[1].getRawDataSize()), "ef 00 40");
    EXPECT_EQ (juce::String::toHexString (sent[2].getRawData(), sent[2].getRawDataSize()), "df 00");
}

TEST (VoiceInputSwitch, WithTheFileChosenTheAppSpeaksOfTheFileNotOfAudioInputs)
{
    test::EditorBench::Options options;
    options.standalone = true;
    test::EditorBench bench (options);
    auto& voice = bench.parts().voiceSwitch;
    auto& recorder = bench.processor().inputRecorder();
    auto& roll = bench.views().roll;
    recorder.start (48000.0, false);
    recorder.setFileSource (true);

    voice.switchVoiceInput (true, false);
    EXPECT_EQ (roll.currentWarningTitle(), "No audio file loaded");
    voice.switchVoiceInput (false, false);

    const auto wav = bench.folder().getChildFile ("hum.wav");
    {
        std::vector<float> hum (4800, 0.2f);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (wav.createOutputStream().release(), 48000.0, 1, 16, {}, 0));
        const float* channels[] = { hum.data() };
        ASSERT_TRUE (writer != nullptr && writer->writeFromFloatArrays (channels, 1, (int) hum.size()));
    }
    juce::String error;
    ASSERT_TRUE (recorder.decodeAudioFile (wav, 48000.0, error)) << error;
    roll.showWarning ("Loaded: hum.wav", "");
    voice.switchVoiceInput (true, false);
    // A loaded file is all the voice needs: nothing to warn about, whatever the device has.
    EXPECT_EQ (roll.currentWarningTitle(), "Loaded: hum.wav");
    voice.switchVoiceInput (false, false);
}

// The panel's input scope draws the voice engine's note events on the recorder's clock of
// processed samples: a sung note is marked from where the voice starts to where it stops, not a
// window earlier.
TEST (VoiceInputSwitch, TheLiveVoicesNoteEventsLandWhereTheVoiceIsOnTheScopesClock)
{
    test::installHostXErrorHandler();
    test::EditorBench bench;
    auto& p = bench.processor();
    auto& voice = bench.parts().voiceSwitch;
    auto& recorder = p.inputRecorder();
    recorder.start (48000.0, false); // the audio device runs
    voice.switchVoiceInput (true, false);
    ASSERT_TRUE (recorder.isAnalysisThreadRunning());

    constexpr double rate = 48000.0;
    constexpr int block = 256, onset = 24000, sungFor = 24000;
    std::vector<float> input ((size_t) onset, 0.0f);
    const auto sung = glimmerkey::testing::toneAt (220.0, rate, sungFor, 0.4f, 4);
    input.insert (input.end(), sung.begin(), sung.end());
    input.resize (input.size() + 6000, 0.0f); // the release ends inside the scope's 0.35 s
    for (size_t at = 0; at + block <= input.size(); at += block)
    {
        const float* channels[] = { input.data() + at };
        recorder.pushBlock (channels, 1, block);
        // As a device would: the analysis keeps up, so the ring drops nothing.
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        while (recorder.analysedSamples() < (int64_t) at - 2048 && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (1);
    }
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;
    while (recorder.analysedSamples() < recorder.processedSamples() - 256 && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (1);
    // The Audio card's scope, for a person to look at the gate marks on the waveform.
    voice.showVoiceSettingsDialog();
    if (auto* panel = voice.panel())
    {
        panel->tick();
        test::writeReviewPicture (panel->createComponentSnapshot (panel->getLocalBounds().withHeight (200)), "voice-scope-gate-marks.png");
    }
    voice.switchVoiceInput (false, false);
    ASSERT_EQ (recorder.droppedSamples(), 0);

    const auto& log = p.voiceEngine().eventLog;
    std::optional<int64_t> on, off;
    for (int i = 0; i < log.total(); ++i)
    {
        const auto e = log.at (i);
        if (e.kind != voice::VoiceEventLog::noteOff && ! on)
            on = e.time;
        if (e.kind == voice::VoiceEventLog::noteOff && on && ! off)
            off = e.time;
    }
    ASSERT_TRUE (on.has_value());
    ASSERT_TRUE (off.has_value());
    // The note-on lies on the loudest sample of the attack's first frame, inside the voice.
    EXPECT_GE (*on, onset - 64);
    EXPECT_LT (*on, onset + 1024);
    // The release places its note-off where the silence began.
    EXPECT_GE (*off, onset + sungFor - 512);
    EXPECT_LT (*off, onset + sungFor + 512);
}

// The voice panel's pads read their samples through the processor's player: the call returns at
// once, the pad's slot fills on the player's thread, and the panel hears back on the message
// thread; a pipe is refused at once.
TEST (VoiceInputSwitch, APadsSampleLoadsThroughTheProcessorAndThePanelHearsBackOnTheMessageThread)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    auto& pc = bench.parts().voiceSwitch.panelContext();
    ASSERT_TRUE (pc.loadTriggerSample);
    const juce::TemporaryFile wavFile (".wav"), pipeFile (".wav");
    {
        juce::AudioBuffer<float> tone (1, 4800);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * (float) std::sin (0.05 * i));
        auto out = wavFile.getFile().createOutputStream();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), 48000.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        out.release();
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }
    bool heard = false, onMessageThread = false;
    voice::TriggerSampleLoad result;
    EXPECT_TRUE (pc.loadTriggerSample (3, wavFile.getFile().getFullPathName(), [&] (const voice::TriggerSampleLoad& load) {
        heard = true;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        result = load;
    }).isEmpty());
    ASSERT_TRUE (test::runMessagesUntil ([&] { return heard; }, 2000));
    EXPECT_TRUE (onMessageThread);
    EXPECT_EQ (result.outcome, voice::TriggerSampleLoad::Outcome::loaded);
    EXPECT_GT (p.oneShots().bufferLength (3), 0);

    ASSERT_EQ (mkfifo (pipeFile.getFile().getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (pc.loadTriggerSample (3, pipeFile.getFile().getFullPathName(), {}), "it is not a file but a pipe or a device");
    pipeFile.getFile().deleteFile();
}
