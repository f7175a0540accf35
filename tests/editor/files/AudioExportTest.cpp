/*
 * Runs audio exports through an editor bench and checks the written files, the cards on screen and
 * the processor's state. The rendering tests share one path: fill `audio.settings`, call
 * `startAudioExportRender` (true renders for Scan, false to a file), wait for the render thread,
 * run the posted messages, then look at the results. That order matters, because the test itself
 * occupies the message thread, so whatever the render posts there stays queued until the test runs
 * it. Frame counts are worked out from beats, tempo and sample rate and compared with the length
 * the finished file reports.
 */
#include "editor/bench/EditorBench.h"

#include "editor/files/AudioExportResultComp.h"
#include "editor/files/ExportProgressComp.h"
#include "editor/files/ExportSettingsComp.h"
#include "files/render/OfflineAudioRender.h"
#include "hosting/SynthHost.h"
#include "processor/BlockTimeline.h"
#include "spectral/ScanLayerSet.h"
#include "spectral/ScanRenderFiles.h"
#include "views/synth/HostedPluginEditor.h"
#include "support/FileSizeLimit.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace glimmerkey;
using editor::ExportSettingsComp;

namespace
{
// Asks the external `soxi` tool for the length, so the count does not depend on the JUCE code that
// wrote the file. It gives -1 when the tool cannot be started, which no expected length can equal.
juce::int64 framesBySox (const juce::File& file)
{
    juce::ChildProcess soxi;
    if (! soxi.start (juce::StringArray { "soxi", "-s", file.getFullPathName() }, juce::ChildProcess::wantStdOut))
        return -1;
    // Reading all output blocks until the tool has finished. Text that is not a number parses as
    // 0, so an unreadable file fails the comparison as well.
    return soxi.readAllProcessOutput().trim().getLargeIntValue();
}

/** One two-beat note on the built-in synth, exported at 44.1 kHz over all content (4 bars). */
editor::AudioExportCommands& oneNoteOnTheSynth (test::EditorBench& bench, double tailSeconds)
{
    // The instrument mode and the note must be in place before the render starts. The note ends at
    // beat 2, yet the export covers whole bars: 4 bars of 4/4 are 16 beats, or 8 s at 120 bpm.
    bench.processor().setInstrumentMode (1);
    model::NoteData note;
    note.lengthBeats = 2.0;
    bench.processor().getMainSequence().addNote (note);
    auto& audio = bench.parts().files.audio;
    audio.settings.sampleRate = 44100.0;
    audio.settings.range = 0;
    // File renders and Scan renders have separate ranges. Both are set to all content, so the
    // helper serves either kind of render.
    audio.settings.scanRange = 0;
    audio.settings.tailSeconds = tailSeconds;
    // The result refers into the bench, so it must not be used once the bench is gone. Bit depth
    // is left alone; a test that depends on it sets it afterwards.
    return audio;
}
} // namespace

TEST (AudioExport, RenderingThroughTheBuiltInSynthGivesAFileAndTheResultCard)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    auto& audio = oneNoteOnTheSynth (bench, 0.5);
    audio.settings.bitDepth = 16;

    audio.startAudioExportRender (false);
    ASSERT_TRUE (audio.isRendering());
    ASSERT_NE (audio.progressModal(), nullptr);
    EXPECT_FALSE (audio.progressModal()->closeOnOutsideClick);
    EXPECT_FALSE (p.processorSettings().outputEnabled.load()); // the host hears nothing meanwhile
    audio.startAudioExportRender (false);                      // a second start changes nothing

    // Joining the thread alone is not enough: the state and the result card are checked only after
    // the posted messages have run too.
    audio.waitForRenderThread();
    bench.runPostedMessages();
    EXPECT_FALSE (audio.isRendering());
    EXPECT_TRUE (p.processorSettings().outputEnabled.load());
    EXPECT_EQ (audio.progressModal(), nullptr);
    ASSERT_NE (audio.resultModal(), nullptr);
    EXPECT_NE (dynamic_cast<editor::AudioExportResultComp*> (audio.resultModal()->getContent()), nullptr);
    const auto file = audio.lastRenderedFile();
    ASSERT_TRUE (file.existsAsFile());
    // 4 bars of 4/4 at 120 bpm plus half a second.
    EXPECT_EQ (framesBySox (file), (juce::int64) (8.5 * 44100.0));
}

// A float WAV of NaNs, infinities and numbers near the float range loaded into the built-in
// sampler: they came out of its render into the exported file unchanged.
TEST (AudioExport, ASampleOfNansAndInfinitiesExportsFiniteAudio)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    test::TempFolder folder;
    const auto sample = folder / "nan-inf.wav";
    {
        // The inner scope matters: destroying the writer completes the WAV header and closes the
        // file before the sampler loads it below.
        juce::AudioBuffer<float> samples (1, 800);
        const float inf = std::numeric_limits<float>::infinity();
        // Six values repeat over 800 samples, which is 133 full rounds and two more values. Only
        // 0.25 is an ordinary level; the two of 3.0e38 are finite but close to the largest float,
        // so they overflow as soon as they are added or amplified.
        const float pattern[] = { std::numeric_limits<float>::quiet_NaN(), inf, -3.0e38f, 3.0e38f, -inf, 0.25f };
        for (int i = 0; i < samples.getNumSamples(); ++i)
            samples.setSample (0, i, pattern[i % 6]);
        juce::WavAudioFormat wav;
        // The writer takes over the released stream and deletes it. A depth of 32 makes JUCE write
        // floating point, the only WAV depth here that can hold NaN and infinity.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (sample.createOutputStream().release(), 8000.0, 1, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()));
    }
    juce::String error;
    ASSERT_TRUE (p.builtInSampler().loadSample (sample, &error)) << error;
    p.setInstrumentMode (2);
    model::NoteData note;
    note.lengthBeats = 2.0;
    p.getMainSequence().addNote (note);
    auto& audio = bench.parts().files.audio;
    audio.settings.sampleRate = 44100.0;
    audio.settings.range = 0;
    audio.settings.tailSeconds = 0.0;
    // The export must be float too: an integer file cannot store a NaN or an infinity, so it would
    // hide one that came out of the render. The check of `usesFloatingPointData` below confirms
    // the format.
    audio.settings.bitDepth = 32;

    audio.startAudioExportRender (false);
    audio.waitForRenderThread();
    bench.runPostedMessages();
    const auto file = audio.lastRenderedFile();
    ASSERT_TRUE (file.existsAsFile());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    ASSERT_TRUE (reader->usesFloatingPointData);
    juce::AudioBuffer<float> rendered ((int) reader->numChannels, (int) reader->lengthInSamples);
    ASSERT_TRUE (reader->read (&rendered, 0, rendered.getNumSamples(), 0, true, true));
    // Finite samples alone would also be found in a silent file, so the peak has to be above zero.
    // The upper bound of 64 catches values that are finite but still enormous, such as a 3.0e38
    // passed straight through.
    float peak = 0.0f;
    for (int c = 0; c < rendered.getNumChannels(); ++c)
        for (int i = 0; i < rendered.getNumSamples(); ++i)
        {
            const float x = rendered.getSample (c, i);
            ASSERT_TRUE (std::isfinite (x)) << "channel " << c << ", frame " << i;
            peak = std::max (peak, std::abs (x));
        }
    EXPECT_GT (peak, 0.0f) << "the note sounds";
    EXPECT_LE (peak, 64.0f);
}

// The length of the file proves which tempo was used: 16 beats at 150 bpm last 6.4 s, or 282240
// frames, while 120 bpm would give 8 s, or 352800 frames.
TEST (AudioExport, InAHostTheRenderRunsAtTheTempoTheHostPlaysAt)
{
    test::EditorBench bench; // a plug-in host: its tempo leads, whatever the processor's own says
    // The processor hands out its transport reader as const; the cast lets the test store a tempo
    // and a reported position as if a host had supplied them.
    auto& host = const_cast<processor::HostTransportReader&> (bench.processor().hostTransport());
    host.hostTempo.store (150.0);
    host.hostPositionReported.store (true);
    auto& audio = oneNoteOnTheSynth (bench, 0.0);
    EXPECT_DOUBLE_EQ (audio.exportTempo(), 150.0);
    audio.startAudioExportRender (false);
    audio.waitForRenderThread();
    bench.runPostedMessages();
    // 4 bars of 4/4 at 150 bpm.
    EXPECT_EQ (framesBySox (audio.lastRenderedFile()), (juce::int64) (16.0 * 60.0 / 150.0 * 44100.0));
}

// Covers two ways to end a render early, the Cancel button and closing the window. In both cases
// the export folder must be empty afterwards, so a partly written file counts as a failure.
TEST (AudioExport, CancellingOrClosingTheWindowLeavesNoFile)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    p.setInstrumentMode (1);
    p.getMainSequence().addNote ({});
    auto& audio = bench.parts().files.audio;
    audio.settings.range = 0;

    audio.startAudioExportRender (false);
    audio.progressModal()->close (false); // "Cancel"
    audio.waitForRenderThread();
    bench.runPostedMessages();
    EXPECT_FALSE (audio.isRendering());
    EXPECT_EQ (audio.resultModal(), nullptr);
    EXPECT_EQ (audio.lastRenderedFile(), juce::File());
    const auto folder = files::OfflineAudioRender::audioExportFolder();
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);

    // A window closed while it renders waits for the render, which leaves nothing behind.
    bench.parts().files.audio.startAudioExportRender (false);
    // From here on the test looks only at the processor and the folder, which outlast the window,
    // and no longer at the `audio` reference taken from the window's parts.
    bench.closeWindow();
    bench.runPostedMessages();
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_TRUE (p.processorSettings().outputEnabled.load());
}

// A render onto a disk without room said "Make sure a synth is loaded".
TEST (AudioExport, ARenderTheDiskHasNoRoomForSaysWhyAndLeavesNoFile)
{
    test::EditorBench bench;
    auto& audio = oneNoteOnTheSynth (bench, 0.5);
    juce::StringArray told;
    audio.messageBox = [&told] (juce::MessageBoxIconType, const juce::String& title, const juce::String& text) { told.add (title + ": " + text); };
    {
        // 8.5 s at 44.1 kHz is 374850 frames, about 750 kB even as uncompressed 16-bit mono, far
        // beyond this limit of 64 KiB. The wait for the thread stays inside the scope, so the
        // limit holds until the last write.
        const test::FileSizeLimit fullDisk (64 * 1024);
        audio.startAudioExportRender (false);
        audio.waitForRenderThread();
    }
    bench.runPostedMessages();
    // One failure must give exactly one message. This is an assertion because the next line reads
    // `told[0]`.
    ASSERT_EQ (told.size(), 1);
    EXPECT_TRUE (told[0].startsWith ("Export Audio: Failed to render audio. The file could not be written: ")) << told[0];
    EXPECT_EQ (audio.resultModal(), nullptr);
    EXPECT_EQ (files::OfflineAudioRender::audioExportFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST (AudioExport, SettingsCardEditsTheChoicesInPlace)
{
    test::EditorBench bench;
    bench.processor().setInstrumentMode (1);
    auto& audio = bench.parts().files.audio;
    audio.settings.range = 2; // nothing is selected: falls back to all content
    audio.exportAudioFile();
    ASSERT_NE (audio.settingsModal(), nullptr);
    auto* panel = dynamic_cast<ExportSettingsComp*> (audio.settingsModal()->getContent());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (audio.settings.range, 0);
    EXPECT_FALSE (panel->chip ("Selection")->enabled);

    test::ComponentBench input (*panel);
    // The chip is looked up anew for each click, so the click lands on its current bounds even if
    // an earlier choice changed the layout.
    const auto click = [&] (const char* label) { input.click (panel->chip (label)->bounds.getCentre().toInt()); };
    click ("32 float");
    EXPECT_EQ (audio.settings.bitDepth, 32);
    // FLAC stores integer samples only, so choosing it has to move the depth from 32 float to 24
    // and disable the float chip.
    click ("FLAC");
    EXPECT_TRUE (audio.settings.flac);
    EXPECT_EQ (audio.settings.bitDepth, 24);
    EXPECT_FALSE (panel->chip ("32 float")->enabled);
    EXPECT_TRUE (panel->summary().endsWith (" (est.)"));
    // 16 beats at 120 bpm and a 2 s tail, 24-bit 48 kHz FLAC: whole beats and whole megabytes.
    EXPECT_EQ (panel->summary(), juce::String::fromUTF8 ("16 beats  \xc2\xb7  0:10  \xc2\xb7  ~2 MB (est.)"));

    // The tail: a drag past either end clamps; the wheel stops at 10 s.
    const auto track = panel->tailTrack();
    input.drag (track.getCentre().toInt(), { (int) track.getRight() + 80, (int) track.getCentreY() });
    EXPECT_EQ (audio.settings.tailSeconds, 10.0);
    // The wheel event is built by hand and passed straight to the panel. It turns upwards while
    // the tail is already at 10 s, so the value must stay put.
    panel->mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), track.getCentre(), {}, 1.0f, 0, 0, 0, 0, panel,
                                             panel, juce::Time(), track.getCentre(), juce::Time(), 1, false),
                           juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    EXPECT_EQ (audio.settings.tailSeconds, 10.0);
    input.drag (track.getCentre().toInt(), { (int) track.getX() - 80, (int) track.getCentreY() });
    EXPECT_EQ (audio.settings.tailSeconds, 0.0);

    input.click (panel->toggleRow (1).getCentre().toInt());
    EXPECT_FALSE (audio.settings.includeEffects);
    EXPECT_TRUE (panel->summary().endsWith ("dry"));

    // Away from the pointer an option that is not chosen reads in the dim slate of the labels
    // beside it, and one that cannot be chosen darker still.
    panel->mouseExit (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0, 0, 0, 0, panel, panel,
                                        juce::Time(), {}, juce::Time(), 1, false));
    const auto image = input.render();
    // Takes the brightest pixel as the label's colour, since the smoothed edges of the letters are
    // dimmer than their core. The inset of 4 px keeps the chip's border out of the measurement.
    const auto brightest = [&] (juce::Rectangle<float> r) {
        float b = 0.0f;
        for (int y = (int) r.getY() + 4; y < (int) r.getBottom() - 4; ++y)
            for (int x = (int) r.getX() + 4; x < (int) r.getRight() - 4; ++x)
                b = std::max (b, test::ComponentBench::pixel (image, { x, y }).getBrightness());
        return b;
    };
    test::writeReviewPicture (image, "export-settings-card.png");
    // With FLAC at 24 bits, "16-bit" is available but not chosen, and "32 float" is disabled. The
    // slate's brightness is its largest component, 0xB8 of 255, or about 0.72.
    EXPECT_NEAR (brightest (panel->chip ("16-bit")->bounds), juce::Colour (0xFF94A3B8).getBrightness(), 0.04f);
    EXPECT_LT (brightest (panel->chip ("32 float")->bounds), brightest (panel->chip ("16-bit")->bounds) - 0.15f);

    // Escape on the card closes it without rendering.
    test::ComponentBench card (*audio.settingsModal());
    card.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    bench.runPostedMessages();
    EXPECT_EQ (audio.settingsModal(), nullptr);
    EXPECT_FALSE (audio.isRendering());

    // 0.426 is 42.6%, which must be rounded to 43; cutting off the decimals would show 42.
    std::atomic<float> progress { 0.426f };
    EXPECT_EQ (editor::ExportProgressComp (progress, true).progressText(), "Rendering for Scan - 43%");
}

TEST (AudioExport, TheRenderPlaysTheCCLanesWithTheProcessorAndThePlugInEditorHeldOff)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    auto& audio = oneNoteOnTheSynth (bench, 0.0);
    bench.views().synthView.setEditor (std::make_unique<juce::Component>(), "Fake");
    auto* pluginEditor = bench.views().synthView.getPluginEditor();
    ASSERT_NE (pluginEditor, nullptr);

    // Checks on each render that the hold on the processor and the plug-in editor begins with the
    // start and is released at the end, then returns the number of MIDI events played. Running it
    // twice lets the test compare the counts with and without a CC lane.
    const auto render = [&] {
        audio.startAudioExportRender (false);
        EXPECT_TRUE (p.processorSettings().exportRendering.load()); // the audio thread stays out
        EXPECT_FALSE (pluginEditor->isEnabled());
        audio.waitForRenderThread();
        bench.runPostedMessages();
        EXPECT_FALSE (p.processorSettings().exportRendering.load());
        EXPECT_TRUE (pluginEditor->isEnabled());
        return audio.renderedMidiEvents();
    };
    const int notesOnly = render();
    // A single note needs at least a note-on and a note-off.
    EXPECT_GE (notesOnly, 2);

    // A modulation ramp over the first bar: its values go out during the render as they would live.
    auto& sequence = p.getMainSequence();
    const int lane = sequence.addCCLane (1, "Mod");
    sequence.addCCLanePoint (lane, 0.0, 0.0);
    sequence.addCCLanePoint (lane, 4.0, 1.0);
    sequence.publishDirtyCCLanes();
    // The ramp climbs from 0 to full over four beats. More than 60 extra events show that it is
    // played as a gradual sweep, not just as its two end points.
    EXPECT_GT (render(), notesOnly + 60);
}

TEST (AudioExport, ARenderWaitsForALoadingSynthAndForRoomAmongTheScanLayers)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    p.setInstrumentMode (1);
    auto& audio = bench.parts().files.audio;
    audio.settings.tailSeconds = 0.0;

    juce::StringArray told;
    audio.messageBox = [&told] (juce::MessageBoxIconType, const juce::String& title, const juce::String& text) { told.add (title + ": " + text); };
    // The flag is set by hand to stand for a load in progress. The refused start must leave the
    // processor untouched, hence the check that `exportRendering` is still off.
    p.synthHost().loadPending = true;
    audio.startAudioExportRender (false);
    EXPECT_FALSE (audio.isRendering());
    EXPECT_EQ (told, juce::StringArray ("Export Audio: Please wait for the synth to finish loading, then render again."));
    EXPECT_FALSE (p.processorSettings().exportRendering.load());
    p.synthHost().loadPending = false;

    // Fills every place with layers whose files need not exist, since only their number matters
    // for the refusal.
    for (int i = 0; i < spectral::ScanLayerSet::maxLayers; ++i)
        p.scanLayers().addLayer ("/nowhere/take" + juce::String (i) + ".wav", {}, 0, false, false);
    audio.settings.scanReplaceActive = false;
    audio.startAudioExportRender (true);
    EXPECT_FALSE (audio.isRendering());
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "Scan layers are full");
    EXPECT_EQ (bench.views().roll.currentWarningDetail(), "Delete one of the 8 layers, then render");

    // Replacing the active layer needs no free place.
    audio.settings.scanReplaceActive = true;
    audio.startAudioExportRender (true);
    EXPECT_TRUE (audio.isRendering());
    // Having started is all that had to be shown, so the render is cancelled before it can replace
    // a layer.
    audio.progressModal()->close (false);
    audio.waitForRenderThread();
    bench.runPostedMessages();
    EXPECT_FALSE (audio.isRendering());
}

TEST (AudioExport, AScanRenderBecomesTheActiveLayerNamedAfterTheInstrument)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    auto& audio = oneNoteOnTheSynth (bench, 0.0);

    audio.startAudioExportRender (true);
    audio.waitForRenderThread();
    bench.runPostedMessages();

    const auto file = audio.lastRenderedFile();
    EXPECT_TRUE (file.isAChildOf (spectral::scanRenderFolder()));
    // Asserted before `front()` is used, which must not be called on an empty list.
    ASSERT_EQ (p.scanLayers().layers().size(), 1u);
    const auto& layer = *p.scanLayers().layers().front();
    EXPECT_EQ (layer.path, file.getFullPathName());
    EXPECT_TRUE (layer.name.startsWith ("Synth ")) << layer.name;
    EXPECT_EQ (p.scanLayers().activeLayerId(), layer.id);
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "Render added to Scan");
    EXPECT_EQ (audio.resultModal(), nullptr); // a scan shows no result card
    // Clearing comes last because `layer` refers to an entry of this set and must not be used
    // afterwards.
    p.scanLayers().clear();
}
