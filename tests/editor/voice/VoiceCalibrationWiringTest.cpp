// The CAL tab's guided setup works on the window's own voice profile: a typical voice chosen in the
// list shows in the setup, a finished stage lands in that profile, reaches the engine and is kept
// as the current profile (a new window reads it back), and the setup's SAVE is the list's one save
// path, so the saved profile is listed and summed up at once.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/voice/VoiceInputSwitch.h"
#include "views/voice/VoiceSettingsComponent.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/profile/VoiceProfileService.h"
#include "voice/profile/VoiceProfileStore.h"
#include "voice/recorder/InputRecorder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
/** One pitch take of the setup: the engine hears `note` on every tick until the take is stopped. */
void singPitchTake (views::VoiceSettingsComponent& panel, voice::VoiceEngine& engine, float note)
{
    auto& cal = panel.cal;
    cal.setup->record.onClick();
    ASSERT_TRUE (cal.setup->setup().isCapturing());
    for (int i = 0; i < 40; ++i)
    {
        engine.lowestPitchHeard.store (note);
        engine.highestPitchHeard.store (note);
        panel.tick();
    }
    cal.setup->record.onClick();
}
} // namespace

TEST (VoiceCalibrationWiring, TheGuidedSetupMeasuresSavesAndListsTheWindowsProfile)
{
    test::EditorBench bench;
    auto& voiceSwitch = bench.parts().voiceSwitch;
    auto& service = voiceSwitch.voiceProfiles();
    auto& engine = bench.processor().voiceEngine();
    bench.processor().inputRecorder().start (48000.0, false);
    auto panel = std::make_unique<views::VoiceSettingsComponent> (voiceSwitch.panelContext());
    auto& cal = panel->cal;
    auto& setup = cal.setup->setup();
    ASSERT_EQ (&cal.setup->profile(), &service.profile);

    // A typical voice brings its range and vowels: PITCH and VOWELS are done, VOLUME is next.
    cal.profiles.selector.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (service.profile.name, "Adult male");
    EXPECT_GE (setup.setupStepProgress (1), 1.0f);
    EXPECT_GE (setup.setupStepProgress (2), 1.0f);
    EXPECT_LT (setup.setupStepProgress (0), 1.0f);
    EXPECT_EQ (setup.openStage, 0);
    EXPECT_NE (setup.stageSummaryText (1), "Not measured");

    // The PITCH stage measured again: low A2 (45), high D4 (62). The range, with its margins, is
    // the window's profile, the engine trusts it and the current profile on disk holds it.
    setup.clickStage (1);
    singPitchTake (*panel, engine, 45.0f);
    singPitchTake (*panel, engine, 62.0f);
    EXPECT_FLOAT_EQ (service.profile.pitchLoNote, 42.0f);
    EXPECT_FLOAT_EQ (service.profile.pitchHiNote, 67.0f);
    EXPECT_FLOAT_EQ (engine.settings.pitchRangeLow.load(), 42.0f);
    EXPECT_FLOAT_EQ (engine.settings.pitchRangeHigh.load(), 67.0f);
    {
        voice::VoiceProfile kept;
        juce::String error;
        ASSERT_TRUE (voice::VoiceProfileStore::readProfileFile (voice::VoiceProfileStore::currentVoiceProfileFile(), kept, error)) << error;
        EXPECT_FLOAT_EQ (kept.pitchLoNote, 42.0f);
        EXPECT_FLOAT_EQ (kept.pitchHiNote, 67.0f);
    }

    // SAVE of the setup asks for a name once, as SAVE AS does, and the list shows the profile.
    juce::File offered;
    cal.profiles.presentSaveChooser = [&offered] (const juce::File& initial, std::function<void (const juce::File&)> done) {
        offered = initial;
        done (juce::File ("/elsewhere/Mine.gvc"));
    };
    cal.setup->save.onClick();
    EXPECT_EQ (offered.getParentDirectory(), voice::VoiceProfileStore::voiceProfileFolder());
    EXPECT_TRUE (voice::VoiceProfileStore::voiceProfileFolder().getChildFile ("Mine.gvc").existsAsFile());
    EXPECT_EQ (service.profile.name, "Mine");
    EXPECT_TRUE (cal.profiles.savedNames.contains ("Mine"));
    EXPECT_EQ (cal.profiles.selector.getText(), "Mine");
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "Profile saved");

    // What a new window reads back (a restart of the app): the saved profile with its range.
    voice::VoiceProfileService reopened (engine.settings, bench.processor().inputRecorder());
    reopened.loadCurrentVoiceProfile();
    EXPECT_EQ (reopened.profile.name, "Mine");
    EXPECT_FLOAT_EQ (reopened.profile.pitchLoNote, 42.0f);
}
