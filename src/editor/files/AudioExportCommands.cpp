/*
 * Takes an audio export from its settings dialog through a background render to a result panel or
 * a new scan layer. The start runs on the message thread: it fixes the settings, switches the live
 * output off and prepares the instrument under the render lock. The render thread then writes the
 * file and posts its outcome back, and finishAudioExport joins it and decides what becomes of the
 * file. renderRunning admits one render at a time. leaveOfflineRender undoes the start for a
 * finished render, a thread that could not be started and the destructor alike.
 */
#include "editor/files/AudioExportCommands.h"

#include "editor/ExportRenderCallbacks.h"
#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/MemoryRefusal.h"
#include "editor/files/AudioExportResultComp.h"
#include "editor/files/ExportProgressComp.h"
#include "editor/files/ExportSettingsComp.h"
#include "files/render/OfflineAudioRender.h"
#include "hosting/OfflineEffects.h"
#include "model/NoteExpansion.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/scan/ScanLayerBookkeeping.h"
#include "platform/FileChooserPresenter.h"
#include "platform/FileReplacement.h"
#include "platform/PostFromAnyThread.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacingProcessor.h"
#include "spectral/ScanLayerControls.h"
#include "views/synth/HostedPluginEditor.h"

#include <cmath>
#include <system_error>
#include <utility>

namespace glimmerkey::editor
{
namespace
{
/** The instrument modes of the processor's built-in instruments. */
constexpr int samplerMode = 2, soundFontMode = 3;

/** Which instrument a render plays, taken when it starts. */
enum class Instrument
{
    hosted,
    sampler,
    soundFont,
    synth
};

Instrument chooseInstrument (processor::WindowFacingInstruments& p)
{
    // A hosted synth comes before the mode: with one loaded, mode 2 still renders the hosted
    // synth. Modes other than 2 and 3 fall to the synth, and mode 0 without a hosted synth is
    // turned away before a render gets here.
    if (p.hostedSynthLoaded())
        return Instrument::hosted;
    switch (p.instrumentMode())
    {
        case samplerMode: return Instrument::sampler;
        case soundFontMode: return Instrument::soundFont;
        default: return Instrument::synth;
    }
}

/** A phrase as a sentence of its own: "the disk is full" becomes "The disk is full." */
juce::String sentence (const juce::String& phrase)
{
    // An empty phrase would come out as a lone full stop, so the caller tests for emptiness first.
    return phrase.substring (0, 1).toUpperCase() + phrase.substring (1) + (phrase.endsWithChar ('.') ? "" : ".");
}

juce::String instrumentName (processor::WindowFacingInstruments& p, Instrument instrument)
{
    switch (instrument)
    {
        case Instrument::hosted: return p.hostedSynthName();
        case Instrument::sampler: return "Sampler";
        case Instrument::soundFont: return "SF Loader";
        case Instrument::synth: break;
    }
    return "Synth";
}

/** Prepares the instrument (and the chain) for `rate` and gives its block callback; an empty one
    when the hosted instrument has gone meanwhile. Message thread, under the render lock: hosted
    plug-ins are prepared where their formats want it, so the render thread never needs the
    message thread while it holds the lock the message thread may be waiting for. */
ExportRenderCallbacks::Callback prepareInstrument (processor::WindowFacingInstruments& p, juce::AudioPlayHead& head,
                                                   Instrument instrument, double rate, int block, const files::AudioRenderSettings& s)
{
    // The chain gets the same rate and block as the instrument, but only when the render includes
    // effects. restoreInstrument passes the same settings, so a chain that was set to the render's
    // rate is set back as well.
    JUCE_ASSERT_MESSAGE_THREAD
    if (s.includeEffects && s.effectChain != nullptr)
        s.effectChain->prepare (rate, block);
    auto* playHead = &head;
    switch (instrument)
    {
        case Instrument::hosted:
            // The empty callback is not reported here: the render thread skips the render when it
            // finds one, and the export ends as a failed render.
            if (! p.prepareHostedSynthRender (rate, block, playHead))
                return {};
            return ExportRenderCallbacks::hosted (p, s, playHead);
        case Instrument::sampler:
            p.prepareSamplerRender (rate, block);
            return ExportRenderCallbacks::builtIn (p, samplerMode, s, playHead);
        case Instrument::soundFont:
            // The bend ranges are passed as whole numbers, rounded to the nearest: 2.5 goes in as
            // 3.
            p.prepareSoundFontRender (rate, block, (int) std::lround (s.mpeBendRange), (int) std::lround (s.monoBendRange),
                                      s.outputMode == 1);
            return ExportRenderCallbacks::builtIn (p, soundFontMode, s, playHead);
        case Instrument::synth:
            p.prepareSynthRender (rate, block, s.tempo);
            return ExportRenderCallbacks::synth (p, s, playHead);
    }
    return {};
}
} // namespace

AudioExportCommands::AudioExportCommands (EditorContext& context) : ctx (context)
{
    // The box is asynchronous: the call returns at once and the code after it runs while the box
    // is still open. finishAudioExport relies on this when it warns of silence and then carries
    // on.
    messageBox = [] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text) {
        juce::AlertWindow::showMessageBoxAsync (icon, title, text);
    };
}

AudioExportCommands::~AudioExportCommands()
{
    // The cancel flag goes up before the join, otherwise closing the window would wait for the
    // whole render. The join has to come before anything else is taken down, because the thread
    // writes to members of this object.
    renderCancelRequested = true;
    waitForRenderThread();
    // Still true when the thread's result message has not been handled. That message will find its
    // weak reference cleared and only delete the file, so the live state has to be restored here.
    if (renderRunning)
        leaveOfflineRender (savedOutputEnabled);
    // The modals are owned here but shown as children of the window, so they are taken out of it
    // before their owners are destroyed.
    for (auto* slot : { &renderProgressModal, &exportSettingsModal, &renderResultModal })
        if (*slot != nullptr)
            ctx.window.removeChildComponent (slot->get());
}

void AudioExportCommands::waitForRenderThread()
{
    // Harmless to call again: a thread never started or already joined is not joinable. The start
    // calls it too, because assigning to a std::thread that is still joinable terminates the
    // program.
    if (renderThread.joinable())
        renderThread.join();
}

juce::String AudioExportCommands::silenceText (int midiEvents)
{
    // Silence has two causes told apart by the event count: events were sent but nothing sounded,
    // or there were no events to send.
    if (midiEvents > 0)
        return "Glimmerkey generated " + juce::String (midiEvents)
               + " MIDI events, but the synth returned silence for every one of them. Usually the synth was still loading its patch, "
                 "or its output is routed somewhere Glimmerkey cannot see. Play the roll first to confirm you hear it, then export.";
    return "The render produced no MIDI at all, so the synth had nothing to play. The export range covers no notes - check the loop "
           "range if you exported a loop rather than everything.";
}

juce::String AudioExportCommands::resultStatistics (int midiEvents, float peak)
{
    // The limit 1.0e-5 equals -100 dB, the floor given to the conversion. A peak of 0.5 reads
    // "-6.0 dBFS".
    return juce::String (midiEvents) + " MIDI events   peak "
           + (peak > 1.0e-5f ? juce::String (juce::Decibels::gainToDecibels (peak, -100.0f), 1) + " dBFS" : juce::String ("SILENT"));
}

void AudioExportCommands::showModal (std::unique_ptr<HouseModal>& slot, std::unique_ptr<HouseModal> modal)
{
    HouseModal::showIn (ctx.window, slot, std::move (modal));
}

void AudioExportCommands::closeModal (std::unique_ptr<HouseModal>& slot)
{
    HouseModal::removeFrom (ctx.window, slot);
}

double AudioExportCommands::exportTempo() const
{
    // The render's length in seconds is divided by the tempo, so zero, negative or non-finite
    // values are replaced by 120.
    const double tempo = pianoroll::processorTempo (ctx.processor());
    return std::isfinite (tempo) && tempo > 0.0 ? tempo : 120.0;
}

bool AudioExportCommands::loopAvailable() const
{
    return ctx.views.roll.playbackEndBeat() < pianoroll::loopflags::loopingLimit;
}

void AudioExportCommands::exportRangeBeats (int choice, double& start, double& end) const
{
    // Choice 2 is the selection, 1 the loop, anything else the whole sketch. A selection or loop
    // that does not exist falls through to the whole sketch instead of failing. The loop range
    // starts at beat 0, not at the first note.
    auto& roll = ctx.views.roll;
    if (choice == 2 && roll.selectionTimeRange (start, end))
        return;
    start = 0.0;
    if (choice == 1)
    {
        if (loopAvailable())
        {
            end = roll.playbackEndBeat();
            return;
        }
    }
    // The end is rounded up to a full bar, with four bars as the least. In 6/8 a bar is 6 * 4 / 8
    // = 3 beats: notes ending at beat 13 give 5 bars, or 15 beats, and an empty sketch gives 12.
    // Raising both parts of the signature to at least 1 keeps the divisions away from zero.
    double last = 0.0;
    processor::WindowFacingProcessor::NoteList played;
    ctx.processor().collectPlaybackNotes (played);
    for (const auto& n : played)
        last = juce::jmax (last, n.startBeat + n.lengthBeats);
    const auto [numerator, denominator] = ctx.processor().timeSignature();
    const double beatsPerBar = juce::jmax (1, numerator) * 4.0 / juce::jmax (1, denominator);
    end = juce::jmax (std::ceil (last / beatsPerBar) * beatsPerBar, 4.0 * beatsPerBar);
}

void AudioExportCommands::exportAudioFile()
{
    auto& p = ctx.processor();
    // Tested before the dialog opens so that the user hears about it at once;
    // startAudioExportRender tests again without a message.
    if (renderRunning)
    {
        ctx.views.roll.showWarning ("A render is already running", "Wait for it to finish or cancel it");
        return;
    }
    if (! p.hostedSynthLoaded() && p.instrumentMode() == 0)
    {
        messageBox (juce::MessageBoxIconType::InfoIcon, "Export Audio",
                                                "No synth loaded. Load a synth, built-in synth, or sampler first to render audio.");
        return;
    }
    auto panel = std::make_unique<ExportSettingsComp> (*this, ctx);
    auto modal = std::make_unique<HouseModal> ("Export Audio", std::move (panel), "Render", "Cancel",
                                             ctx.services.themes, ctx.services.preferences.uiScaleFactor());
    // The settings modal is closed before the render starts, so the progress modal does not open
    // over it. After closeModal only the locals self and render are used, not the closure's
    // captures, which belong to the modal being closed.
    modal->onClose = [weak = juce::WeakReference<AudioExportCommands> (this)] (bool render) {
        if (auto* self = weak.get())
        {
            self->closeModal (self->exportSettingsModal);
            if (render)
                self->startAudioExportRender (false);
        }
    };
    showModal (exportSettingsModal, std::move (modal));
}

void AudioExportCommands::startAudioExportRender (bool forScan)
{
    // The checks from here to the file's creation come before any live state is changed, so each
    // can simply return. Those exportAudioFile has made are repeated because the state may have
    // changed while the dialog was open, and a scan render need not come through that dialog.
    if (renderRunning)
        return;
    auto& p = ctx.processor();
    // A render that replaces the active layer needs no free place, so the limit applies only to
    // one that adds a layer.
    if (forScan && ! settings.scanReplaceActive && p.scanLayerCount() >= spectral::ScanLayerControls::maxLayers)
    {
        ctx.views.roll.showWarning ("Scan layers are full", "Delete one of the 8 layers, then render");
        return;
    }
    // The instrument is chosen once further down and kept for the whole render, so a load still
    // under way has to settle first.
    if (p.hostedSynthLoadPending())
    {
        messageBox (juce::MessageBoxIconType::InfoIcon, "Export Audio",
                                                "Please wait for the synth to finish loading, then render again.");
        return;
    }
    if (! p.hostedSynthLoaded() && p.instrumentMode() == 0)
    {
        messageBox (juce::MessageBoxIconType::InfoIcon, "Export Audio",
                                                "No synth loaded. Load a synth, built-in synth, or sampler first to render audio.");
        return;
    }

    const bool flac = ! forScan && settings.flac;
    const auto file = forScan ? files::OfflineAudioRender::makeScanRenderFile() : files::OfflineAudioRender::makeExportRenderFile (flac);
    // An empty File is the sign that no place for the render could be made.
    if (file == juce::File())
    {
        messageBox (juce::MessageBoxIconType::WarningIcon, forScan ? "Render for Scan" : "Export Audio",
                    "Glimmerkey could not make a private folder for the render. Check the permissions of your cache folder.");
        return;
    }

    p.stopPreview (-1);
    auto& live = p.processorSettings();
    // From here the audio thread's blocks leave the instruments alone until the render has ended.
    live.exportRendering.store (true);
    // Exchange reads the old value and switches off in one step. The old value is put back at the
    // end, so an output that was off before the render stays off after it.
    savedOutputEnabled = live.outputEnabled.exchange (false);

    files::AudioRenderSettings s;
    // A scan render uses the device's rate, or 44100 when none is known, whereas an export uses
    // the rate set in the dialog.
    const double deviceRate = p.hostSampleRate() > 0.0 ? p.hostSampleRate() : 44100.0;
    s.sampleRate = forScan ? deviceRate : settings.sampleRate;
    s.blockSize = 512;
    s.tempo = exportTempo();
    exportRangeBeats (forScan ? settings.scanRange : settings.range, s.rangeStartBeat, s.rangeEndBeat);
    s.tailSeconds = forScan ? 2.0 : settings.tailSeconds;
    // FLAC is capped at 24 bits: a setting of 32 becomes 24 for FLAC and stays 32 for WAV, while
    // 16 is kept for both. Scan renders are WAV at 32 whatever the dialog says.
    s.bitDepth = forScan ? 32 : (settings.flac && settings.bitDepth > 23 ? 24 : settings.bitDepth);
    s.flac = flac;
    // A scan render is never normalised and always includes the effects; the dialog's two settings
    // count for exports only.
    s.normalize = ! forScan && settings.normalize;
    s.includeEffects = forScan || settings.includeEffects;
    s.effectChain = &p.offlineEffects();
    // The live values are read once here, so moving a control during the render does not change
    // the file halfway through.
    s.outputMode = live.midiOutputMode.load();
    s.mpeBendRange = live.mpePitchBendRange.load();
    s.monoBendRange = live.monoBendRange.load();
    s.managerBendRange = live.mpeManagerBendRange.load();
    s.pitchWheelEnabled = live.mpeWheelEnabled.load();

    const auto instrument = chooseInstrument (p);
    const auto description = files::OfflineAudioRender::describe (s);
    const auto label = files::OfflineAudioRender::label (instrumentName (p, instrument), juce::Time::getCurrentTime());
    processor::WindowFacingProcessor::NoteList played;
    p.collectPlaybackNotes (played);
    auto notes = model::expandNotesForExport (played);
    // Sixteen beats at 120 BPM last 16 / 2 = 8 seconds; a tail of 2 makes 10.
    const double seconds = (s.rangeEndBeat - s.rangeStartBeat) / (s.tempo / 60.0) + s.tailSeconds;

    // Reset before the thread starts: a cancel left over from the previous render would otherwise
    // stop this one, and its peak and event count would show in the new result.
    renderRunning = true;
    renderCancelRequested = false;
    renderProgress = 0.0f;
    renderMidiEvents = 0;
    renderPeak = 0.0f;
    waitForRenderThread();
    // The plug-in's editor takes no input while the render plays the plug-in; leaveOfflineRender
    // enables it again.
    if (auto* pluginEditor = ctx.views.synthView.getPluginEditor())
        pluginEditor->setEnabled (false);
    ctx.window.repaint();

    // Everything that must run on the message thread happens here and in leaveOfflineRender, never
    // on the render thread: hosted formats prepare on the message thread only, and the render
    // thread holds the lock that this thread's prepare, release and state calls wait for.
    ExportRenderCallbacks::Callback instrumentCallback;
    p.withRenderLock ([&] {
        p.forgetCCLaneOutput();
        // Hosted plug-ins may take the time they need from here, and pick it up when prepared.
        p.setHostedPluginsNonRealtime (true);
        instrumentCallback = prepareInstrument (p, p.renderPlayHead(), instrument, s.sampleRate, s.blockSize, s);
    });
    // Holds the settings as they are now, without the pointers the thread later puts into its own
    // copy. Rate and block are asked for when the closure runs, so a device changed during the
    // render is followed.
    restoreInstrument = [&p, instrument, s] {
        const double rate = p.hostSampleRate() > 0.0 ? p.hostSampleRate() : 44100.0;
        const int block = p.hostBlockSize() > 0 ? p.hostBlockSize() : 512;
        p.withRenderLock ([&] {
            p.forgetCCLaneOutput();
            p.setHostedPluginsNonRealtime (false);
            prepareInstrument (p, p.renderPlayHead(), instrument, rate, block, s);
        });
    };

    auto progress = std::make_unique<HouseModal> (forScan ? "Rendering for Scan" : "Exporting Audio",
                                                  std::make_unique<ExportProgressComp> (renderProgress, forScan), juce::String(), "Cancel",
                                                  ctx.services.themes, ctx.services.preferences.uiScaleFactor());
    // A stray click beside the panel must not cancel the render.
    progress->closeOnOutsideClick = false;
    // Cancelling only raises the flag. The thread still ends by itself and posts its result, and
    // finishAudioExport does the clean-up.
    progress->onClose = [weak = juce::WeakReference<AudioExportCommands> (this)] (bool) {
        if (auto* self = weak.get())
            self->renderCancelRequested = true;
    };
    showModal (renderProgressModal, std::move (progress));

    // The thread only touches this object while it runs, and the destructor waits for it; the
    // result comes back through a weak reference, as the window may close meanwhile.
    const auto body = [this, &p, s, instrumentCallback, notes = std::move (notes), file, seconds, description, label, forScan,
                       saved = savedOutputEnabled]() mutable {
        // Stays false unless render returns true, so an empty callback and an exception are both
        // reported as failure.
        bool ok = false;
        juce::String problem;
        p.withRenderLock ([&] {
            // These pointers lead to members, which the destructor's join keeps alive, and to the
            // local text above, which outlives the render call. The posted message takes its own
            // copy of that text.
            s.progress = &renderProgress;
            s.problem = &problem;
            s.midiEventCount = &renderMidiEvents;
            s.peak = &renderPeak;
            // The play head is moved before the lanes are written, and also while nothing plays,
            // so it follows every call; lane events are added only while playing.
            s.ccLanes = [&p, tempo = s.tempo] (double start, double length, int frames, bool playing, juce::MidiBuffer& midi) {
                p.moveRenderPlayHead (tempo, start, playing);
                if (playing)
                    p.emitRenderCCLanes (start, length, frames, midi);
            };
            p.stopRenderPlayHead();
            // An exception leaving a thread's function would end the whole program, so everything
            // is caught and turned into a failed render.
            try
            {
                if (instrumentCallback)
                    ok = files::OfflineAudioRender::render (file, instrumentCallback, notes, s, &renderCancelRequested);
            }
            catch (...)
            {
                ok = false;
            }
            p.moveRenderPlayHead (s.tempo, s.rangeStartBeat, false);
            // A partly written file is removed here, before the result is posted.
            if (! ok)
                file.deleteFile();
        });
        // Posted from the render's thread, which memory running out there must not end.
        platform::postFromAnyThread ([weak = juce::WeakReference<AudioExportCommands> (this), ok, file, seconds, description, saved,
                                      forScan, start = s.rangeStartBeat, tempo = s.tempo, label, problem] {
            // With the exporter gone nobody is left to offer or keep the file, so it is deleted.
            if (auto* self = weak.get())
                outOfMemory::refusing (self->ctx.window, [&] {
                    self->finishAudioExport (ok, file, seconds, description, saved, forScan, start, tempo, label, problem);
                });
            else
                file.deleteFile();
        });
    };
    try
    {
        renderThread = std::thread (body);
    }
    catch (const std::system_error&)
    {
        // No thread, no render: everything the start changed goes back.
        leaveOfflineRender (savedOutputEnabled);
        closeModal (renderProgressModal);
        file.deleteFile();
        messageBox (juce::MessageBoxIconType::WarningIcon, forScan ? "Render for Scan" : "Export Audio",
                                                "Could not start the render. Close other programs and try again.");
    }
}

void AudioExportCommands::leaveOfflineRender (bool savedOutput)
{
    auto& p = ctx.processor();
    // Emptying the member before the call makes the restoring run once, even if this method is
    // called again. It has to come before exportRendering is cleared below: from then on the audio
    // thread uses the instruments again, and they must be back at the device's rate and block by
    // then.
    if (restoreInstrument)
        std::exchange (restoreInstrument, {}) ();
    if (auto* pluginEditor = ctx.views.synthView.getPluginEditor())
        pluginEditor->setEnabled (true);
    p.processorSettings().outputEnabled.store (savedOutput);
    p.processorSettings().exportRendering.store (false);
    renderRunning = false;
}

void AudioExportCommands::finishAudioExport (bool ok, const juce::File& file, double seconds, const juce::String& description,
                                             bool savedOutput, bool forScan, double rangeStartBeat, double tempo, const juce::String& label,
                                             const juce::String& problem)
{
    auto& roll = ctx.views.roll;
    // The join comes first: the result is posted as the thread's last step, so the wait is short,
    // and after it the peak and event count can be read without racing the thread.
    waitForRenderThread();
    leaveOfflineRender (savedOutput);
    ctx.window.repaint();

    // A warning only: a silent file that was rendered without failure still goes on to the result
    // panel or the scan layer.
    if (ok && renderPeak < 1.0e-5f)
        messageBox (juce::MessageBoxIconType::WarningIcon, "Export is silent", silenceText (renderMidiEvents));

    // Read before closeModal, because the progress panel's onClose raises this very flag; a close
    // that ran it would make a finished render look cancelled.
    const bool cancelled = renderCancelRequested.load();
    closeModal (renderProgressModal);
    if (cancelled)
    {
        // Cancelling wins even when the render had already succeeded, so the complete file is
        // deleted too.
        file.deleteFile();
        roll.showWarning (forScan ? "Scan render cancelled" : "Export cancelled", "Nothing was written.");
        return;
    }
    if (! ok || ! file.existsAsFile())
    {
        messageBox (juce::MessageBoxIconType::WarningIcon, forScan ? "Render for Scan" : "Export Audio",
                    problem.isNotEmpty() ? "Failed to render audio. " + problem
                                         : juce::String ("Failed to render audio. Make sure a synth is loaded and try again."));
        return;
    }
    // A render can succeed and still carry a problem text; it is shown, and the file is kept.
    if (problem.isNotEmpty())
        messageBox (juce::MessageBoxIconType::WarningIcon, forScan ? "Render for Scan" : "Export Audio", problem);
    lastRendered = file;
    if (forScan)
    {
        // The layer lines up with the beats the render started from; a layer that cannot be added
        // (the set is full) takes its file with it and says so itself.
        pianoroll::scanLayers::NewLayer layer;
        layer.path = file.getFullPathName();
        layer.name = label;
        layer.tempo = tempo;
        layer.anchorBeat = rangeStartBeat;
        layer.replaceActive = settings.scanReplaceActive;
        layer.deleteFileOnFailure = true;
        if (roll.addScanLayer (layer))
            roll.showWarning ("Render added to Scan", "Analyzing " + label + "...");
        return;
    }
    showResult (file, seconds, description);
}

void AudioExportCommands::showResult (const juce::File& file, double seconds, const juce::String& description)
{
    // The seconds are the range plus the tail worked out at the start, not measured from the file.
    // Sizes count 1048576 bytes as one MB, so 5242880 bytes read "5.0 MB".
    auto panel = std::make_unique<AudioExportResultComp> (file, juce::String (seconds, 1) + "s",
                                                          juce::String ((double) file.getSize() / 1048576.0, 1) + " MB", description,
                                                          resultStatistics (renderMidiEvents, renderPeak), ctx.services.themes);
    panel->onSaveAs = [weak = juce::WeakReference<AudioExportCommands> (this), file] {
        if (auto* self = weak.get())
            self->saveAudioAs (file);
    };
    auto modal = std::make_unique<HouseModal> ("Audio rendered", std::move (panel), juce::String(), "Close",
                                             ctx.services.themes, ctx.services.preferences.uiScaleFactor());
    modal->onClose = [weak = juce::WeakReference<AudioExportCommands> (this)] (bool) {
        if (auto* self = weak.get())
            self->closeModal (self->renderResultModal);
    };
    showModal (renderResultModal, std::move (modal));
}

void AudioExportCommands::saveAudioAs (const juce::File& rendered)
{
    // Taken from the rendered file and not from the settings, which may have changed since.
    const juce::String format = rendered.hasFileExtension ("flac") ? "flac" : "wav";
    platform::FileChooserPresenter::Request request { "Save Audio As", ctx.services.preferences.sketchesFolder(), "*." + format, true, false };
    ctx.services.fileChoosers.chooseFile (request, [weak = juce::WeakReference<AudioExportCommands> (this), rendered,
                                                    format] (const juce::File& chosen) {
        auto* self = weak.get();
        // The chooser answers later, so the exporter may be gone; an empty answer or a folder ends
        // the save without a message.
        if (self == nullptr || chosen == juce::File() || chosen.isDirectory())
            return;
        // For a WAV render, "take.mp3" and plain "take" are both saved as "take.wav".
        self->ctx.services.preferences.setLastBrowseDirectory (chosen);
        // The copy keeps the render's format whatever the name typed says.
        const auto target = chosen.getFileExtension() == "." + format ? chosen : chosen.withFileExtension (format);
        juce::String problem;
        // Writing through a temporary file is what lets the failure text say that a file already
        // there is unchanged.
        if (platform::writeFileViaTemp (rendered, target, &problem))
            self->ctx.views.roll.showWarning ("Saved " + target.getFileName(), target.getParentDirectory().getFullPathName());
        else
            self->ctx.views.roll.showWarning ("Could not save the audio", problem.isEmpty() ? juce::String ("Check the folder's permissions and free space")
                                                                                           : sentence (problem) + (target.existsAsFile() ? " The file that was there is unchanged." : ""));
    });
}
} // namespace glimmerkey::editor
