/*
 * Keeps a voice take's audio in a file and hands that file to the roll as a scan layer.
 * takeStarted opens the file and remembers the beat, takeEnded asks for it to be finished, and
 * tick polls for the result, so the layer is added from a tick and not at the moment the take
 * ends. The file object is reached through the processor's voice input controls on each use;
 * between calls this class itself holds just the beat and the warning flag.
 */
#include "editor/takes/TakeAudioOverlay.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/scan/ScanLayerBookkeeping.h"
#include "platform/AppFolders.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"
#include "processor/WindowFacingVoice.h"
#include "spectral/SpectralAnalyzer.h"
#include "voice/recorder/TakeAudioFile.h"
#include "voice/recorder/VoiceInputControls.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::editor
{
// A take's file is only worth keeping up to what the overlay can show of it.
static_assert (voice::TakeAudioFile::defaultCapSamples == spectral::SpectralAnalyzer::maxAnalysedSamples);

namespace
{
juce::String capLength (int64_t samples, double rate)
{
    const double seconds = rate > 0.0 ? (double) samples / rate : 0.0;
    if (seconds >= 60.0)
    {
        const int minutes = (int) std::lround (seconds / 60.0);
        return juce::String (minutes) + (minutes == 1 ? " minute" : " minutes");
    }
    const int whole = (int) std::lround (seconds);
    return juce::String (whole) + (whole == 1 ? " second" : " seconds");
}
} // namespace

TakeAudioOverlay::TakeAudioOverlay (EditorContext& c) : ctx (c) {}

juce::File TakeAudioOverlay::takeFolder()
{
    return platform::AppFolders::documentsSub ("Voice Takes");
}

voice::TakeAudioFile& TakeAudioOverlay::file()
{
    return processor::voiceFacet (ctx.processor()).voiceInputControls().takeAudio();
}

void TakeAudioOverlay::takeStarted (double beat)
{
    if (! ctx.views.voicePanel.scanOverlay)
        return;
    auto& recorder = processor::voiceFacet (ctx.processor()).voiceInputControls();
    const double rate = recorder.sampleRate() > 0.0 ? recorder.sampleRate() : processor::settingsFacet (ctx.processor()).hostSampleRate();
    const auto name = "Voice take " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H%M%S");
    const auto target = takeFolder().getNonexistentChildFile (name, ".wav", false);
    juce::String error;
    // tick anchors the layer at this beat long after this call has returned. Clearing the flag
    // lets the new take give its own cap warning.
    startBeat = beat;
    capWarned = false;
    if (! file().start (target, rate, error))
        ctx.views.roll.showWarning ("The take's audio is not kept - no spectrogram overlay", error);
}

void TakeAudioOverlay::takeEnded()
{
    // Runs for takes that opened no file too, because the overlay option is checked only at the
    // start.
    file().finish();
}

void TakeAudioOverlay::tick()
{
    auto& audio = file();
    // The cap is polled on each tick, so the flag limits the warning to one per take.
    if (audio.reachedCap() && ! capWarned)
    {
        capWarned = true;
        const auto length = capLength (audio.capSamples(), processor::voiceFacet (ctx.processor()).voiceInputControls().sampleRate());
        ctx.views.roll.showWarning ("The take's audio stopped at " + length,
                                    "The spectrogram overlay shows the first " + length + "; the notes keep recording.");
    }

    const auto done = audio.takeResult();
    if (! done.has_value())
        return;
    auto& roll = ctx.views.roll;
    if (! done->ok)
    {
        roll.showWarning ("Could not keep the take's audio", done->error);
        return;
    }
    if (done->samples <= 0)
    {
        done->file.deleteFile(); // nothing was heard: no empty take to drag out
        return;
    }
    // Lost samples only warn; the layer is still added below. At 48000 Hz, 24000 lost samples read
    // "0.50 s", and the floor of 1.0 keeps a zero rate from dividing.
    if (done->lostSamples > 0)
        roll.showWarning ("Part of the take's audio was lost",
                          juce::String ((double) done->lostSamples / std::max (1.0, done->sampleRate), 2)
                              + " s could not be written in time (the disk was busy), so the overlay runs that much short.");
    pianoroll::scanLayers::NewLayer layer;
    layer.path = done->file.getFullPathName();
    layer.tempo = processor::transportFacet (ctx.processor()).windowTempo();
    layer.anchorBeat = startBeat;
    roll.addScanLayer (layer);
}
} // namespace glimmerkey::editor
