// What the MPE-check dialog says for each kind of finding, and which buttons it offers.
#include "processor/mpecheck/MpeCheckReport.h"

#include <gtest/gtest.h>

using glimmerkey::processor::MpeCheckReport;
using glimmerkey::processor::MpeCheckResult;
using Kind = MpeCheckReport::Kind;

namespace
{
// A finding where each part of the check ran but no range match and no controller effect was
// found. Tests set just the fields they are about; those left out here keep their defaults.
MpeCheckResult soundingWithPitch()
{
    MpeCheckResult r;
    r.madeSound = r.hasPitch = true;
    r.mpeTested = r.mpeOn = true;
    r.bendTested = true;
    r.sentRange = 48;
    r.pressureTested = r.slideTested = true;
    return r;
}

// Puts the number of the line's kind in front of its text, so one comparison covers kind, wording
// and order. In the expected strings 0 marks a good finding, 1 a problem and 2 a hint, so
// reordering the Kind values breaks them.
juce::StringArray texts (const MpeCheckReport& report)
{
    juce::StringArray out;
    for (const auto& line : report.lines)
        out.add (juce::String ((int) line.kind) + " " + line.text);
    return out;
}
} // namespace

TEST (MpeCheckReport, MatchingRangeAndExpressionAreAllGood)
{
    auto r = soundingWithPitch();
    r.rangeMatches = true;
    r.measuredRange = 48;
    r.pressureChanges = true;
    const auto report = MpeCheckReport::forResult (r, "Lush", "", 0);
    EXPECT_EQ (report.title, "MPE check: Lush");
    EXPECT_EQ (texts (report), juce::StringArray ({ "0 MPE is on: each note bends on its own.",
                                                    "0 Bend range matches: Glimmerkey's 48 semitones land exactly.",
                                                    "0 Pressure changes the sound.",
                                                    "2 Slide (CC74) doesn't change this patch (map it in the synth to use it)." }));
    EXPECT_EQ (report.buttons, juce::StringArray ({ "Check again" }));
    // 0 means there is no range to match, in step with the missing "Match bend range" button.
    EXPECT_EQ (report.matchRange, 0);
}

TEST (MpeCheckReport, NarrowerOrWiderRangeOffersToMatchIt)
{
    struct Case
    {
        int measured;
        const char* word;
    };
    // The sent range is 48, so 2 and 96 test one range on each side of it.
    for (const auto& c : { Case { 2, "narrower" }, Case { 96, "wider" } })
    {
        SCOPED_TRACE (c.measured);
        auto r = soundingWithPitch();
        r.measuredRange = c.measured;
        r.slideChanges = true;
        const auto report = MpeCheckReport::forResult (r, "Lush", "", 0);
        const auto m = juce::String (c.measured);
        // The lines keep a fixed order, MPE, bend, pressure, slide, which is why the bend is read
        // at index 1 and the slide at index 3.
        EXPECT_EQ (texts (report)[1], "1 Lush bends " + m + " semitones where Glimmerkey sends 48, so your bends come out "
                                          + c.word + " than drawn.");
        EXPECT_EQ (texts (report)[3], "0 Slide (CC74) changes the sound.");
        EXPECT_EQ (report.buttons, juce::StringArray ("Match bend range (" + m + ")", "Check again"));
        // The number in the button's label is also handed over as a value.
        EXPECT_EQ (report.matchRange, c.measured);
    }
}

TEST (MpeCheckReport, MpeOffShowsTheSynthsHintAndOffersPitchWheel)
{
    auto r = soundingWithPitch();
    r.mpeOn = false;
    r.measuredRange = 2; // a range found with MPE off is not worth matching
    // Character 0x1f separates the steps of a guide; the report shows it as "; ".
    const auto hint = juce::String ("Settings > MIDI") + juce::String::charToString (0x1f) + "turn MPE on";
    const auto report = MpeCheckReport::forResult (r, "Lush", hint, 1);
    const auto lines = texts (report);
    EXPECT_EQ (lines[0], "1 MPE is off: a bend on one note moves every note.");
    EXPECT_EQ (lines[1], "2 Settings > MIDI; turn MPE on");
    EXPECT_EQ (lines[lines.size() - 1], "2 Glimmerkey is sending Pitch Wheel right now, not MPE.");
    // Joining the lines lets one search prove that none of them mentions the measured range of 2.
    EXPECT_FALSE (lines.joinIntoString ("|").contains ("bends 2"));
    EXPECT_EQ (report.buttons, juce::StringArray ({ "Check again", "Use Pitch Wheel instead" }));

    // A guide of one step ends in the separator; it shows as that step alone.
    const auto oneStep = juce::String ("Turn MPE on") + juce::String::charToString (0x1f);
    // r still says MPE is off, so the hint again comes second. Without dropping the empty last
    // step the line would end in "; ".
    EXPECT_EQ (texts (MpeCheckReport::forResult (r, "Lush", oneStep, 1))[1], "2 Turn MPE on");
}

TEST (MpeCheckReport, NoPitchNoSoundAndErrorsEachGetTheirOwnLine)
{
    // hasPitch stays false, so there are no MPE and bend lines, yet pressure is still reported
    // because it can be judged without a pitch. Slide was not tested and gets no line.
    MpeCheckResult pad;
    pad.madeSound = true;
    pad.pressureTested = pad.pressureChanges = true;
    EXPECT_EQ (texts (MpeCheckReport::forResult (pad, "Pad", "", 0)),
               juce::StringArray ({ "2 This patch has no clear pitch (a pad or noise?), so bends can't be measured. Try a simple patch.",
                                    "0 Pressure changes the sound." }));

    // Everything is at its default, so madeSound is false. The last argument is 1, as in the
    // MPE-off test, but no Pitch Wheel line follows: without sound the report is this one line.
    MpeCheckResult silent;
    EXPECT_EQ (texts (MpeCheckReport::forResult (silent, "Quiet", "", 1)),
               juce::StringArray ({ "1 Quiet made no sound for a plain note (A3). Try a simple patch, then check again." }));

    // madeSound is false here too, but the error wins: the report says why the check failed and
    // not that the synth was silent.
    MpeCheckResult failed;
    failed.error = "could not load a second copy";
    const auto report = MpeCheckReport::forResult (failed, "Gone", "", 0);
    EXPECT_EQ (texts (report), juce::StringArray ({ "1 The check could not run: could not load a second copy" }));
    EXPECT_EQ (report.buttons, juce::StringArray ({ "Check again" }));
}

TEST (MpeCheckReport, RunningShowsOneWorkingLineAndNoButtons)
{
    const auto report = MpeCheckReport::whileRunning ("Lush");
    EXPECT_EQ (report.title, "Checking Lush...");
    // An ASSERT, because the next lines index into the list.
    ASSERT_EQ (report.lines.size(), 1u);
    EXPECT_EQ (report.lines[0].kind, Kind::working);
    EXPECT_EQ (report.lines[0].text, "Listening to a hidden copy of Lush (the one you play is not touched).");
    EXPECT_TRUE (report.buttons.isEmpty());
}

TEST (MpeCheckReport, ButtonsActByTheirLabel)
{
    // Buttons are told apart by their text alone, so these labels must stay the same as those
    // forResult produces. The number in the brackets varies with the measured range.
    EXPECT_EQ (MpeCheckReport::actionFor ("Match bend range (2)"), MpeCheckReport::Action::matchRange);
    EXPECT_EQ (MpeCheckReport::actionFor ("Check again"), MpeCheckReport::Action::checkAgain);
    EXPECT_EQ (MpeCheckReport::actionFor ("Use Pitch Wheel instead"), MpeCheckReport::Action::usePitchWheel);
    EXPECT_EQ (MpeCheckReport::matchedToast (2), "MPE bend range set to 2 to match the synth");
}
