#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"
#include "editor/takes/CCTakeRecorder.h"
#include "editor/takes/TakeAudioOverlay.h"
#include "spectral/ScanLayerSet.h"
#include "spectral/SpectralAnalyzer.h"
#include "files/log/RecordDrainBreadcrumbs.h"
#include "prefs/Preferences.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/lanes/LaneMenus.h"
#include "processor/ProcessorRings.h"
#include "processor/recording/InputLearn.h"
#include "processor/recording/MidiRecorder.h"
#include "processor/recording/RecordedNoteHandoff.h"
#include "LanePoints.h"
#include "voice/analysis/TrackerFrame.h"
#include "voice/recorder/InputRecorder.h"
#include "prefs/PaintReport.h"
#include "support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;
using glimmerkey::test::lanePoints;


TEST (EditorTakes, AnOpenedWindowRecordsExpressionAtTheCaptureResolutionLastChosen)
{
    for (const bool high : { true, false })
    {
        SCOPED_TRACE (high);
        EditorBench::Options options;
        options.settingsFile = high ? R"({"mpeHighSampleRecording": true})" : R"({"mpeHighSampleRecording": false})";
        EditorBench bench (options);
        ASSERT_EQ (prefs::Preferences::instance().mpeHighSampleRecording, high);
        EXPECT_EQ (bench.processor().midiRecorder().recordsHighResolution(), high);
    }
}

TEST (EditorTakes, TheWindowsTickWritesCapturedControllersIntoTheArmedLaneOnlyAndTheLaneMenuLearnsOne)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& main = p.getMainSequence();
    const int mod = main.addCCLane (1, "Mod");
    const int spare = main.addCCLane (2, "Breath");

    bench.tick(); // the window's first tick ends before the take steps
    // Not armed yet: the lane records nothing.
    p.processorRings().postCapturedController ({ 1, 1, 1.0, 0.5 });
    bench.tick();
    EXPECT_TRUE (lanePoints (main, mod).empty());

    // Armed from the record button's menu ("Mod" is its first lane).
    bench.parts().menus.handleRecordMenuResult (100, main.copyCCLanes());
    p.processorRings().postCapturedController ({ 1, 1, 2.0, 0.25 });
    p.processorRings().postCapturedController ({ 1, 1, 2.5, 0.75 });
    p.processorRings().postCapturedController ({ 2, 1, 2.5, 0.75 }); // Breath: not armed
    bench.tick();
    const auto pts = lanePoints (main, mod);
    ASSERT_EQ (pts.size(), 2u);
    EXPECT_DOUBLE_EQ (pts[1].value, 0.75);
    EXPECT_TRUE (lanePoints (main, spare).empty());

    // The lane menu's "Learn": the roll's own timer hears the next controller that moves.
    auto& roll = bench.views().roll;
    pianoroll::lanemenus::applyLaneMenuChoice (roll.context(), spare, 3);
    juce::MidiBuffer moved;
    moved.addEvent (juce::MidiMessage::controllerEvent (2, 74, 90), 0);
    p.inputLearn().publishControllers (moved);
    bench.tick();
    roll.registries().timerSteps.run (roll.context());
    const auto learned = main.findCCLane (spare);
    ASSERT_TRUE (learned.has_value());
    EXPECT_EQ (learned->controller, 74);
    EXPECT_EQ (learned->channel, 2);
    EXPECT_EQ (learned->name, model::NoteSequence::midiControllerName (74));
}

TEST (EditorTakes, AVoiceTakeFollowsTheSwitchesAndAFrozenTransportClosesIt)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& panel = bench.views().voicePanel;
    panel.liveVoiceInput = true; // the engine is left alone; only the take is gated
    panel.voiceInputSwitch = panel.recNotes = panel.recordArmed = true;
    ASSERT_TRUE (p.inputRecorder().start (48000.0, false));

    bench.tick();
    EXPECT_FALSE (p.inputRecorder().isCapturingTake()); // the transport stands

    // The transport says it plays, but its position never moves (no audio blocks arrive).
    p.localPlayback().position.store (8.0);
    p.localPlayback().playing.store (true);
    bench.tick();
    EXPECT_TRUE (p.inputRecorder().isCapturingTake());
    EXPECT_DOUBLE_EQ (p.inputRecorder().takeStartTime(), 8.0);

    // Ticks of 33 ms with the position frozen: the take closes once 2 s have passed.
    int ticks = 0;
    while (p.inputRecorder().isCapturingTake() && ticks < 100)
    {
        bench.tick();
        ++ticks;
    }
    EXPECT_GE (ticks * 33, 2000);
    EXPECT_LE (ticks * 33, 2000 + 66);
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "Voice take closed - transport stopped");

    bench.tick(); // the transport still says it plays: a new take
    EXPECT_TRUE (p.inputRecorder().isCapturingTake());
    panel.recordArmed = false;
    bench.tick();
    EXPECT_FALSE (p.inputRecorder().isCapturingTake());
    p.localPlayback().playing.store (false);
}

TEST (EditorTakes, AFinishedControllerTakeIsThinnedToastedAndLoggedWhileDiagnosticsAreOn)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& main = p.getMainSequence();
    const int mod = main.addCCLane (1, "Mod");
    main.addCCLanePoint (mod, 0.5, 0.2); // before the take: kept
    prefs::Preferences::instance().recordRawAndSimplified = true;
    prefs::Preferences::instance().recordSimplifyMode = 0;

    bench.parts().menus.handleRecordMenuResult (100, main.copyCCLanes()); // arm "Mod"
    bench.tick();
    // 400 values of a smooth rise, moved while the transport stands.
    for (int i = 0; i < 400; ++i)
        p.processorRings().postCapturedController ({ 1, 1, 2.0 + i * 0.01, 0.5 - 0.5 * std::cos (i / 399.0 * juce::MathConstants<double>::pi) });
    bench.tick();
    ASSERT_EQ (lanePoints (main, mod).size(), 401u);
    bench.tick (editor::CCTakeRecorder::idleTicksToClose + 1);

    const auto pts = lanePoints (main, mod);
    ASSERT_GE (pts.size(), 3u);
    EXPECT_LT (pts.size(), 60u);
    EXPECT_DOUBLE_EQ (pts.front().time, 0.5);
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_LT (pts[i - 1].time, pts[i].time);

    const int kept = (int) pts.size() - 1;
    const auto expected = "CC take reduced: 400 -> " + juce::String (kept) + " points (-"
                          + juce::String ((int) std::lround ((1.0 - kept / 400.0) * 100.0)) + "%)";
    EXPECT_EQ (bench.views().roll.currentToast(), expected);

    const auto log = files::RecordDrainBreadcrumbs::logFile().loadFileAsString();
    EXPECT_TRUE (log.contains ("ccTake: lanes=1 written=1 coverEnd=")) << log;
    EXPECT_TRUE (log.contains (" kept before=1 after=0\r\n")) << log;
    EXPECT_TRUE (log.contains ("  REDUCED 400 -> " + juce::String (kept) + " (tol 0.49)")) << log;
    prefs::Preferences::instance().recordRawAndSimplified = false;
}

TEST (EditorTakes, AVoiceTakeDrawsWhatTheTrackerHearsOverTheRoll)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& roll = bench.views().roll;
    auto& recorder = p.inputRecorder();
    auto& panel = bench.views().voicePanel;
    panel.voiceInputSwitch = panel.recNotes = panel.recordArmed = true; // live voice input off
    roll.setExpressionPanelOpen (true);
    roll.state.panels.expression.laneKind = 1; // pressure
    roll.state.voiceTrace.points.push_back ({}); // left over from an earlier take
    ASSERT_TRUE (recorder.start (48000.0, false));
    ASSERT_EQ (recorder.frameSize(), 256);

    bench.tick();
    p.localPlayback().position.store (8.0);
    p.localPlayback().playing.store (true);
    bench.tick();
    ASSERT_TRUE (recorder.isCapturingTake());
    // The take runs the analysis at its own frame size, and the roll starts an empty trace whose
    // lane curve goes to the pressure lane shown below the grid.
    EXPECT_EQ (recorder.analysisFrameSize(), 128);
    EXPECT_TRUE (roll.state.voiceTrace.points.empty());
    EXPECT_GE (roll.state.voiceTrace.points.capacity(), 8192u);
    EXPECT_EQ (roll.state.voiceTrace.laneKind, 1);

    // Half a second of a sung A3 (220 Hz, MIDI 57) from beat 8 at 120 bpm.
    const double rate = 48000.0, samplesPerBeat = rate * 0.5;
    std::vector<float> block (480);
    int64_t written = 0;
    for (int b = 0; b < 50; ++b)
    {
        for (auto& s : block)
            s = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * (double) written++ / rate);
        const float* channels[] = { block.data() };
        recorder.pushBlock (channels, 1, (int) block.size());
        recorder.noteBeat (8.0 + (double) written / samplesPerBeat);
        // As a device would: the analysis keeps up, so the recorder's ring drops nothing.
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        while (recorder.analysedSamples() < written - 2048 && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (1);
    }
    ASSERT_EQ (recorder.droppedSamples(), 0);
    bench.tick();

    const auto& trace = roll.state.voiceTrace.points;
    ASSERT_GT (trace.size(), 100u);
    int heard = 0, sounding = 0;
    for (const auto& point : trace)
    {
        EXPECT_GE (point.beat, 8.0f - 0.05f);
        heard += std::abs (point.rawPitch - 57.0f) < 0.3f ? 1 : 0;
        sounding += std::abs (point.notePitch - 57.0f) < 0.5f ? 1 : 0;
    }
    EXPECT_GT (heard, (int) trace.size() / 2);
    EXPECT_GT (sounding, 0);

    // The user sees it: the roll's trace pass draws over the grid.
    prefs::PaintReport report;
    roll.setPaintReport (&report);
    roll.createComponentSnapshot (roll.getLocalBounds());
    roll.setPaintReport (nullptr);
    EXPECT_FALSE (report.boundsOf ("drawVoiceTrace").isEmpty());

    panel.recordArmed = false;
    bench.tick();
    EXPECT_FALSE (recorder.isCapturingTake());
    p.localPlayback().playing.store (false);
}

TEST (EditorTakes, ANoteRecordedIntoTheArmedPatternWearsTheRollsDesignAndRowColour)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& roll = bench.views().roll;
    auto& design = roll.state.look.design;
    design.custom = true;
    design.colourA = 0xff123456;
    design.colourB = 0xff654321;
    auto& row = roll.state.panels.customRows[64];
    row.ownColour = true;
    row.colour = (std::int32_t) 0xffabcdef;

    // The roll shows the main sequence, the take goes into the armed pattern.
    auto& pattern = p.arrangement().addPattern ("Take", 8.0);
    p.arrangement().setArmedPattern (pattern.id);
    bench.tick();
    for (int note : { 62, 64 })
    {
        processor::FinishedRecording take;
        take.note = note;
        take.startBeat = note == 62 ? 0.0 : 1.0;
        take.length = 1.0;
        ASSERT_TRUE (p.midiRecorder().getHandoff().post (take));
    }
    bench.tick();

    auto notes = pattern.sequence()->copyNotes();
    ASSERT_EQ (notes.size(), 2u);
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.noteNumber < b.noteNumber; });
    EXPECT_EQ (notes[0].colourA, 0xff123456u);
    EXPECT_EQ (notes[0].colourB, 0xff654321u);
    EXPECT_EQ (notes[1].colourA, 0xffabcdefu); // its row's own colour wins
    EXPECT_EQ (p.getMainSequence().noteCount(), 0);

    // Polished takes snap to the roll's pitch grid.
    EXPECT_DOUBLE_EQ (roll.pitchDivisionStep(), 1.0);
    roll.state.grid.edo = 19;
    EXPECT_DOUBLE_EQ (roll.pitchDivisionStep(), 12.0 / 19.0);
}

TEST (EditorTakes, WithTheOverlayOnATakesAudioBecomesTheRollsSpectrogramAndStopsAtItsCap)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& recorder = p.inputRecorder();
    auto& panel = bench.views().voicePanel;
    panel.liveVoiceInput = true; // only the take is gated; the engine is left alone
    panel.voiceInputSwitch = panel.recNotes = panel.recordArmed = true;
    panel.scanOverlay = true;
    ASSERT_TRUE (recorder.start (48000.0, false));
    recorder.takeAudio().setCapSamples (96000); // two seconds

    bench.tick();
    p.localPlayback().position.store (4.0);
    p.localPlayback().playing.store (true);
    bench.tick();
    ASSERT_TRUE (recorder.takeAudio().isTakingAudio());

    // Two and a half seconds of A4: the take's audio ends at its cap and the user is told so.
    std::vector<float> block (480);
    int64_t written = 0;
    for (int b = 0; b < 250; ++b)
    {
        for (auto& s : block)
            s = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (double) written++ / 48000.0);
        const float* channels[] = { block.data() };
        recorder.pushBlock (channels, 1, (int) block.size());
        p.localPlayback().position.store (4.0 + (double) written / 24000.0);
    }
    bench.tick();
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "The take's audio stopped at 2 seconds");
    EXPECT_TRUE (bench.views().roll.currentWarningDetail().contains ("the notes keep recording"));
    EXPECT_TRUE (recorder.isCapturingTake()); // the take itself runs on

    panel.recordArmed = false;
    bench.tick();
    ASSERT_FALSE (recorder.isCapturingTake());
    ASSERT_TRUE (recorder.takeAudio().waitUntilClosed (20000));
    bench.tick();

    const auto* layer = p.scanLayers().activeLayer();
    ASSERT_NE (layer, nullptr);
    const juce::File take (layer->path);
    EXPECT_TRUE (take.isAChildOf (editor::TakeAudioOverlay::takeFolder()));
    EXPECT_EQ (take.getFileExtension(), ".wav");
    EXPECT_DOUBLE_EQ (layer->analyzer->anchorBeat(), 4.0);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (take.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 96000);
    EXPECT_EQ (reader->numChannels, 1u);

    // The overlay analyses the file it holds.
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (layer->analyzer->isAnalysing() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
    EXPECT_FALSE (layer->analyzer->analysisFailed()) << layer->analyzer->failureMessage();
    EXPECT_NEAR (layer->analyzer->sourceSeconds(), 2.0, 0.01);
    p.localPlayback().playing.store (false);
}

TEST (EditorTakes, ATakeFromAFileStartsAtTheBeatItWasHeardOnTheSilentClockAndOnASoundCard)
{
    // The file waits paused for a while (the blocks of that time are left out of what the voice
    // analysis hears), then plays bar 1 in: its notes start where the playhead was when it was
    // heard, not that waiting time later. On the silent clock no input bus carries sound; on a
    // sound card the microphone's samples arrive and the file is heard in their place.
    struct Case
    {
        const char* name;
        bool soundCard;
    };
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    glimmerkey::test::TempFolder folder;
    const auto tone = folder.get().getChildFile ("a3.wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (tone), rate, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> sound (1, (int) rate * 3 / 2);
        sound.clear();
        for (int i = 0; i < (int) rate; ++i)
            sound.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / rate));
        writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples());
    }
    for (const auto& c : { Case { "silent clock", false }, Case { "sound card", true } })
    {
        SCOPED_TRACE (c.name);
        EditorBench bench;
        auto& p = bench.processor();
        auto& recorder = p.inputRecorder();
        auto& panel = bench.views().voicePanel;
        p.enableAllBuses();
        p.prepareToPlay (rate, blockSize);
        juce::String error;
        ASSERT_TRUE (recorder.decodeAudioFile (tone, rate, error)) << error;
        recorder.setFileSource (true);
        panel.voiceInputSwitch = panel.recNotes = panel.recordArmed = true; // the take runs the engine itself

        juce::AudioBuffer<float> audio (p.getTotalNumInputChannels(), blockSize);
        juce::MidiBuffer midi;
        int64_t blocksRun = 0;
        const auto run = [&] (double seconds) {
            for (int b = 0; b < (int) (seconds * rate / blockSize); ++b, ++blocksRun)
            {
                audio.clear();
                if (c.soundCard)
                    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                        for (int i = 0; i < blockSize; ++i)
                            audio.setSample (ch, i, 0.2f * (float) std::sin (0.05 * (double) (blocksRun * blockSize + i)));
                p.processBlock (audio, midi);
                midi.clear();
                if (b % 10 == 0)
                    bench.tick();
                // A machine whose analysis keeps up, however slowly a sanitizer build runs it.
                for (int wait = 0; wait < 20000 && recorder.processedSamples() - recorder.analysedSamples() > 4096; ++wait)
                    juce::Thread::sleep (1);
            }
        };

        run (20.0); // the file waits, the transport stands
        p.toggleLocalPlayback (0.0);
        bench.tick();
        ASSERT_TRUE (recorder.isCapturingTake());
        run (2.0); // playing, the file still paused
        const double heardAt = p.localPosition();
        recorder.playFile (true);
        run (2.0);
        p.toggleLocalPlayback (0.0);
        bench.tick();
        bench.tick();
        ASSERT_FALSE (recorder.isCapturingTake());

        const auto notes = p.getMainSequence().copyNotes();
        ASSERT_FALSE (notes.empty()) << "the take printed no note";
        EXPECT_EQ (notes.front().noteNumber, 57);
        EXPECT_NEAR (notes.front().startBeat, heardAt, 0.25) << "heard at beat " << heardAt;
        EXPECT_NEAR (notes.front().lengthBeats, 2.0, 0.3);
        p.releaseResources();
    }
}

TEST (EditorTakes, ATakeStoppedWhileTheAnalysisIsBehindPrintsTheNoteHeardBeforeTheStopEndingThere)
{
    // A file of A3 plays half a second into a take and the transport stops while the voice
    // analysis is still behind (a busy machine): the take waits for it, then prints the A3 from
    // where it was heard to the stop, not what the file played on after the stop.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    glimmerkey::test::TempFolder folder;
    const auto tone = folder.get().getChildFile ("a3.wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (tone), rate, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> sound (1, (int) rate * 2);
        for (int i = 0; i < sound.getNumSamples(); ++i)
            sound.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / rate));
        writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples());
    }
    // Outlives the window and its processor, whose analysis thread runs the hanging callback; set
    // however the test ends, so the thread can be stopped.
    std::atomic<bool> release { false };
    EditorBench bench;
    const struct Release
    {
        std::atomic<bool>& flag;
        ~Release() { flag.store (true); }
    } releaseAtEnd { release };
    auto& p = bench.processor();
    auto& recorder = p.inputRecorder();
    auto& panel = bench.views().voicePanel;
    p.enableAllBuses();
    p.prepareToPlay (rate, blockSize);
    juce::String error;
    ASSERT_TRUE (recorder.decodeAudioFile (tone, rate, error)) << error;
    recorder.setFileSource (true);
    panel.voiceInputSwitch = panel.recNotes = panel.recordArmed = true;

    juce::AudioBuffer<float> audio (p.getTotalNumInputChannels(), blockSize);
    juce::MidiBuffer midi;
    const auto run = [&] (double seconds) {
        for (int b = 0; b < (int) (seconds * rate / blockSize); ++b)
        {
            audio.clear();
            p.processBlock (audio, midi);
            midi.clear();
        }
    };
    p.toggleLocalPlayback (0.0);
    bench.tick();
    ASSERT_TRUE (recorder.isCapturingTake());
    // The analysis hangs from its next frame on.
    recorder.setFrameCallback ([&release] (const voice::TrackerFrame&) {
        while (! release.load())
            juce::Thread::sleep (1);
    });
    run (0.5);
    const double heardAt = p.localPosition();
    recorder.playFile (true);
    run (0.5);
    const double stoppedAt = p.localPosition();
    p.toggleLocalPlayback (0.0);
    bench.tick();
    ASSERT_FALSE (recorder.isCapturingTake());
    run (0.5); // the file plays on after the stop

    release.store (true);
    for (int ticks = 0; ticks < 1000 && p.getMainSequence().copyNotes().empty(); ++ticks)
    {
        juce::Thread::sleep (10);
        bench.tick();
    }
    const auto notes = p.getMainSequence().copyNotes();
    ASSERT_EQ (notes.size(), 1u) << "the take lost the note heard before the stop";
    EXPECT_EQ (notes.front().noteNumber, 57);
    EXPECT_NEAR (notes.front().startBeat, heardAt, 0.25) << "heard at beat " << heardAt;
    EXPECT_NEAR (notes.front().startBeat + notes.front().lengthBeats, stoppedAt, 0.25) << "stopped at beat " << stoppedAt;
    p.releaseResources();
}

TEST (EditorTakes, ATakeEndedByALateTickKeepsWhatWasHeardUpToTheStop)
{
    // A phrase as a singer gives it (A3 held, a glide up, D4 held) is played into a take, and the
    // transport stops while the A3 still sounds. The window's tick ends the take; a busy window
    // runs it late, after blocks in which the file played on. The take keeps the A3 heard up to
    // the stop, ending there, and nothing of the glide or the D4 heard after it, however late
    // the tick and however little of the A3 had been heard.
    struct Case
    {
        double heardSeconds; ///< of the A3, before the transport stops
        double tickLateSeconds;
    };
    const Case cases[] = { { 0.5, 0.0 }, { 0.5, 1.5 }, { 0.3, 1.5 }, { 0.2, 1.5 }, { 0.1, 1.5 }, { 0.2, 0.0 }, { 0.1, 0.0 } };
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    glimmerkey::test::TempFolder folder;
    const auto phrase = folder.get().getChildFile ("phrase.wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (phrase), rate, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        // 0.6 s of A3, a 0.35 s glide to D4, 0.7 s of D4, as a sawtooth (a voice's partials).
        juce::AudioBuffer<float> sound (1, (int) (rate * 1.65));
        double phase = 0.0;
        for (int i = 0; i < sound.getNumSamples(); ++i)
        {
            const double t = i / rate;
            const double hz = t < 0.6 ? 220.0 : t < 0.95 ? 220.0 * std::pow (293.66 / 220.0, (t - 0.6) / 0.35) : 293.66;
            phase = std::fmod (phase + hz / rate, 1.0);
            sound.setSample (0, i, 0.25f * (float) (2.0 * phase - 1.0));
        }
        writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples());
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("heard " + std::to_string (c.heardSeconds) + " s, the tick " + std::to_string (c.tickLateSeconds) + " s late");
        EditorBench bench;
        auto& p = bench.processor();
        auto& recorder = p.inputRecorder();
        auto& panel = bench.views().voicePanel;
        p.enableAllBuses();
        p.prepareToPlay (rate, blockSize);
        juce::String error;
        ASSERT_TRUE (recorder.decodeAudioFile (phrase, rate, error)) << error;
        recorder.setFileSource (true);
        panel.voiceInputSwitch = panel.recNotes = panel.recordArmed = true;

        juce::AudioBuffer<float> audio (p.getTotalNumInputChannels(), blockSize);
        juce::MidiBuffer midi;
        const auto run = [&] (double seconds) {
            for (int b = 0; b < (int) std::lround (seconds * rate / blockSize); ++b)
            {
                audio.clear();
                p.processBlock (audio, midi);
                midi.clear();
            }
        };
        p.toggleLocalPlayback (0.0);
        bench.tick();
        ASSERT_TRUE (recorder.isCapturingTake());
        run (0.5);
        const double heardAt = p.localPosition();
        recorder.playFile (true);
        run (c.heardSeconds);
        const double stoppedAt = p.localPosition();
        p.toggleLocalPlayback (0.0);
        run (c.tickLateSeconds);
        bench.tick();
        ASSERT_FALSE (recorder.isCapturingTake());
        for (int ticks = 0; ticks < 1000 && p.getMainSequence().copyNotes().empty(); ++ticks)
        {
            juce::Thread::sleep (10);
            bench.tick();
        }
        const auto notes = p.getMainSequence().copyNotes();
        std::string heard;
        for (const auto& n : notes)
            heard += " " + std::to_string (n.noteNumber) + "@" + std::to_string (n.startBeat) + "+" + std::to_string (n.lengthBeats);
        int low = 0;
        for (const auto& n : notes)
        {
            low += std::abs (n.noteNumber - 57) <= 1;
            EXPECT_GE (n.startBeat, heardAt - 0.25) << heard;
            EXPECT_LE (n.startBeat + n.lengthBeats, stoppedAt + 0.25) << "a note sounds past the stop:" << heard;
        }
        EXPECT_GT (low, 0) << "the A3 heard before the stop was lost:" << heard;
        p.releaseResources();
    }
}

TEST (EditorTakes, AWindowClosingOnATakeItHasNotEndedPrintsItUnlessTheCaptureGoesOnWithoutIt)
{
    // The transport plays, the take captures and a file of A3 plays into it; then the window
    // closes before a tick of it has ended the take. In the stand-alone app that is the app
    // quitting: the take ends at the close and its notes go into the sketch before the window is
    // gone. In a host whose transport stopped just before, the take ends at the stop, as the tick
    // would have ended it. In a host that plays on, the voice goes on sounding: the take outlives
    // the window, and a window opened again prints it once the transport stops.
    struct Case
    {
        const char* name;
        bool standalone;
        bool stoppedBeforeTheClose;
    };
    const Case cases[] = { { "the stand-alone app quits while playing", true, false },
                           { "a host's window closes just after the stop", false, true },
                           { "a host's window closes while the host plays on", false, false } };
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    glimmerkey::test::TempFolder folder;
    const auto tone = folder.get().getChildFile ("a3.wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (tone), rate, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> sound (1, (int) rate * 2);
        for (int i = 0; i < sound.getNumSamples(); ++i)
            sound.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / rate));
        writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples());
    }
    // One case's run: a failed assertion ends that case, not the ones after it.
    const auto closeOn = [&tone] (const Case& c) {
        EditorBench::Options options;
        options.standalone = c.standalone;
        EditorBench bench (options);
        auto& p = bench.processor();
        auto& recorder = p.inputRecorder();
        auto& panel = bench.views().voicePanel;
        p.enableAllBuses();
        // As a device's player prepares a processor (the app's take reads the rate from it).
        p.setRateAndBufferSizeDetails (rate, blockSize);
        p.prepareToPlay (rate, blockSize);
        juce::String error;
        ASSERT_TRUE (recorder.decodeAudioFile (tone, rate, error)) << error;
        recorder.setFileSource (true);
        panel.voiceInputSwitch = panel.recNotes = panel.recordArmed = true;

        juce::AudioBuffer<float> audio (p.getTotalNumInputChannels(), blockSize);
        juce::MidiBuffer midi;
        const auto run = [&] (double seconds) {
            for (int b = 0; b < (int) (seconds * rate / blockSize); ++b)
            {
                audio.clear();
                p.processBlock (audio, midi);
                midi.clear();
                // A machine whose analysis keeps up, however slowly a sanitizer build runs it.
                for (int wait = 0; wait < 20000 && recorder.processedSamples() - recorder.analysedSamples() > 4096; ++wait)
                    juce::Thread::sleep (1);
            }
        };
        p.toggleLocalPlayback (0.0);
        bench.tick();
        ASSERT_TRUE (recorder.isCapturingTake());
        run (0.3);
        const double heardAt = p.localPosition();
        recorder.playFile (true);
        run (0.7);
        const double endedAt = p.localPosition();
        if (c.stoppedBeforeTheClose)
        {
            p.toggleLocalPlayback (0.0);
            run (0.3); // the file plays on after the stop
        }
        bench.closeWindow();

        const auto notes = p.getMainSequence().copyNotes();
        std::string heard;
        for (const auto& n : notes)
            heard += " " + std::to_string (n.noteNumber) + "@" + std::to_string (n.startBeat) + "+" + std::to_string (n.lengthBeats);
        if (! c.standalone && ! c.stoppedBeforeTheClose)
        {
            EXPECT_TRUE (notes.empty()) << "the take ended with the host's window:" << heard;
            EXPECT_TRUE (recorder.isCapturingTake());
            bench.reopenWindow();
            auto& reopened = bench.views().voicePanel;
            reopened.voiceInputSwitch = reopened.recNotes = reopened.recordArmed = true;
            bench.tick();
            p.toggleLocalPlayback (0.0);
            for (int ticks = 0; ticks < 300 && p.getMainSequence().copyNotes().empty(); ++ticks)
            {
                bench.tick();
                juce::Thread::sleep (5);
            }
            ASSERT_FALSE (p.getMainSequence().copyNotes().empty()) << "the window opened again printed no take";
            EXPECT_EQ (p.getMainSequence().copyNotes().front().noteNumber, 57);
            p.releaseResources();
            return;
        }
        EXPECT_FALSE (recorder.isCapturingTake()) << "the take captures on after its window closed";
        ASSERT_EQ (notes.size(), 1u) << "the take heard before the close:" << heard;
        EXPECT_EQ (notes.front().noteNumber, 57);
        EXPECT_NEAR (notes.front().startBeat, heardAt, 0.25) << heard;
        EXPECT_NEAR (notes.front().startBeat + notes.front().lengthBeats, endedAt, 0.25) << heard;
        p.releaseResources();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        closeOn (c);
    }
}
