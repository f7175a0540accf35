#pragma once

#include "processor/LiveRecordDisplay.h"
#include "processor/Metronome.h"
#include "processor/OneShotPlayer.h"
#include "processor/OscilloscopeFeed.h"
#include "processor/OutputMonitors.h"
#include "processor/RecorderFeed.h"
#include "spectral/ScanLayerSet.h"
#include "voice/bus/VoiceBus.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/profile/VoiceCalibrator.h"
#include "voice/recorder/InputRecorder.h"
#include "voice/routes/VoiceRouteSettings.h"

#include <atomic>
#include <cstdint>

namespace glimmerkey::processor
{
using voice::InputRecorder;
using voice::VoiceBus;
using voice::VoiceCalibrator;
using voice::VoiceEngine;
using voice::VoiceRouteSettings;

/** What the block feeds besides its MIDI and what it reports: the voice recorder with the voice
    bus and its routes, the spectral layer's playback, clicks, one-shot samples and the test tone,
    the meters and scopes, the oscilloscope and its lock-note pitches, the live recording display,
    and the block's diagnostic figures. The window reads them; the audio thread writes them. */
class FeedsAndMonitors
{
public:
    FeedsAndMonitors() = default;

    InputRecorder& inputRecorder() noexcept { return recorder; }
    VoiceBus& voiceBus() noexcept { return voiceBusReader; }
    const VoiceBus& voiceBus() const noexcept { return voiceBusReader; }
    VoiceRouteSettings& voiceRoutes() noexcept { return routes; }
    const VoiceRouteSettings& voiceRoutes() const noexcept { return routes; }
    /** The live voice-to-MIDI engine and the singer's calibration, which the recorder's frames drive. */
    VoiceEngine& voiceEngine() noexcept { return voice; }
    VoiceCalibrator& voiceCalibrator() noexcept { return calibrator; }
    glimmerkey::spectral::ScanLayerSet& spectral() noexcept { return scanLayers; }
    const glimmerkey::spectral::ScanLayerSet& spectral() const noexcept { return scanLayers; }
    Metronome& metronome() noexcept { return clicks; }
    const Metronome& metronome() const noexcept { return clicks; }
    OneShotPlayer& oneShots() noexcept { return oneShotPlayer; }
    TestTone& testTone() noexcept { return latencyTone; }
    OutputMonitors& monitors() noexcept { return outputMonitors; }
    const OutputMonitors& monitors() const noexcept { return outputMonitors; }
    RecorderFeed& recorderFeed() noexcept { return feed; }
    const RecorderFeed& recorderFeed() const noexcept { return feed; }
    OscilloscopeFeed& oscilloscope() noexcept { return scope; }
    const OscilloscopeFeed& oscilloscope() const noexcept { return scope; }
    LockNotePitch& lockNotePitch() noexcept { return lockNote; }
    const LockNotePitch& lockNotePitch() const noexcept { return lockNote; }
    LiveRecordDisplay& liveRecord() noexcept { return liveRecordView; }
    const LiveRecordDisplay& liveRecord() const noexcept { return liveRecordView; }

    /** Figures of the block path that the status bar and the performance report read. */
    struct Diagnostics
    {
        std::atomic<uint64_t> blockCallCount { 0 };
        std::atomic<uint32_t> lastAudioBlockMs { 0 }, lastHostNoteMs { 0 };
        std::atomic<bool> bypassed { false };
        std::atomic<float> inputLatencyMs { 0.0f };
        std::atomic<float> enginePeakMs { 0.0f }, fxPeakMs { 0.0f }, synthPeakMs { 0.0f };

        /** Any thread: zeroes the decaying peaks now and asks the audio thread to zero them
            again at its next block, since a peak it was updating while this ran (a load, then a
            store) would otherwise come back. */
        void requestPeakReset() noexcept
        {
            zeroPeaks();
            peakResetRequested.store (true, std::memory_order_release);
        }

        /** Audio thread, before the block's timings: honours a pending reset. */
        void honourPeakReset() noexcept
        {
            if (peakResetRequested.load (std::memory_order_relaxed) && peakResetRequested.exchange (false, std::memory_order_acquire))
                zeroPeaks();
        }

    private:
        void zeroPeaks() noexcept
        {
            for (auto* peak : { &enginePeakMs, &fxPeakMs, &synthPeakMs })
                peak->store (0.0f, std::memory_order_relaxed);
        }

        std::atomic<bool> peakResetRequested { false };
    };
    Diagnostics& diagnostics() noexcept { return figures; }
    const Diagnostics& diagnostics() const noexcept { return figures; }

private:
    InputRecorder recorder;
    VoiceEngine voice;
    VoiceCalibrator calibrator;
    VoiceBus voiceBusReader { (uint64_t) juce::Random::getSystemRandom().nextInt64() | 1u };
    VoiceRouteSettings routes { voice.settings };
    glimmerkey::spectral::ScanLayerSet scanLayers;
    Metronome clicks;
    OneShotPlayer oneShotPlayer { voice.triggers().lastHit };
    TestTone latencyTone;
    OutputMonitors outputMonitors;
    RecorderFeed feed { recorder, voiceBusReader, outputMonitors };
    OscilloscopeFeed scope;
    LockNotePitch lockNote;
    LiveRecordDisplay liveRecordView;
    Diagnostics figures;
};
} // namespace glimmerkey::processor
