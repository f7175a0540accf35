// Voice presets from the window: SAVE through the save chooser into Voice Presets, a loaded preset
// rebuilds the panel and says so, a file that is no preset or cannot be written says that; the
// window keeps the singer's current voice profile from start-up.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/voice/VoiceInputSwitch.h"
#include "editor/voice/VoicePresetCommands.h"
#include "platform/AtomicFileWriter.h"
#include "support/HostXErrorHandler.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/profile/VoiceProfileService.h"
#include "voice/profile/VoiceProfileStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (VoicePresetCommands, SavedThroughTheChooserAndLoadedBack)
{
    test::installHostXErrorHandler();
    test::EditorBench bench;
    auto& voice = bench.parts().voiceSwitch;
    auto& roll = bench.views().roll;
    auto& s = bench.processor().voiceEngine().settings;
    s.sensitivity.store (0.7f);
    bench.views().voicePanel.routeSlots = { 6, 2 };
    const auto folder = voice::VoiceProfileStore::voicePresetFolder();

    bench.choosers().answer = folder.getChildFile ("Mine");
    voice.voicePresets().openSaveVoicePresetChooser();
    const auto& asked = bench.choosers().lastRequest;
    EXPECT_EQ (asked.title, "Save voice preset");
    EXPECT_EQ (asked.patterns, "*.gvp");
    EXPECT_TRUE (asked.forSaving);
    EXPECT_EQ (asked.startingPoint, folder.getChildFile ("MyVoice.gvp"));
    const auto file = folder.getChildFile ("Mine.gvp");
    ASSERT_TRUE (file.existsAsFile()); // the extension is added
    EXPECT_EQ (roll.currentWarningTitle(), "Preset saved: Mine.gvp"); // the name as it stands on disk
    EXPECT_EQ (roll.currentWarningDetail(), "Everything in the voice panel, one file.");

    s.sensitivity.store (0.2f);
    bench.views().voicePanel.routeSlots = { 1 };
    EXPECT_TRUE (voice.voicePresets().loadVoicePreset (file, false));
    EXPECT_FLOAT_EQ (s.sensitivity.load(), 0.7f);
    EXPECT_EQ (bench.views().voicePanel.routeSlots, (std::vector<int> { 6, 2 }));
    EXPECT_EQ (bench.processor().voiceRouteSettings().routeSlots(), "6,2"); // and into the saved state
    EXPECT_EQ (roll.currentWarningTitle(), "Preset loaded: Mine");
    EXPECT_EQ (roll.currentWarningDetail(), "All tabs applied.");

    const auto profile = folder.getChildFile ("Singer.gvp");
    ASSERT_TRUE (voice::VoiceProfileStore::writeProfileFile (profile, voice::VoiceProfileStore::typicalVoice (1)));
    s.sensitivity.store (0.3f);
    EXPECT_FALSE (voice.voicePresets().loadVoicePreset (profile, false));
    EXPECT_EQ (roll.currentWarningTitle(), "Could not read preset");
    EXPECT_EQ (roll.currentWarningDetail(), "Singer.gvp");
    EXPECT_FLOAT_EQ (s.sensitivity.load(), 0.3f);

    // A save that never reached the disk is not reported as saved.
    platform::AtomicFileWriter::setStepHookForTesting ([] (platform::AtomicFileWriter::Step step) {
        return step != platform::AtomicFileWriter::Step::write;
    });
    EXPECT_FALSE (voice.voicePresets().saveVoicePreset (folder.getChildFile ("Other.gvp")));
    platform::AtomicFileWriter::setStepHookForTesting ({});
    EXPECT_EQ (roll.currentWarningTitle(), "Could not save preset");
    EXPECT_FALSE (folder.getChildFile ("Other.gvp").exists());

    // A cancelled chooser writes nothing.
    bench.choosers().answer = juce::File();
    voice.voicePresets().openSaveVoicePresetChooser();
    EXPECT_EQ (roll.currentWarningTitle(), "Could not save preset");
}

TEST (VoicePresetCommands, ANewWindowKeepsTheCurrentProfileAndLeavesTheDefaultPresetToTheFirst)
{
    test::installHostXErrorHandler();
    test::EditorBench bench;
    auto& s = bench.processor().voiceEngine().settings;
    EXPECT_FALSE (bench.processor().takeFirstVoiceWindow()); // the bench's window took it

    auto bass = voice::VoiceProfileStore::typicalVoice (3);
    ASSERT_TRUE (voice::VoiceProfileStore::writeProfileFile (voice::VoiceProfileStore::currentVoiceProfileFile(), bass));
    const juce::String preset = "<GKVoicePreset><Engine sensitivity=\"0.66\"/></GKVoicePreset>";
    ASSERT_TRUE (voice::VoiceProfileStore::voicePresetFolder().getChildFile ("Default.gvp").replaceWithText (preset));
    s.sensitivity.store (0.4f);
    bench.reopenWindow();
    EXPECT_EQ (bench.parts().voiceSwitch.voiceProfiles().profile.name, "Deep male (bass)");
    EXPECT_EQ (s.pitchRangeLow.load(), 33.0f);
    EXPECT_FLOAT_EQ (s.sensitivity.load(), 0.4f); // only the instance's first window loads Default.gvp
}

// A host restoring a project while the window is open: the voice panel's route rows and print
// rates follow the restored state on the next tick, and a later row edit keeps them.
TEST (VoiceRoutesRestore, AStateRestoredWhileTheWindowIsOpenShowsItsRouteRows)
{
    test::installHostXErrorHandler();
    test::EditorBench bench;
    auto& p = bench.processor();
    auto& rows = bench.views().voicePanel;
    p.setVoiceRouteLists ("6,2", "10,20");
    juce::MemoryBlock saved;
    p.getStateInformation (saved);

    rows.routeSlots = { 1 };
    rows.routeSpacingMs[0] = 0;
    bench.parts().voiceSwitch.storeVoiceRouteSlots();
    bench.tick();
    EXPECT_EQ (rows.routeSlots, (std::vector<int> { 1 })); // nothing was restored yet

    p.setStateInformation (saved.getData(), (int) saved.getSize());
    bench.runPostedMessages();
    bench.tick();
    EXPECT_EQ (rows.routeSlots, (std::vector<int> { 6, 2 }));
    EXPECT_EQ (rows.routeSpacingMs[0], 10);
    EXPECT_EQ (rows.routeSpacingMs[1], 20);

    bench.parts().voiceSwitch.storeVoiceRouteSlots(); // what a row edit does
    EXPECT_EQ (p.voiceRouteSettings().routeSlots(), "6,2");
}
