/*
 * Checks how a voice profile becomes settings of the engine and the pitch tracker, and how
 * profiles live on disk. A profile is first turned into derived settings, which applyVoiceProfile
 * then stores in the engine settings and in the recorder's two sets of tracker settings. The
 * service adds files to this: it loads, saves and deletes named profiles and keeps a separate copy
 * of the current one for the next start. Tests that touch files run on a fixture that moves the
 * application folder into a temporary one. The rest cover the profile menu, the calibration status
 * line, typed formant scales and reading templates while another thread replaces them.
 */
#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "support/TempFolder.h"
#include "voice/analysis/TrackerSettings.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/profile/CalibrationStatus.h"
#include "voice/profile/VoiceProfileApplier.h"
#include "voice/profile/VoiceProfileService.h"
#include "voice/profile/VoiceProfileStore.h"
#include "voice/recorder/InputRecorder.h"

#include <gtest/gtest.h>

#include <chrono>

#include <sys/stat.h>

#include <thread>

using namespace glimmerkey;
using namespace glimmerkey::voice;

namespace
{
/** A measured profile: formants of a typical voice, brightness rising with F2, both shapes. */
VoiceProfile measuredProfile()
{
    // Starting from the typical male voice gives formants the tests can name, such as F1 from 270
    // to 730 Hz and F2 from 870 to 2290 Hz. Its vowels are stored in order of rising F2, so the
    // rising brightness values follow F2. Four reps tell this profile from a typical voice, which
    // has one.
    auto p = VoiceProfileStore::typicalVoice (1);
    p.name = "Measured";
    const float brightness[] = { 0.1f, 0.2f, 0.4f, 0.7f, 0.9f };
    for (size_t i = 0; i < 5; ++i)
    {
        auto& v = p.vowels[i];
        v.brightness = brightness[i];
        v.reps = 4;
        // Two registers for each of five vowels make ten templates, with a pitch of 150 Hz in the
        // first register and 260 Hz in the second.
        for (size_t reg = 0; reg < 2; ++reg)
        {
            v.shapes[reg].reps = 2;
            v.shapes[reg].f0 = reg == 0 ? 150.0f : 260.0f;
            v.shapes[reg].v.fill (0.1f * (float) (i + 1));
        }
    }
    return p;
}

// Gives each file test its own empty application folder and a service wired to fresh settings. The
// service is declared last because it is built from the engine and the recorder, and members are
// built in the order of declaration.
struct ProfileFiles : ::testing::Test
{
    ProfileFiles() { platform::AppFolders::overrideRootForTesting (root.get()); }
    ~ProfileFiles() override
    {
        // The step hook and the folder override are static and outlive the test. Clearing them
        // here also covers a test that an ASSERT ends early; otherwise later tests would write
        // into a deleted folder or meet failing writes.
        platform::AtomicFileWriter::setStepHookForTesting ({});
        platform::AppFolders::overrideRootForTesting ({});
    }
    juce::File profiles() const { return VoiceProfileStore::voiceProfileFolder(); }

    test::TempFolder root;
    VoiceEngineSettings engine;
    InputRecorder recorder;
    VoiceProfileService service { engine, recorder };
};
} // namespace

TEST (TypicalVoices, BuildTheTableRowsAndClampTheId)
{
    const auto male = VoiceProfileStore::typicalVoice (1);
    EXPECT_EQ (male.name, "Adult male");
    const float pairs[5][2] = { { 300, 870 }, { 497, 910 }, { 730, 1090 }, { 530, 1840 }, { 270, 2290 } };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (male.vowels[i].f1, pairs[i][0]);
        EXPECT_EQ (male.vowels[i].f2, pairs[i][1]);
        EXPECT_EQ (male.vowels[i].reps, 1);
    }
    EXPECT_EQ (male.pitchLoNote, 38.0f);
    EXPECT_EQ (male.pitchHiNote, 72.0f);
    EXPECT_FALSE (male.haveLevels);
    // Ids run from 1 to 5: 7 is held at the last voice and 0 at the first.
    EXPECT_EQ (VoiceProfileStore::typicalVoice (7).name, "Child");
    EXPECT_EQ (VoiceProfileStore::typicalVoice (0).name, "Adult male");
    EXPECT_EQ (VoiceProfileStore::typicalVoiceId ("High female (soprano)"), 4);
    // The lookup by name minds upper and lower case, and 0 means that no typical voice has the
    // name.
    EXPECT_EQ (VoiceProfileStore::typicalVoiceId ("child"), 0);
}

TEST (ApplyVoiceProfile, ANewProfileAppliesTheDefaultsAndLeavesTheGates)
{
    VoiceEngineSettings engine;
    InputRecorder recorder;
    // Every setting starts away from its default, so the test can tell what was reset from what
    // was left alone. The gate and the gain must survive, while the pitch range and the templates
    // must go.
    engine.gateOn.store (0.3f);
    recorder.chain.inputGainDb.store (7.0f);
    engine.pitchRangeLow.store (50.0f);
    recorder.liveTrackerSettings().installTemplates (deriveProfileSettings (measuredProfile()).templates);
    ASSERT_GT (recorder.liveTrackerSettings().templates.read().count, 0);

    VoiceProfile fresh;
    fresh.pitchLoNote = 60.0f;
    fresh.pitchHiNote = 61.0f; // a span of one note is no range
    applyVoiceProfile (fresh, engine, recorder);
    const auto& t = recorder.liveTrackerSettings();
    EXPECT_EQ (t.f1LowHz.load(), 250.0f);
    EXPECT_EQ (t.f1HighHz.load(), 900.0f);
    EXPECT_EQ (t.f2LowHz.load(), 700.0f);
    EXPECT_EQ (t.f2HighHz.load(), 2500.0f);
    // The recorder holds tracker settings twice, one set for live analysis and one beside it. Both
    // have to change together, or the two analyses would search different ranges.
    EXPECT_EQ (recorder.trackerSettings.f2HighHz.load(), 2500.0f);
    // The range from 60 to 61 is refused, and the default of 36 to 84 takes its place.
    EXPECT_EQ (engine.pitchRangeLow.load(), 36.0f);
    EXPECT_EQ (engine.pitchRangeHigh.load(), 84.0f);
    EXPECT_EQ (t.templates.read().count, 0);
    EXPECT_EQ (recorder.trackerSettings.templates.count, 0);
    EXPECT_EQ (engine.gateOn.load(), 0.3f);
    EXPECT_EQ (recorder.chain.inputGainDb.load(), 7.0f);
    EXPECT_FLOAT_EQ (engine.vowelPointF1[1].load(), 0.06f); // the population points stay
}

TEST (ApplyVoiceProfile, AMeasuredProfileSetsRangesPointsTemplatesAndTheChain)
{
    VoiceEngineSettings engine;
    InputRecorder recorder;
    auto p = measuredProfile();
    p.haveChain = true;
    p.gateOnDb = -40.0f;
    p.gateOffDb = -120.0f;
    p.loudFloorDb = -43.0f;
    p.inputGainDb = 12.0f;
    applyVoiceProfile (p, engine, recorder);

    const auto& t = recorder.liveTrackerSettings();
    // The ranges reach 12 percent past the lowest and highest measured formant: F1 runs from 270 /
    // 1.12, about 241 Hz, to 730 * 1.12, about 818 Hz.
    EXPECT_FLOAT_EQ (t.f1LowHz.load(), 270.0f / 1.12f);
    EXPECT_FLOAT_EQ (t.f1HighHz.load(), 730.0f * 1.12f);
    EXPECT_FLOAT_EQ (t.f2LowHz.load(), 870.0f / 1.12f);
    EXPECT_FLOAT_EQ (t.f2HighHz.load(), 2290.0f * 1.12f);
    // ln F2 over brightness: the fit's ends widen the measured F2 span and keep the brightness span.
    EXPECT_LE (t.f2PriorLowHz.load(), 870.0f);
    EXPECT_GE (t.f2PriorHighHz.load(), 2290.0f);
    EXPECT_FLOAT_EQ (t.brightnessLow.load(), 0.1f);
    EXPECT_FLOAT_EQ (t.brightnessHigh.load(), 0.9f);
    EXPECT_EQ (engine.pitchRangeLow.load(), 38.0f);

    // EE (profile index 4) is the engine's point 1; OH (index 1) its point 4.
    EXPECT_FLOAT_EQ (engine.vowelPointF1[1].load(), formantAxisPosition (270.0f, 270.0f / 1.12f, 730.0f * 1.12f));
    EXPECT_FLOAT_EQ (engine.vowelPointF2[4].load(), formantAxisPosition (910.0f, 870.0f / 1.12f, 2290.0f * 1.12f));

    // Templates are stored vowel by vowel with both registers side by side. Index 1 is therefore
    // the first vowel's second register at 260 Hz, and index 9 belongs to vowel 4.
    const auto templates = t.templates.read();
    ASSERT_EQ (templates.count, 10);
    EXPECT_EQ (templates.classId[0], 0);
    EXPECT_EQ (templates.classId[9], 4);
    EXPECT_EQ (templates.pitchHz[1], 260.0f);
    EXPECT_EQ (recorder.trackerSettings.templates.count, 10);

    // Gates are measured in decibels but kept as linear amplitude: -40 dB is 10^(-40/20) = 0.01. A
    // gate at -120 dB becomes exactly 0 rather than a tiny remainder.
    EXPECT_FLOAT_EQ (engine.gateOn.load(), 0.01f);
    EXPECT_EQ (engine.gateOff.load(), 0.0f);
    EXPECT_EQ (engine.loudFloorDb.load(), -43.0f);
    EXPECT_EQ (engine.loudTopDb.load(), 0.0f);
    EXPECT_EQ (recorder.chain.inputGainDb.load(), 12.0f);
}

// Gains of 999 and 900 dB count as not measured. The 10 dB of the last case is usable, but auto
// gain is in charge of the input there, so the user's 3 dB stays in all three cases.
TEST (ApplyVoiceProfile, TheGainIsLeftAloneWithoutAMeasurementOrUnderAutoGain)
{
    struct Case
    {
        float gainDb;
        bool autoGain;
    };
    for (const auto c : { Case { 999.0f, false }, Case { 900.0f, false }, Case { 10.0f, true } })
    {
        SCOPED_TRACE (c.gainDb);
        VoiceEngineSettings engine;
        InputRecorder recorder;
        recorder.chain.inputGainDb.store (3.0f);
        recorder.chain.autoGain.store (c.autoGain);
        VoiceProfile p;
        p.haveChain = true;
        p.inputGainDb = c.gainDb;
        applyVoiceProfile (p, engine, recorder);
        EXPECT_EQ (recorder.chain.inputGainDb.load(), 3.0f);
    }
}

TEST (ApplyVoiceProfile, FlatBrightnessKeepsTheMeasuredF2SpanOrTheDefault)
{
    auto p = measuredProfile();
    // With the same brightness for every vowel no line can be fitted through F2, so the measured
    // span from 870 to 2290 Hz is used directly.
    for (auto& v : p.vowels)
        v.brightness = 0.5f;
    auto s = deriveProfileSettings (p);
    EXPECT_EQ (s.brightF2Low, 870.0f);
    EXPECT_EQ (s.brightF2High, 2290.0f);
    EXPECT_EQ (s.brightnessHigh, 1.0f);
    // F2 now runs only from 1027 to 1073 Hz, a ratio of about 1.04. That is too narrow to be a
    // span, so the default of 700 to 2500 Hz is used.
    for (auto& v : p.vowels)
        v.f2 = 1000.0f + v.f1 * 0.1f; // less than 1.5 times from end to end
    s = deriveProfileSettings (p);
    EXPECT_EQ (s.brightF2Low, 700.0f);
    EXPECT_EQ (s.brightF2High, 2500.0f);
}

TEST_F (ProfileFiles, AGvcAndAnXmlOfOneNameListOnceLoadTheGvcAndSavingRemovesTheXml)
{
    auto gvc = measuredProfile();
    gvc.name = "";
    ASSERT_TRUE (VoiceProfileStore::writeProfileFile (profiles().getChildFile ("Alto.gvc"), gvc));
    // The XML twin holds a typical voice with one rep, so the reps after loading show which of the
    // two files was read.
    auto xml = VoiceProfileStore::typicalVoice (5);
    ASSERT_TRUE (VoiceProfileStore::writeProfileFile (profiles().getChildFile ("Alto.xml"), xml));
    ASSERT_TRUE (VoiceProfileStore::writeProfileFile (profiles().getChildFile ("bass 10.xml"), xml));
    ASSERT_TRUE (VoiceProfileStore::writeProfileFile (profiles().getChildFile ("Bass 9.gvc"), xml));
    profiles().getChildFile ("notes.txt").replaceWithText ("x");

    // The text file is left out, and Alto appears once although two files carry the name. Sorting
    // ignores case and compares numbers by value, which puts 9 before 10.
    EXPECT_EQ (VoiceProfileStore::listVoiceProfiles().joinIntoString ("|"), "Alto|Bass 9|bass 10");
    ASSERT_TRUE (service.loadVoiceProfile ("Alto"));
    EXPECT_EQ (service.profile.name, "Alto"); // an unnamed file takes the name it was loaded by
    EXPECT_EQ (service.profile.vowels[0].reps, 4);
    // Loading a profile also writes it as the current one, which is what the next start reads.
    EXPECT_TRUE (VoiceProfileStore::currentVoiceProfileFile().existsAsFile());

    // Saving writes the .gvc and then no .xml of that name may remain, or an outdated profile
    // would lie beside the new one.
    ASSERT_TRUE (service.saveVoiceProfileAs ("Alto"));
    EXPECT_FALSE (profiles().getChildFile ("Alto.xml").exists());
    EXPECT_TRUE (profiles().getChildFile ("Alto.gvc").existsAsFile());
    const auto text = profiles().getChildFile ("Alto.gvc").loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.contains ("\r\n"));
}

TEST_F (ProfileFiles, SavingMakesTheNameLegalAndAFailedWriteKeepsTheOldName)
{
    service.profile = measuredProfile();
    // Outer spaces and the characters #, : and ? are dropped, and the cleaned name is used for
    // both the profile and its file.
    ASSERT_TRUE (service.saveVoiceProfileAs ("  Take#1: low?  "));
    EXPECT_EQ (service.profile.name, "Take1 low");
    EXPECT_TRUE (profiles().getChildFile ("Take1 low.gvc").existsAsFile());
    // Nothing is left of this name after cleaning, so there is no file to write and the save is
    // refused.
    EXPECT_FALSE (service.saveVoiceProfileAs ("#?*"));

    // Returning false at the rename step makes the write fail at the point where the new file
    // would take its place. The profile may take its new name only after a successful write, so it
    // keeps the old one here.
    platform::AtomicFileWriter::setStepHookForTesting ([] (platform::AtomicFileWriter::Step s) {
        return s != platform::AtomicFileWriter::Step::rename;
    });
    EXPECT_FALSE (service.saveVoiceProfileAs ("Other"));
    EXPECT_EQ (service.profile.name, "Take1 low");
    EXPECT_FALSE (profiles().getChildFile ("Other.gvc").exists());
    EXPECT_TRUE (service.lastError().contains ("Other.gvc"));
}

TEST (VoiceProfileFile, FormantsPastTheFloatRangeReadAsUnmeasured)
{
    // A formant of 1e50 became an infinity as a float, and the status line's whole hertz an
    // int of infinity.
    const auto xml = juce::parseXML (juce::File (GK_TEST_DATA_DIR "/voice/voice-profile-f2-1e50.gvc"));
    ASSERT_NE (xml, nullptr);
    VoiceProfile profile;
    profile.fromXml (*xml);
    EXPECT_EQ (profile.vowels[3].f2, 0.0f);
    // Only the value that does not fit is dropped; the F1 of the same vowel is still read.
    EXPECT_EQ (profile.vowels[3].f1, 5.0f);
    const auto status = calibrationStatus (profile, false, {}, 0);
    EXPECT_TRUE (status.line.startsWith ("No voice profile")) << "a vowel without F2 is not measured";

    // A profile whose numbers are all at the edge of the float range still words its line.
    for (auto& v : profile.vowels)
    {
        // Close to the largest float, about 3.4e38. Widened by 12 percent this is 3.36e38, still
        // finite but far beyond any int, so the line must be worded without converting such a
        // value to one.
        v.f1 = v.f2 = 3.0e38f;
        v.reps = 1;
    }
    EXPECT_TRUE (calibrationStatus (profile, false, {}, 0).line.startsWith ("F1 "));
}

// Each name fails for a different reason, and each must leave the loaded profile as it was and set
// an error text.
TEST_F (ProfileFiles, UnreadableProfilesChangeNothing)
{
    service.profile = measuredProfile();
    profiles().getChildFile ("Broken.gvc").replaceWithText ("<VoiceProfile name=\"x\"");
    profiles().getChildFile ("Empty.gvc").replaceWithText ("");
    {
        // The inner block closes the stream, so the whole file is on disk before it is loaded. Its
        // 300 blocks of 4096 spaces come to about 1.2 MB of well-formed XML, so it is the size
        // that makes it unacceptable.
        juce::FileOutputStream big (profiles().getChildFile ("Huge.gvc"));
        big << "<VoiceProfile>";
        const juce::String pad (juce::String::repeatedString (" ", 4096));
        for (int i = 0; i < 300; ++i)
            big << pad;
        big << "</VoiceProfile>";
    }
    // Opening a pipe that nobody writes to blocks the reader, so loading has to turn it down
    // before opening it, or the test would hang.
    ASSERT_EQ (::mkfifo (profiles().getChildFile ("Pipe.gvc").getFullPathName().toRawUTF8(), 0600), 0);
    for (const char* name : { "Broken", "Empty", "Huge", "Pipe", "Missing", "../Voice Presets/VoiceProfile", ".." })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (service.loadVoiceProfile (name));
        EXPECT_EQ (service.profile.name, "Measured");
        EXPECT_TRUE (service.lastError().isNotEmpty());
    }
    // A name holding a path separator yields no file at all, which keeps loading and deleting
    // inside the profile folder.
    EXPECT_EQ (VoiceProfileStore::voiceProfileFile ("a/b"), juce::File());
    EXPECT_FALSE (service.deleteVoiceProfile ("../Voice Presets/VoiceProfile"));
    // A profile that cannot be read can still be deleted. The second attempt finds no file and
    // reports false.
    EXPECT_TRUE (service.deleteVoiceProfile ("Broken"));
    EXPECT_FALSE (service.deleteVoiceProfile ("Broken"));
}

TEST_F (ProfileFiles, StartUpLoadsTheNamedProfileOrAppliesTheCurrentOne)
{
    auto saved = measuredProfile();
    saved.name = "Mine";
    ASSERT_TRUE (VoiceProfileStore::writeProfileFile (profiles().getChildFile ("Mine.gvc"), saved));
    auto current = VoiceProfileStore::typicalVoice (3);
    // The current copy names a saved profile, with spaces around the name that must not prevent
    // the match. It holds a different voice, with one rep instead of four, so the checks can tell
    // which was loaded.
    current.name = " Mine ";
    ASSERT_TRUE (VoiceProfileStore::writeProfileFile (VoiceProfileStore::currentVoiceProfileFile(), current));
    service.loadCurrentVoiceProfile();
    EXPECT_EQ (service.profile.vowels[0].reps, 4); // the saved one, not the stale copy
    EXPECT_EQ (engine.pitchRangeLow.load(), 38.0f);

    // No saved profile is called Gone, so the current copy itself is applied, with the low end of
    // its voice at 33.
    current.name = "Gone";
    ASSERT_TRUE (VoiceProfileStore::writeProfileFile (VoiceProfileStore::currentVoiceProfileFile(), current));
    service.loadCurrentVoiceProfile();
    EXPECT_EQ (service.profile.name, "Gone");
    EXPECT_EQ (engine.pitchRangeLow.load(), 33.0f);

    VoiceProfileStore::currentVoiceProfileFile().replaceWithText ("not xml");
    // The value 20 serves as a marker: if the unreadable file led to anything being applied, it
    // would be overwritten.
    engine.pitchRangeLow.store (20.0f);
    service.loadCurrentVoiceProfile();
    EXPECT_EQ (service.profile.name, "Gone");
    EXPECT_EQ (engine.pitchRangeLow.load(), 20.0f);
}

TEST_F (ProfileFiles, ATypicalVoiceAndAResetAreAppliedAndKept)
{
    service.selectTypicalVoice (2);
    EXPECT_EQ (engine.pitchRangeHigh.load(), 84.0f);
    // Reading the file back shows that the choice was stored as well as applied, so it would
    // survive a restart.
    VoiceProfile kept;
    juce::String error;
    ASSERT_TRUE (VoiceProfileStore::readProfileFile (VoiceProfileStore::currentVoiceProfileFile(), kept, error));
    EXPECT_EQ (kept.name, "Adult female");
    // A reset is stored too; otherwise the next start would bring the typical voice back.
    service.resetVoiceProfile();
    ASSERT_TRUE (VoiceProfileStore::readProfileFile (VoiceProfileStore::currentVoiceProfileFile(), kept, error));
    EXPECT_EQ (kept.name, "");
    EXPECT_EQ (engine.pitchRangeHigh.load(), 84.0f);
    EXPECT_EQ (engine.pitchRangeLow.load(), 36.0f);
}

TEST (ProfileMenu, ListsTypicalAndCalibratedVoicesAndSelectsBySavedNameFirst)
{
    const auto menu = buildProfileMenu ({ "Adult male", "Mine" }, "Adult male");
    // A heading and five typical voices, one item between the groups, a second heading and two
    // saved profiles make ten. Saved profiles get ids from 100 on, so they cannot collide with the
    // typical ids 1 to 5.
    ASSERT_EQ (menu.items.size(), 10u);
    EXPECT_EQ (menu.items[0].text, "Typical voices");
    EXPECT_EQ (menu.items[5].id, 5);
    EXPECT_EQ (menu.items[7].text, "Calibrated");
    EXPECT_EQ (menu.items[9].id, 101);
    // The name fits both a typical voice (id 1) and a saved profile (id 100), and the saved one
    // wins.
    EXPECT_EQ (menu.selectedId, 100);
    EXPECT_EQ (buildProfileMenu ({}, "Deep male (bass)").selectedId, 3);
    // Without saved profiles the second group disappears with its heading, leaving one heading and
    // five voices.
    EXPECT_EQ (buildProfileMenu ({}, "Deep male (bass)").items.size(), 6u);
    EXPECT_EQ (buildProfileMenu ({ "x" }, "nobody").selectedId, 0);
}

TEST (CalibrationStatus, SummarisesTheProfileOrFollowsTheWizard)
{
    VoiceProfile p;
    EXPECT_EQ (calibrationStatus (p, false, {}, 0).line, "No voice profile - CALIBRATE measures your own formant range");
    const float f1[] = { 300, 450, 750, 500, 320 }, f2[] = { 800, 900, 1200, 1800, 2300 };
    for (size_t i = 0; i < 5; ++i)
    {
        p.vowels[i].f1 = f1[i];
        p.vowels[i].f2 = f2[i];
        p.vowels[i].reps = 2;
        for (auto& s : p.vowels[i].shapes)
        {
            s.f0 = 200.0f;
            s.reps = 1;
        }
    }
    p.haveLevels = true;
    p.noiseFloorDb = -61.5f;
    const auto idle = calibrationStatus (p, false, {}, 0);
    EXPECT_EQ (idle.button, "CALIBRATE");
    // The line shows the widened ranges in whole hertz, cut rather than rounded: 300 / 1.12 =
    // 267.9 gives 267, and 2300 * 1.12 gives 2576. Five vowels with two shapes each are the 10
    // templates.
    EXPECT_EQ (idle.line, "F1 267-840  F2 714-2576 Hz  |  10 tmpl  floor -61.5 dB");
    p.haveLevels = false;
    for (auto& v : p.vowels)
        v.shapes = {};
    EXPECT_EQ (calibrationStatus (p, false, {}, 0).line, "F1 267-840  F2 714-2576 Hz  |  no tmpl  no level cal");

    EXPECT_EQ (calibrationStatus (p, true, "Hold OO", 6).line, "Hold OO");
    // Six ticks without a new frame still show the wizard's prompt; the seventh replaces it with
    // the hint about the microphone.
    EXPECT_EQ (calibrationStatus (p, true, "Hold OO", 7).line, "No input - check the mic below");
    EXPECT_EQ (calibrationStatus (p, true, "Hold OO", 0).button, "CANCEL");
}

TEST (CalibrationStatus, TheStallCounterCountsTicksWithoutFramesAndResetsOnOne)
{
    CalibrationStallCounter c;
    // An idle tick gives 0. Once running, the count grows for as long as the frame number stays at
    // 5, and a new number sets it back to 0.
    EXPECT_EQ (c.tick (false, 5), 0);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ (c.tick (true, 5), i);
    EXPECT_EQ (c.tick (true, 6), 0);
    EXPECT_EQ (c.tick (true, 6), 1);
}

TEST (FormantScale, TypedTextIsClampedAndNonNumbersGiveTheFloor)
{
    EXPECT_EQ (parseFormantScale ("7"), 4.0f);
    // Text without a number ends at the lower limit of 0.25, the same as a negative one, while
    // 1e999 overflows and is held at the upper limit of 4.
    EXPECT_EQ (parseFormantScale ("abc"), 0.25f);
    EXPECT_EQ (parseFormantScale (" 1.5 "), 1.5f);
    EXPECT_EQ (parseFormantScale ("1e999"), 4.0f);
    EXPECT_EQ (parseFormantScale ("-2"), 0.25f);
}

TEST (ApplyVoiceProfile, TemplatesReachTheAnalysisWholeWhileProfilesChangeQuickly)
{
    // Two profile changes in a row once overwrote the bank the analysis could still be reading.
    TrackerSettings settings;
    std::atomic<bool> stop { false };
    // The writer puts the same number n, running from 1 to 15 and round again, into every slot of
    // a bank. A bank read whole therefore agrees with its own count everywhere, and any mixture of
    // two banks shows up as a difference.
    std::thread writer ([&] {
        TemplateBank bank;
        for (int n = 1; ! stop.load(); n = n % 15 + 1)
        {
            bank.count = n;
            for (auto& v : bank.vectors)
                v.fill ((float) n);
            bank.pitchHz.fill ((float) n);
            bank.classId.fill (n);
            settings.installTemplates (bank);
            // A profile change is rare; a writer that never pauses would starve the reader's
            // retries on a loaded two-core machine instead of testing them.
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });
    int torn = 0;
    for (int i = 0; i < 5000; ++i)
    {
        // A read may come before the first install, so the bank the settings start with has to
        // agree with itself as well.
        const auto bank = settings.templates.read();
        const float n = (float) bank.count;
        // All slots are compared, even those past the count, because the writer fills every one of
        // them. Mismatches are only counted here: an ASSERT would leave the test with the thread
        // still running, and destroying an unjoined std::thread ends the program.
        for (size_t t = 0; t < TemplateBank::maxTemplates; ++t)
            if (bank.vectors[t][15] != n || bank.pitchHz[t] != n || bank.classId[t] != bank.count)
                ++torn;
    }
    // The thread uses settings and stop by reference, so it must have finished before they go out
    // of scope.
    stop.store (true);
    writer.join();
    EXPECT_EQ (torn, 0);
}
