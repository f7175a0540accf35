#include "editor/bench/EditorBench.h"

#include "editor/files/ExportProgressComp.h"
#include "editor/files/ExportSettingsComp.h"
#include "files/render/OfflineAudioRender.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using editor::ExportSettingsComp;

namespace
{
juce::int64 framesBySox (const juce::File& file)
{
    juce::ChildProcess soxi;
    if (! soxi.start (juce::StringArray { "soxi", "-s", file.getFullPathName() }, juce::ChildProcess::wantStdOut))
        return -1;
    return soxi.readAllProcessOutput().trim().getLargeIntValue();
}
} // namespace

TEST (AudioExport, RenderingThroughTheBuiltInSynthGivesAFileAndTheResultCard)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    p.setInstrumentMode (1);
    model::NoteData note;
    note.lengthBeats = 2.0;
    p.getMainSequence().addNote (note);
    auto& audio = bench.parts().files.audio;
    audio.settings.sampleRate = 44100.0;
    audio.settings.bitDepth = 16;
    audio.settings.range = 0;
    audio.settings.tailSeconds = 0.5;

    audio.startAudioExportRender (false);
    ASSERT_TRUE (audio.isRendering());
    ASSERT_NE (audio.progressModal(), nullptr);
    EXPECT_FALSE (audio.progressModal()->closeOnOutsideClick);
    EXPECT_FALSE (p.processorSettings().outputEnabled.load()); // the host hears nothing meanwhile
    audio.startAudioExportRender (false);                      // a second start changes nothing

    audio.waitForRenderThread();
    bench.runPostedMessages();
    EXPECT_FALSE (audio.isRendering());
    EXPECT_TRUE (p.processorSettings().outputEnabled.load());
    EXPECT_EQ (audio.progressModal(), nullptr);
    ASSERT_NE (audio.resultModal(), nullptr);
    const auto file = audio.lastRenderedFile();
    ASSERT_TRUE (file.existsAsFile());
    // 4 bars of 4/4 at 120 bpm plus half a second.
    EXPECT_EQ (framesBySox (file), (juce::int64) (8.5 * 44100.0));
}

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
    bench.closeWindow();
    bench.runPostedMessages();
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_TRUE (p.processorSettings().outputEnabled.load());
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
    const auto click = [&] (const char* label) { input.click (panel->chip (label)->bounds.getCentre().toInt()); };
    click ("32 float");
    EXPECT_EQ (audio.settings.bitDepth, 32);
    click ("FLAC");
    EXPECT_TRUE (audio.settings.flac);
    EXPECT_EQ (audio.settings.bitDepth, 24);
    EXPECT_FALSE (panel->chip ("32 float")->enabled);
    EXPECT_TRUE (panel->summary().endsWith (" (est.)"));

    // The tail: a drag past either end clamps; the wheel stops at 10 s.
    const auto track = panel->tailTrack();
    input.drag (track.getCentre().toInt(), { (int) track.getRight() + 80, (int) track.getCentreY() });
    EXPECT_EQ (audio.settings.tailSeconds, 10.0);
    panel->mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), track.getCentre(), {}, 1.0f, 0, 0, 0, 0, panel,
                                             panel, juce::Time(), track.getCentre(), juce::Time(), 1, false),
                           juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    EXPECT_EQ (audio.settings.tailSeconds, 10.0);
    input.drag (track.getCentre().toInt(), { (int) track.getX() - 80, (int) track.getCentreY() });
    EXPECT_EQ (audio.settings.tailSeconds, 0.0);

    input.click (panel->toggleRow (1).getCentre().toInt());
    EXPECT_FALSE (audio.settings.includeEffects);
    EXPECT_TRUE (panel->summary().endsWith ("dry"));

    // Escape on the card closes it without rendering.
    test::ComponentBench card (*audio.settingsModal());
    card.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    bench.runPostedMessages();
    EXPECT_EQ (audio.settingsModal(), nullptr);
    EXPECT_FALSE (audio.isRendering());

    std::atomic<float> progress { 0.426f };
    EXPECT_EQ (editor::ExportProgressComp (progress, true).progressText(), "Rendering for Scan - 43%");
}
