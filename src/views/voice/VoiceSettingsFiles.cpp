// The panel's file work: the audio file fed through the voice chain in place of the microphone,
// the voice preset list and the take trash.
#include "views/voice/VoiceSettingsComponent.h"

#include "views/voice/TakeTrash.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/recorder/VoiceInputControls.h"

namespace glimmerkey::views
{
// Goes by the path's form alone and never looks at the disk, so loadInputFile checks separately
// that the file exists. The absolute-path test comes first because juce::File expects a full path.
// The extension test ignores case, so "TAKE.WAV" passes.
bool VoiceSettingsComponent::isAcceptedAudioFile (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) && juce::File (path).hasFileExtension ("wav;aif;aiff;mp3;flac;ogg");
}

void VoiceSettingsComponent::chooseInputFile()
{
    // Another file is most often next to the one loaded: the chooser opens there.
    const auto loaded = ctx.recorder.loadedFilePath();
    // The chooser is a member because launchAsync returns at once and the dialog needs its
    // FileChooser alive until the callback has run.
    chooser = std::make_unique<juce::FileChooser> ("Choose an audio file", loaded.isNotEmpty() ? juce::File (loaded) : juce::File(),
                                                   "*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg");
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::Component::SafePointer<VoiceSettingsComponent> (this)] (const juce::FileChooser& fc) {
                              const auto file = fc.getResult();
                              // The panel may have closed while the dialog was open, and a
                              // cancelled dialog returns an empty File.
                              if (safe == nullptr || file == juce::File() || file.isDirectory())
                                  return;
                              safe->loadInputFile (file.getFullPathName());
                          });
}

// Refuses a bad path at once and otherwise hands over to a background decode. Either way
// onFileLoaded, when set, hears the outcome, unless the panel is gone by the time the decode ends.
void VoiceSettingsComponent::loadInputFile (const juce::String& path)
{
    const juce::File file (path);
    const auto name = file.getFileName();
    if (! isAcceptedAudioFile (path) || ! file.existsAsFile())
    {
        ctx.warn ("Could not load " + name, "Not an audio file this panel can read (WAV, AIFF, MP3, FLAC or OGG).");
        if (onFileLoaded)
            onFileLoaded (false);
        return;
    }
    ctx.warn ("Loading " + name + "...", "Long files decode in the background.");
    // The decode needs a positive rate: the recorder's own comes first, then the host's, then
    // 44100 when neither gives one.
    double rate = ctx.recorder.sampleRate();
    if (rate <= 0.0)
        rate = ctx.hostSampleRate ? ctx.hostSampleRate() : 44100.0;
    if (rate <= 0.0)
        rate = 44100.0;
    ctx.recorder.loadAudioFileAsync (file, rate, [safe = juce::Component::SafePointer<VoiceSettingsComponent> (this), name] (bool ok, const juce::String& error) {
        if (safe == nullptr)
            return;
        if (ok)
        {
            safe->detectRangeFromFile (0);
            // refreshFilePeaks returns early on an empty name and compares only the column count
            // and the view, not the file. So the name is set and the old peaks are cleared before
            // it runs; otherwise a second file at the same zoom would keep the first one's
            // waveform.
            safe->view.fileName = name;
            safe->view.filePeaks.clear();
            safe->setInputSource (true);
            safe->refreshFilePeaks();
            // The file is the voice input now: with voice input off nothing would play it.
            safe->switchVoiceInputOnForFile();
            safe->ctx.warn ("Loaded: " + name, "Play + PRINT, or arm record to place sections at the playhead.");
        }
        else
            safe->ctx.warn ("Could not load " + name, error);
        if (safe->onFileLoaded)
            safe->onFileLoaded (ok);
    });
}

// The limits are strict, so a pitch of exactly 24 or 108 is dropped. The margins make any range
// found at least 6 semitones wide, so an empty result can only mean too few usable frames.
juce::Range<float> VoiceSettingsComponent::rangeFromFrames (const std::vector<voice::TrackerFrame>& frames)
{
    std::vector<float> pitches;
    for (const auto& f : frames)
        if (f.confidence > 0.6f && f.pitch > 24.0f && f.pitch < 108.0f)
            pitches.push_back (f.pitch);
    if (pitches.size() < 30)
        return {};
    std::sort (pitches.begin(), pitches.end());
    const size_t n = pitches.size();
    // With 100 pitches these are the sorted entries 4 and 96; with the minimum of 30 they are
    // entries 1 and 28. Stray pitches at both ends are left out that way.
    return { pitches[(size_t) std::floor ((double) n * 0.04)] - 3.0f,
             pitches[std::min ((size_t) std::floor ((double) n * 0.96), n - 1)] + 3.0f };
}

void VoiceSettingsComponent::detectRangeFromFile (int attempt)
{
    ctx.recorder.analyseFileAsync (256, [safe = juce::Component::SafePointer<VoiceSettingsComponent> (this), attempt] (
                                            std::shared_ptr<std::vector<voice::TrackerFrame>> frames) {
        if (safe == nullptr)
            return;
        if (frames == nullptr || frames->empty())
        {
            // A null or empty result is tried again after 900 ms. Attempts run from 0 to 8, so
            // after nine tries and about 7 seconds of waiting it gives up without a message and
            // the range stays as it was.
            if (attempt < 8)
                juce::Timer::callAfterDelay (900, [safe, attempt] {
                    if (safe != nullptr)
                        safe->detectRangeFromFile (attempt + 1);
                });
            return;
        }
        const auto range = rangeFromFrames (*frames);
        if (range.isEmpty())
            return;
        auto& s = safe->ctx.engine.liveSettings();
        s.pitchRangeLow.exchange (range.getStart());
        s.pitchRangeHigh.exchange (range.getEnd());
        // The settings already hold the new range, so the knobs are moved without notifying their
        // listeners.
        safe->tune.low.setValue (range.getStart(), juce::dontSendNotification);
        safe->tune.high.setValue (range.getEnd(), juce::dontSendNotification);
        const auto name = [] (float v) { return VoiceTuneTab::noteName (std::floor (v)); };
        safe->ctx.warn ("Range set from file",
                        name (range.getStart()) + " to " + name (range.getEnd()) + ", with margin. The RANGE knobs on TUNE adjust it.");
    });
}

// Fetches peaks only when the width or the visible part of the file has changed, which makes it
// cheap to call after every zoom or pan step. Anything else that changes the waveform must clear
// view.filePeaks first.
void VoiceSettingsComponent::refreshFilePeaks()
{
    if (view.fileName.isEmpty() || ctx.recorder.fileLengthSeconds() <= 0.0)
        return;
    // The floor of 32 keeps the request usable while the drop zone has little or no width.
    const int columns = std::max (layout.dropZone.getWidth(), 32);
    if ((int) view.filePeaks.size() != columns || view.peaksStart != view.fileViewStart || view.peaksEnd != view.fileViewEnd)
    {
        ctx.recorder.filePeaks (view.fileViewStart, view.fileViewEnd, columns, view.filePeaks);
        view.peaksStart = view.fileViewStart;
        view.peaksEnd = view.fileViewEnd;
    }
}

juce::String VoiceSettingsComponent::formatMinutesSeconds (double seconds)
{
    // Negative times show as "0:00.0". For 65.3 the minutes are 1 and the remainder "5.3" is
    // padded to four characters, "05.3".
    seconds = std::max (0.0, seconds);
    const int minutes = (int) (seconds / 60.0);
    return juce::String (minutes) + ":" + juce::String (seconds - minutes * 60.0, 1).paddedLeft ('0', 4);
}

double VoiceSettingsComponent::fileXToFraction (double viewStart, double viewEnd, juce::Rectangle<int> zone, int x)
{
    const double w = zone.getWidth() < 2 ? 1.0 : (double) zone.getWidth();
    // With a view of 0.2 to 0.6 and a zone 200 wide starting at x 100, x 150 is a quarter across
    // and gives 0.3. An x outside the zone gives the nearer edge of the view.
    return juce::jlimit (0.0, 1.0, viewStart + (viewEnd - viewStart) * juce::jlimit (0.0, 1.0, (x - zone.getX()) / w));
}

juce::Range<double> VoiceSettingsComponent::zoomFileView (double viewStart, double viewEnd, juce::Rectangle<int> zone, int x, bool in)
{
    const double w = zone.getWidth() < 2 ? 1.0 : (double) zone.getWidth();
    const double f = fileXToFraction (viewStart, viewEnd, zone, x);
    const double span = juce::jlimit (0.002, 1.0, (viewEnd - viewStart) * (in ? 1.0 / 1.35 : 1.35));
    const double t = juce::jlimit (0.0, 1.0, (x - zone.getX()) / w);
    // Places the new view so that the fraction under the pointer stays under it. Zooming in on
    // 0..1 from the middle gives a span of about 0.741 and a view of about 0.13 to 0.87. At either
    // end of the file the view is shifted, not shortened, so the span holds and the pointer's
    // fraction may move.
    double start = f - t * span;
    if (start < 0.0)
        start = 0.0;
    if (start + span > 1.0)
        start = std::max (0.0, 1.0 - span);
    return { start, start + span };
}

void VoiceSettingsComponent::switchVoiceInputOnForFile()
{
    // At most one of the two callbacks runs: the enable call is reached only when the switch is
    // already on or has no callback.
    if (! ctx.state.voiceInputSwitch && ctx.switchVoiceInput)
        ctx.switchVoiceInput (true, false);
    else if (! ctx.state.voiceInputEnabled && ctx.setVoiceInputEnabled)
        ctx.setVoiceInputEnabled (true);
}

void VoiceSettingsComponent::toggleFilePlay()
{
    // Read once before playFile changes it, since the later steps all depend on the state before
    // the click.
    const bool wasPlaying = ctx.recorder.isFilePlaying();
    if (! wasPlaying)
        switchVoiceInputOnForFile();
    ctx.recorder.playFile (! wasPlaying);
    if (wasPlaying && ctx.releaseVoiceNote)
        ctx.releaseVoiceNote();
    playButton.setGlyph (wasPlaying ? GlyphButton::Glyph::play : GlyphButton::Glyph::pause);
}

void VoiceSettingsComponent::toggleFileMonitor()
{
    // The plug-in's audio output stays cleared: the file's own audio only feeds the meters.
    auto& muted = ctx.recorder.inputChain().silentPlayback;
    muted.exchange (! muted.load());
    updateMonitorButton();
}

juce::Array<juce::File> VoiceSettingsComponent::listVoicePresets (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.gvp");
    // Holds the list to files whose extension is exactly gvp, in any case, whatever the wildcard
    // search let through.
    files.removeIf ([] (const juce::File& f) { return ! f.hasFileExtension ("gvp"); });
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileName().compareIgnoreCase (b.getFileName()) < 0;
    });
    return files;
}

void VoiceSettingsComponent::trashTake()
{
    const auto path = takeRow.currentTakePath();
    if (path.isEmpty())
        return;
    const juce::File file (path);
    // Success is judged by whether the file that moveFileToTrash returns exists. The row is polled
    // and repainted after a failure too.
    if (moveFileToTrash (file).existsAsFile())
        ctx.warn ("Moved to Recycle Bin: " + file.getFileName(), "Recoverable from the Bin if you need it back.");
    else
        ctx.warn ("Could not delete " + file.getFileName(), "The file may be open in another program.");
    takeRow.poll();
    takeRow.repaint();
}
} // namespace glimmerkey::views
