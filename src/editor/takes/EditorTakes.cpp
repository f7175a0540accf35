#include "editor/takes/EditorTakes.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/takes/RecorderCounterWatch.h"
#include "editor/timer/TickStep.h"
#include "files/log/RecordDrainBreadcrumbs.h"
#include "model/NoteSequence.h"
#include "pianoroll/lanes/LanesState.h"
#include "platform/TimeSource.h"
#include "prefs/Preferences.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorRings.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "processor/WindowFacingVoice.h"
#include "processor/recording/RecorderWatchEntry.h"
#include "voice/analysis/TrackerFrame.h"
#include "voice/engine/VoiceEngineDriver.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/offline/VoiceFileImport.h"
#include "voice/recorder/VoiceInputControls.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::editor
{
namespace
{
/** The analysis hop a voice take runs the engine with. */
constexpr int takeFrameSamples = 128;
/** How far back the engine places the note-off of a take that ends. */
constexpr int takeReleaseSamples = 1024;
/** How long a stopped take waits for the analysis to frame what it heard before the stop. The
    ring it reads holds under two seconds of audio, so a running analysis is through it well
    before; a stuck one must not hold the take back for good. */
constexpr std::uint32_t takeTailWaitMs = 10000;
/** How long a closing window waits for those frames. */
constexpr int closingTailWaitMs = 2000;

void writeBreadcrumb (const juce::String& line)
{
    files::RecordDrainBreadcrumbs::write (line);
}
} // namespace

EditorTakes::EditorTakes (EditorContext& c) : ctx (c), overlay (c) {}
EditorTakes::~EditorTakes() = default;

CCTakeRecorder& EditorTakes::controllerTake()
{
    if (ccTake == nullptr)
    {
        auto& midi = processor::midiFacet (ctx.processor());
        ccTake = std::make_unique<CCTakeRecorder> (processor::sketchFacet (ctx.processor()).getMainSequence(),
                                                   [&midi] (processor::CapturedControllerEvent& event) { return midi.takeCapturedController (event); });
    }
    return *ccTake;
}

void EditorTakes::voiceTake (TickContext& t)
{
    // The stand-alone app takes voice notes the same way: its MIDI recorder hears only MIDI that
    // comes in, never what the voice plays, so without the take nothing sung would be kept.
    auto& p = ctx.processor();
    const auto& panel = ctx.views.voicePanel;
    const bool internal = processor::transportFacet (p).localPlaying();
    const bool playing = internal || processor::transportFacet (p).hostPlaying();

    if (printPending)
        printWhenHeard (t.nowMs, false);

    VoiceTakeGate::Inputs in;
    in.capture = panel.voiceInputSwitch && panel.recNotes && panel.recordArmed && playing;
    in.recorderRecording = processor::voiceFacet (p).voiceInputControls().isCapturingTake();
    in.position = internal ? processor::transportFacet (p).localPosition() : processor::transportFacet (p).hostPpq();
    in.nowMs = t.nowMs;

    switch (gate.step (in))
    {
        case VoiceTakeGate::Action::start:
            // The next take starts a new frame list: the last one's notes go in first.
            if (printPending)
                printWhenHeard (t.nowMs, true);
            startVoiceTake (in.position);
            break;
        case VoiceTakeGate::Action::stopStalled:
            ctx.views.roll.showWarning ("Voice take closed - transport stopped",
                                        "The take was still capturing after the transport stopped.");
            stopVoiceTake (t.nowMs);
            break;
        case VoiceTakeGate::Action::stop:
            stopVoiceTake (t.nowMs);
            break;
        case VoiceTakeGate::Action::none:
            break;
    }
    overlay.tick();
    feedVoiceTrace();
}

void EditorTakes::feedVoiceTrace()
{
    traceScratch.clear();
    trace->drainInto (traceScratch);
    ctx.views.roll.appendVoiceTrace (traceScratch);
}

int EditorTakes::traceLaneController() const
{
    const auto& expression = ctx.views.roll.state.panels.expression;
    const int kind = ctx.views.roll.expressionPanelLane();
    if (kind != 4)
        return VoiceTraceFeed::controllerForLane (kind, nullptr);
    for (const auto& lane : processor::sketchFacet (ctx.processor()).getMainSequence().copyCCLanes())
        if (lane.laneId == expression.laneId)
            return VoiceTraceFeed::controllerForLane (kind, &lane);
    return VoiceTraceFeed::noLane;
}

void EditorTakes::startVoiceTake (double position)
{
    auto& p = ctx.processor();
    auto& recorder = processor::voiceFacet (p).voiceInputControls();
    ++ctx.views.voicePanel.takeStateResets;

    if (! ctx.views.voicePanel.liveVoiceInput)
    {
        const double rate = recorder.sampleRate() > 0.0 ? recorder.sampleRate() : processor::settingsFacet (p).hostSampleRate();
        if (rate > 0.0)
        {
            recorder.setFrameSize (takeFrameSamples);
            recorder.ensureAnalysisThread (rate);
            // The engine must not run a frame while it is prepared: its callback goes first.
            recorder.setFrameCallback ({});
            auto* processor = &p;
            auto* engine = &processor::voiceFacet (p).voiceEngineDriver();
            engine->prepare (rate, takeFrameSamples, processor::transportFacet (p).pitchBendRange(),
                             [processor] (const juce::MidiMessage& m) { processor::midiFacet (processor)->postTimedMidi (m); });
            const voice::VoiceEngineReadout* readout = &processor::voiceFacet (p).voicePanelEngine();
            auto* facet = &processor::voiceFacet (p);
            auto* source = &recorder;
            const auto* transport = &processor::transportFacet (p);
            trace->reset (traceLaneController());
            recorder.setFrameCallback ([engine, readout, facet, source, rate, transport, feed = trace] (const voice::TrackerFrame& frame) {
                engine->feedFrame (frame, source->analysedSamples());
                const double frameRate = source->sampleRate() > 0.0 ? source->sampleRate() : rate;
                facet->measureCalibrationFrame (frame, frameRate);
                const double samplesPerBeat = frameRate * 60.0 / juce::jlimit (20.0, 400.0, transport->windowTempo());
                const double beat = source->beatOfFrame (frame, samplesPerBeat);
                if (beat >= 0.0)
                    feed->push (VoiceTraceFeed::pointFor (frame, beat, *readout, feed->laneController()));
            });
        }
    }
    else
    {
        // The live input's callback pushes only while a take captures, and none does yet.
        trace->reset (traceLaneController());
    }
    ctx.views.roll.startVoiceTrace (ctx.views.roll.expressionPanelLane());
    overlay.takeStarted (position);
    recorder.startTakeCapture (position);
}

void EditorTakes::stopVoiceTake (std::uint32_t nowMs)
{
    auto& p = ctx.processor();
    processor::voiceFacet (p).voiceInputControls().stopTakeCapture();
    overlay.takeEnded();
    if (! ctx.views.voicePanel.liveVoiceInput)
    {
        processor::voiceFacet (p).voiceInputControls().setFrameCallback ({});
        processor::voiceFacet (p).voiceEngineDriver().releaseNote (takeReleaseSamples);
    }
    if (ctx.views.voicePanel.recNotes)
    {
        printPending = true;
        stoppedAtMs = nowMs;
        printWhenHeard (nowMs, false);
    }
}

void EditorTakes::printWhenHeard (std::uint32_t nowMs, bool now)
{
    if (! printPending)
        return;
    const bool heard = processor::voiceFacet (ctx.processor()).voiceInputControls().isTakeComplete();
    if (! heard && ! now && nowMs - stoppedAtMs < takeTailWaitMs)
        return;
    printPending = false;
    printVoiceTake();
}

void EditorTakes::windowClosing()
{
    // A take this window's ticks have not ended yet ends now, as the next tick would have ended
    // it, unless its capture goes on without the window: in a host that plays on, the voice goes
    // on sounding and the next window ends the take when the transport stops. The stand-alone
    // app's window closes only as the app quits, so there the take ends with it, keeping what
    // was heard up to the quit.
    auto& p = ctx.processor();
    const auto& panel = ctx.views.voicePanel;
    const bool playing = processor::transportFacet (p).localPlaying() || processor::transportFacet (p).hostPlaying();
    const bool captureGoesOn = ! ctx.isStandalone() && panel.voiceInputSwitch && panel.recNotes && panel.recordArmed && playing;
    if (processor::voiceFacet (p).voiceInputControls().isCapturingTake() && ! captureGoesOn)
        stopVoiceTake (ctx.services.clock.nowMs());
    if (! printPending)
        return;
    const auto& recorder = processor::voiceFacet (p).voiceInputControls();
    for (int waited = 0; waited < closingTailWaitMs && ! recorder.isTakeComplete(); waited += 5)
        juce::Thread::sleep (5);
    printWhenHeard (0, true);
}

void EditorTakes::printVoiceTake()
{
    auto& p = ctx.processor();
    auto& recorder = processor::voiceFacet (p).voiceInputControls();
    std::vector<voice::TrackerFrame> frames;
    std::vector<voice::TakeCapture::Stretch> stretches;
    recorder.capturedTake (frames, stretches);
    const double rate = recorder.sampleRate();
    if (frames.empty() || stretches.empty() || ! (rate > 0.0))
        return;

    voice::VoiceFileTranscriber::Options options;
    options.analysisRate = rate;
    options.hopSamples = std::max (recorder.analysisFrameSize(), takeFrameSamples);
    options.tempoBpm = juce::jlimit (20.0, 400.0, processor::transportFacet (p).windowTempo());
    options.bendRange = processor::transportFacet (p).pitchBendRange() > 0.0 ? processor::transportFacet (p).pitchBendRange() : 48.0;
    const auto& live = processor::voiceFacet (p).voiceEngineSettings();
    options.noteEntryMode = live.noteEntryMode.load();
    options.noiseStartsNotes = live.noiseStartsNotes.load();

    // Each stretch of unbroken audio starts where the playhead was when it was heard (a file
    // played again after a pause, a loop that came round); its frames count on from there.
    std::vector<model::NoteData> notes;
    for (size_t s = 0; s < stretches.size(); ++s)
    {
        const size_t from = std::min (stretches[s].firstFrame, frames.size());
        const size_t to = s + 1 < stretches.size() ? std::min (stretches[s + 1].firstFrame, frames.size()) : frames.size();
        if (from >= to)
            continue;
        double startBeat = stretches[s].beat;
        if (! (startBeat >= 0.0))
            startBeat = s == 0 ? recorder.takeStartTime() : 0.0;
        std::vector<voice::TrackerFrame> stretch (frames.begin() + (std::ptrdiff_t) from, frames.begin() + (std::ptrdiff_t) to);
        const int64_t first = stretch.front().position;
        for (auto& f : stretch)
            f.position -= first;
        const int64_t length = stretch.back().position + 1024;
        const auto result = voice::VoiceFileTranscriber::transcribeFrames (std::move (stretch), length, rate, options);
        if (! result.ok)
            continue;
        for (auto note : result.notes)
        {
            note.startBeat += startBeat;
            notes.push_back (std::move (note));
        }
    }
    // One undo step for the whole take.
    const int added = voice::VoiceFileImport::addNotes (processor::sketchFacet (p).getMainSequence(), notes, 0.0);
    if (added > 0)
        ctx.views.roll.showToast ("Voice take: " + juce::String (added) + (added == 1 ? " note" : " notes"), 2500);
}

void EditorTakes::recorded (TickContext& t)
{
    auto& p = ctx.processor();
    auto& roll = ctx.views.roll;
    const auto& midi = processor::midiFacet (p);
    const bool diagnostics = ctx.services.preferences.recordRawAndSimplified;
    const auto toast = [&roll] (const juce::String& text, int ms) { roll.showToast (text, ms); };

    RecorderCounterWatch::Counters counters;
    const auto counts = midi.midiRecorderCounts();
    counters.startCount = counts.recordStarts;
    counters.startKey = counts.recordStartKey;
    counters.emitted = counts.notesClosed;
    counters.noteOn = counts.noteOnsSeen;
    counters.noteOff = counts.noteOffsSeen;
    counters.opened = counts.notesStarted;
    counters.closed = counters.emitted;
    counters.scanRan = counts.recordedBlocks;
    RecorderCounterWatch::Outputs watchOut { toast, nullptr };
    if (diagnostics)
        watchOut.breadcrumb = &writeBreadcrumb;
    RecorderCounterWatch::instance().check (counters, t.nowMs, watchOut);

    auto& take = controllerTake();
    if (take.refreshLaneMap())
    {
        std::vector<processor::RecorderWatchEntry> watch;
        for (const auto& [controller, channel] : take.laneKeys())
            watch.push_back ({ controller, channel, 0 });
        processor::midiFacet (p).watchRecordedControllers (watch);
    }

    CCTakeRecorder::Tick tick;
    tick.tempo = processor::transportFacet (p).windowTempo();
    const bool playing = processor::transportFacet (p).localPlaying() || processor::transportFacet (p).hostPlaying();
    tick.recording = midi.midiRecording() && playing;
    tick.hostPosition = processor::transportFacet (p).hostPpq();
    // The roll's arms: its lane REC buttons, its record-arm panel and the header's record menu.
    const auto& armed = roll.registries().folderStates.get<pianoroll::LanesState>().ccLaneRecArm;
    tick.armed = [&armed] (int laneId) {
        const auto found = armed.find (laneId);
        return found != armed.end() && found->second;
    };
    CCTakeRecorder::Outputs out;
    out.toast = toast;
    out.repaint = [&roll] { roll.repaint(); };
    if (diagnostics)
        out.log = &writeBreadcrumb;
    const auto& prefs = ctx.services.preferences;
    out.finishing.mode = prefs.recordSimplifyMode;
    out.finishing.strength = prefs.recordSimplifyStrengthExpr;
    take.tick (tick, out);
}
} // namespace glimmerkey::editor
