// The CAL tab's profiles: typical voices and saved calibrations in the selector, SAVE AS into the
// profiles folder, SCAN, RESET, and CALIBRATE with the status line that follows the wizard.
#include "VoicePanelFixture.h"

#include "voice/profile/VoiceCalibrator.h"
#include "voice/profile/VoiceProfileService.h"
#include "voice/profile/VoiceProfileStore.h"

using namespace glimmerkey;
using voice::VoiceProfileStore;

namespace
{
// Runs the CAL tab's controls against a real profile service that works on the fixture's own
// engine settings and recorder, so a test can read the effect of a choice straight from those
// settings.
struct VoiceProfileControlsSetup : test::VoicePanelFixture
{
    voice::VoiceProfileService service { engine.settings, recorder };
    voice::VoiceCalibrator calibrator;
    // The path the save chooser was opened with, recorded so a test can check the suggested name
    // and folder.
    juce::File offered;
    juce::File answer;

    // Set in the constructor, so the service is in the context before controls() builds the panel
    // from it.
    VoiceProfileControlsSetup() { ctx.profiles = &service; }

    // Builds a new panel and swaps its save chooser for one that answers at once, so saveProfileAs
    // has finished when it returns. Saved profiles a test wants listed are written before this
    // call. Calling it again replaces the panel and leaves earlier references dangling.
    views::VoiceProfileControls& controls()
    {
        panel = std::make_unique<views::VoiceSettingsComponent> (ctx, &calibrator);
        panel->setSize (480, 850);
        auto& c = panel->cal.profiles;
        c.presentSaveChooser = [this] (const juce::File& initial, std::function<void (const juce::File&)> done) {
            offered = initial;
            done (answer);
        };
        return c;
    }
    static juce::File folder() { return VoiceProfileStore::voiceProfileFolder(); }
    // Returns void because ASSERT_TRUE needs that. A failure leaves this helper but not the test
    // that called it.
    static void save (const juce::String& file, voice::VoiceProfile p)
    {
        ASSERT_TRUE (VoiceProfileStore::writeProfileFile (folder().getChildFile (file), p));
    }
    // Joins each id with its text, so one comparison covers order, numbering and names.
    juce::StringArray itemTexts (const juce::ComboBox& box) const
    {
        juce::StringArray out;
        for (int i = 0; i < box.getNumItems(); ++i)
            out.add (juce::String (box.getItemId (i)) + " " + box.getItemText (i));
        return out;
    }
};
} // namespace

TEST_F (VoiceProfileControlsSetup, TheSelectorListsTypicalAndSavedVoicesAndAppliesTheChoice)
{
    auto chained = VoiceProfileStore::typicalVoice (2);
    chained.name = "Mine";
    // The three levels differ from one another, so each INPUT knob can be seen to take its own.
    chained.haveChain = true;
    chained.gateOnDb = -40.0f;
    chained.gateOffDb = -46.0f;
    chained.loudFloorDb = -43.0f;
    save ("Mine.gvc", chained);
    save ("Adult male.xml", VoiceProfileStore::typicalVoice (1));
    auto& c = controls();
    // Typical voices have ids 1 to 5 and saved ones count from 100 in name order. Both .xml and
    // .gvc are listed, and a saved "Adult male" keeps its own entry beside the typical one of that
    // name.
    EXPECT_EQ (itemTexts (c.selector).joinIntoString ("|"),
               "1 Adult male|2 Adult female|3 Deep male (bass)|4 High female (soprano)|5 Child|100 Adult male|101 Mine");
    EXPECT_EQ (c.selector.getSelectedId(), 0);
    EXPECT_EQ (c.selector.getTextWhenNothingSelected(), "Calibration...");

    // The synchronous notification runs the selector's handler before the next line looks at the
    // result.
    c.selector.setSelectedId (101, juce::sendNotificationSync);
    EXPECT_EQ (service.profile.name, "Mine");
    EXPECT_NEAR (panel->input.noteOn.getValue(), -40.0, 0.01); // the INPUT knobs follow the applied gates
    EXPECT_NEAR (panel->input.noteOff.getValue(), -46.0, 0.01);
    EXPECT_NEAR (panel->input.quiet.getValue(), -43.0, 0.01);
    // Mine was copied from typical voice 2 and carries that voice's pitch range along.
    EXPECT_EQ (engine.settings.pitchRangeHigh.load(), 84.0f);
    EXPECT_TRUE (c.status.getText().startsWith ("F1 276-952  F2 848-3124 Hz  |  no tmpl")) << c.status.getText();

    c.chooseProfile (9); // beyond the table: the last typical voice
    EXPECT_EQ (service.profile.name, "Child");
    EXPECT_EQ (engine.settings.pitchRangeLow.load(), 55.0f);
    // Choosing a voice also writes it to the current-profile file, which is read back here on its
    // own.
    voice::VoiceProfile kept;
    juce::String error;
    ASSERT_TRUE (VoiceProfileStore::readProfileFile (VoiceProfileStore::currentVoiceProfileFile(), kept, error));
    EXPECT_EQ (kept.name, "Child");

    // A saved profile that cannot be read any more leaves the current one.
    folder().getChildFile ("Mine.gvc").replaceWithText ("garbage");
    c.chooseProfile (101);
    EXPECT_EQ (service.profile.name, "Child");
    // An id past the saved entries is ignored, unlike 9 above, which was held to the last typical
    // voice.
    c.chooseProfile (150);
    EXPECT_EQ (service.profile.name, "Child");
}

TEST_F (VoiceProfileControlsSetup, SaveAsWritesIntoTheProfilesFolderUnderTheChosenName)
{
    // An older .xml with the same base name as the coming save; it must be gone afterwards, so
    // that Mine exists once.
    save ("Mine.xml", VoiceProfileStore::typicalVoice (3));
    auto& c = controls();
    // The name is taken from the chosen path but its folder is not: the profile still goes into
    // the profiles folder.
    answer = juce::File ("/somewhere/else/Mine.gvc");
    c.saveProfileAs();
    EXPECT_TRUE (offered.getFileName().startsWith ("Voice 20")) << offered.getFullPathName(); // an unnamed profile
    EXPECT_TRUE (offered.getFileName().endsWith (".gvc"));
    EXPECT_EQ (offered.getParentDirectory(), folder());
    EXPECT_TRUE (folder().getChildFile ("Mine.gvc").existsAsFile());
    EXPECT_FALSE (folder().getChildFile ("Mine.xml").exists());
    EXPECT_FALSE (juce::File ("/somewhere/else/Mine.gvc").exists());
    ASSERT_FALSE (warnings.empty());
    EXPECT_EQ (warnings.back(), std::make_pair (juce::String ("Profile saved"), juce::String ("Mine")));
    EXPECT_EQ (c.selector.getText(), "Mine");

    // The # cannot stay in the name, so the profile and its document become Take1 while the banner
    // repeats what was typed.
    answer = juce::File ("/tmp/Take#1.gvc");
    c.saveProfileAs();
    // The previous save named the profile Mine, so that name is now suggested instead of the one
    // for an unnamed profile.
    EXPECT_EQ (offered.getFileName(), "Mine.gvc");
    EXPECT_EQ (service.profile.name, "Take1");
    EXPECT_TRUE (folder().getChildFile ("Take1.gvc").existsAsFile());
    EXPECT_EQ (warnings.back(), std::make_pair (juce::String ("Profile saved"), juce::String ("Take#1"))); // as typed

    answer = juce::File();
    c.saveProfileAs();
    EXPECT_EQ (warnings.back().first, "Not saved");
    EXPECT_EQ (service.profile.name, "Take1");
}

TEST_F (VoiceProfileControlsSetup, ResetClearsTheProfileAndKeepsSavedOnes)
{
    auto soprano = VoiceProfileStore::typicalVoice (4);
    soprano.name = "";
    save ("Mine.gvc", soprano);
    // Wired as the window wires it: the guided setup works on the service's profile.
    int kept = 0;
    // The callbacks are set before controls(), so the panel is built with them in place.
    ctx.voiceProfile = [this] { return &service.profile; };
    ctx.applyVoiceProfile = [this] { service.applyVoiceProfile(); };
    ctx.saveCurrentVoiceProfile = [this, &kept] {
        ++kept;
        service.saveCurrentVoiceProfile();
    };
    auto& c = controls();
    c.chooseProfile (100);
    ASSERT_EQ (c.selector.getSelectedId(), 100);
    // Choosing the profile may have raised banners and kept it already; clearing both leaves
    // RESET's own effects to be counted.
    warnings.clear();
    kept = 0;
    c.reset.onClick();
    EXPECT_EQ (kept, 1) << "the cleared profile is kept once";
    ASSERT_EQ (warnings.size(), 1u) << "one press, one banner";
    EXPECT_EQ (service.profile.name, "");
    EXPECT_EQ (engine.settings.pitchRangeLow.load(), 36.0f);
    EXPECT_EQ (c.selector.getSelectedId(), 0);
    // Five typical voices and the one saved profile: clearing the calibration takes nothing off
    // the list.
    EXPECT_EQ (c.selector.getNumItems(), 6);
    EXPECT_TRUE (folder().getChildFile ("Mine.gvc").existsAsFile());
    EXPECT_EQ (warnings.back().first, "Calibration cleared");
    EXPECT_EQ (c.status.getText(), "No voice profile - CALIBRATE measures your own formant range");
}

TEST_F (VoiceProfileControlsSetup, CalibrateFollowsTheWizardAndTakesItsProfile)
{
    auto& c = controls();
    EXPECT_EQ (c.calibrate.getButtonText(), "CALIBRATE");
    c.toggleCalibration();
    ASSERT_TRUE (calibrator.isRunning());
    EXPECT_EQ (c.calibrate.getButtonText(), "CANCEL");
    EXPECT_EQ (c.status.getText(), calibrator.stepText());
    // After seven ticks with the calibrator's frame count standing still, the status line asks
    // about the microphone. One more frame brings the step text back at the next tick.
    for (int t = 0; t < 7; ++t)
        panel->tick();
    EXPECT_EQ (c.status.getText(), "No input - check the mic below");
    calibrator.frameCount.fetch_add (1);
    panel->tick();
    EXPECT_EQ (c.status.getText(), calibrator.stepText());
    c.toggleCalibration();
    EXPECT_FALSE (calibrator.isRunning());
    EXPECT_EQ (c.calibrate.getButtonText(), "CALIBRATE");

    // A finished wizard hands over its profile: applied, kept and summed up.
    calibrator.profile = VoiceProfileStore::typicalVoice (1);
    calibrator.profile.name = {};
    calibrator.profile.haveLevels = true;
    calibrator.profile.noiseFloorDb = -61.5f;
    // The result is filled in first and done is raised last, because tick takes the profile when
    // it finds done set, then lowers the flag.
    calibrator.state.store (voice::VoiceCalibrator::finished);
    calibrator.done.store (true);
    panel->tick();
    EXPECT_FALSE (calibrator.done.load());
    EXPECT_EQ (engine.settings.pitchRangeLow.load(), 38.0f);
    // The floor part of the line comes from the noise level set above together with haveLevels.
    EXPECT_TRUE (c.status.getText().endsWith ("no tmpl  floor -61.5 dB")) << c.status.getText();
    EXPECT_TRUE (VoiceProfileStore::currentVoiceProfileFile().existsAsFile());
    // Measured without a name, it is kept as "My Voice".
    EXPECT_EQ (service.profile.name, "My Voice");
    voice::VoiceProfile saved;
    juce::String why;
    ASSERT_TRUE (VoiceProfileStore::readProfileFile (VoiceProfileStore::currentVoiceProfileFile(), saved, why)) << why;
    EXPECT_EQ (saved.name, "My Voice");

    // A measured profile that has a name keeps it.
    calibrator.profile.name = "Alto";
    // Raising done again is enough for another hand-over, as the calibrator still holds its
    // profile and its finished state.
    calibrator.done.store (true);
    panel->tick();
    EXPECT_EQ (service.profile.name, "Alto");
}

TEST_F (VoiceProfileControlsSetup, CurvePresetIdsOutsideTheTableLoadItsEnds)
{
    // Called for the panel it builds; the returned controls are not needed here.
    controls();
    auto& input = panel->input;
    const struct
    {
        // Ids 0 and 9 must load the same curves as 1 and 6, the ends of the table. The second and
        // fourth points are enough to tell the curves apart.
        int id;
        float y1, y3;
    } cases[] = { { 0, 0.25f, 0.75f }, { 1, 0.25f, 0.75f }, { 3, 0.1f, 0.9f }, { 6, 0.04f, 0.72f }, { 9, 0.04f, 0.72f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        input.applyCurvePreset (c.id);
        const auto& pts = input.dynamicsPad.curve().points();
        // Stops before points 1 and 3 are read if the curve has another size.
        ASSERT_EQ (pts.size(), 5u);
        EXPECT_FLOAT_EQ (pts[1].y, c.y1);
        EXPECT_FLOAT_EQ (pts[3].y, c.y3);
        for (const auto& p : pts)
            EXPECT_EQ (p.bend, 0.0f);
    }
}

TEST_F (VoiceProfileControlsSetup, TheTypedFormantScaleIsClampedAndShownWithTwoDecimals)
{
    auto& c = controls();
    EXPECT_EQ (c.formantScale.getText(), "1.00");
    // The value is held to 0.25..4: 7 becomes 4, and text without a number ends at the lower
    // limit. Rounding affects the display alone, so 1.333 is stored in full and shown as 1.33.
    for (const auto& [typed, stored, shown] : std::vector<std::tuple<const char*, float, const char*>> {
             { "7", 4.0f, "4.00" }, { "abc", 0.25f, "0.25" }, { "1.333", 1.333f, "1.33" } })
    {
        SCOPED_TRACE (typed);
        // false sends no change message, so it is the commit on the next line that takes the text
        // over.
        c.formantScale.setText (typed, false);
        c.commitFormantScale();
        EXPECT_FLOAT_EQ (engine.settings.formantScale.load(), stored);
        EXPECT_EQ (c.formantScale.getText(), shown);
    }
}
