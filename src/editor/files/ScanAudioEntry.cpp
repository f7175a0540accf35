/*
 * Builds the scan card, puts it in the window and turns its callbacks into a render or a file
 * passed to the roll. The card writes its two choices straight into audio.settings, so nothing is
 * copied back when it closes. The render, load and drop callbacks take the card down first and
 * then start their work. The file chooser answers later, when the card is already gone, and so
 * holds a weak pointer to the roll.
 */
#include "editor/files/ScanAudioEntry.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/files/AudioExportCommands.h"
#include "editor/files/ScanEntryComp.h"
#include "pianoroll/PianoRollEditor.h"
#include "platform/FileChooserPresenter.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingInstruments.h"

namespace glimmerkey::editor
{
ScanAudioEntry::ScanAudioEntry (EditorContext& context, AudioExportCommands& a) : ctx (context), audio (a) {}

ScanAudioEntry::~ScanAudioEntry()
{
    // Takes the modal out of the window's children while it still exists; the owning member is
    // freed after this body.
    if (scanEntryModal != nullptr)
        ctx.window.removeChildComponent (scanEntryModal.get());
}

ScanEntryComp* ScanAudioEntry::entryContent() const noexcept
{
    return scanEntryModal != nullptr ? dynamic_cast<ScanEntryComp*> (scanEntryModal->getContent()) : nullptr;
}

void ScanAudioEntry::openScanAudioEntry()
{
    auto& roll = ctx.views.roll;
    // Tested before anything changes, so a refused call leaves the panels and the stored choices
    // as they were.
    if (audio.isRendering())
    {
        roll.showWarning ("A render is already running", "Wait for it to finish or cancel it");
        return;
    }
    ctx.parts.panels.showRollIfHidden();

    auto& p = ctx.processor();
    const bool hasSynth = processor::instrumentsFacet (p).hostedSynthLoaded() || processor::instrumentsFacet (p).instrumentMode() != 0;
    const bool loopAvailable = audio.loopAvailable();
    // A stored Loop choice can't stand without a loop: scanRange 1 becomes 0 and the card opens on
    // Whole track.
    if (! loopAvailable)
        audio.settings.scanRange = 0;
    const bool hasLayers = processor::feedsFacet (p).scanLayerCount() > 0;

    auto content = std::make_unique<ScanEntryComp> (hasSynth, loopAvailable, hasLayers, &audio.settings.scanRange,
                                                    &audio.settings.scanReplaceActive, ctx.services.themes);
    // The card's callbacks may run after the window has gone (the card is deleted later): each
    // checks the window first. While it exists, so do this object and the roll.
    juce::Component::SafePointer<juce::Component> window (&ctx.window);
    content->onRender = [this, window] {
        if (window == nullptr)
            return;
        closeEntry();
        audio.startAudioExportRender (true);
    };
    content->onLoadFile = [this, window] {
        if (window == nullptr)
            return;
        closeEntry();
        chooseScanAudioFile();
    };
    content->onFileChosen = [this, window] (const juce::File& file) {
        if (window == nullptr)
            return;
        closeEntry();
        ctx.views.roll.openScanAudio (file);
    };

    auto modal = std::make_unique<HouseModal> ("Scan Audio", std::move (content), juce::String(), "Close",
                                             ctx.services.themes, ctx.services.preferences.uiScaleFactor());
    // The flag is ignored: however the modal is closed, it is removed and no scan starts.
    modal->onClose = [this, window] (bool) {
        if (window != nullptr)
            closeEntry();
    };
    HouseModal::showIn (ctx.window, scanEntryModal, std::move (modal));
}

void ScanAudioEntry::closeEntry()
{
    HouseModal::removeFrom (ctx.window, scanEntryModal);
}

void ScanAudioEntry::chooseScanAudioFile()
{
    platform::FileChooserPresenter::Request request;
    request.title = "SCAN AUDIO (Spectrogram)";
    request.patterns = "*.wav;*.mp3;*.ogg;*.flac;*.aiff;*.aif";
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    // Without a music folder the request keeps its default starting point.
    if (music.isDirectory())
        request.startingPoint = music;
    juce::Component::SafePointer<PianoRollEditor> roll (&ctx.views.roll);
    ctx.services.fileChoosers.chooseFile (request, [roll] (const juce::File& chosen) {
        // An empty file is the chooser's cancel. The roll is tested first because it may have gone
        // while the chooser was open.
        if (roll == nullptr || chosen == juce::File() || chosen.isDirectory())
            return;
        roll->openScanAudio (chosen);
    });
}
} // namespace glimmerkey::editor
