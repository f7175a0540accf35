/*
 * Turns the flags and numbers of a check into the title, lines and buttons a dialog can show.
 * forResult does the main work: it goes through the result in a fixed order, adds one line per
 * finding, then picks the buttons. A hint in the form setupHintFor builds comes back to it as
 * plain text, and actionFor reads a pressed button from its label. No state is kept between calls,
 * so the separator and the first words of the labels must stay in step across these methods.
 */
#include "processor/mpecheck/MpeCheckReport.h"

#include "hosting/scanner/SynthCatalogue.h"

namespace glimmerkey::processor
{
juce::String MpeCheckReport::setupHintFor (const juce::String& synthName, int listedColumn, int midiOutputMode)
{
    // The empty string means "no advice": forResult then leaves the hint line out.
    if (midiOutputMode != 0 || synthName.isEmpty())
        return {};
    const auto separator = juce::String::charToString ((juce::juce_wchar) 0x1f);
    switch (listedColumn)
    {
        case 0: return {};
        case 1:
            return synthName + " is not MPE-compatible" + separator
                   + "Switch the output to PW (click the MPE pill) and match its pitch bend range to hear bends.";
        // Takes column 3 and any value not handled above, so an unexpected column gets the
        // cautious wording rather than a claim that the synth lacks MPE.
        default:
            return synthName + " is not in the MPE list" + separator
                   + "If bends don't sound: switch the output to PW (MPE pill) and match the pitch bend range.";
    }
}

MpeCheckReport MpeCheckReport::whileRunning (const juce::String& synthName)
{
    MpeCheckReport report;
    report.title = "Checking " + synthName + "...";
    report.lines.push_back ({ "Listening to a hidden copy of " + synthName + " (the one you play is not touched).",
                              Kind::working });
    return report;
}

MpeCheckReport MpeCheckReport::forResult (const MpeCheckResult& r, const juce::String& synthName,
                                          const juce::String& setupHint, int midiOutputMode)
{
    MpeCheckReport report;
    report.title = "MPE check: " + synthName;
    auto add = [&report] (const juce::String& text, Kind kind) { report.lines.push_back ({ text, kind }); };
    const juce::String sent (r.sentRange);

    // An error wins over the findings: a probe that stopped half-way may have set some flags
    // already, and none of them becomes a line.
    if (r.error.isNotEmpty())
        add ("The check could not run: " + r.error, Kind::problem);
    else if (r.madeSound)
    {
        // Without a pitch the probe skips both bend tests, so the MPE and range lines below stay
        // out, while pressure and slide are still reported.
        if (! r.hasPitch)
            add ("This patch has no clear pitch (a pad or noise?), so bends can't be measured. Try a simple patch.",
                 Kind::hint);
        if (r.mpeTested)
        {
            if (r.mpeOn)
                add ("MPE is on: each note bends on its own.", Kind::good);
            else
            {
                add ("MPE is off: a bend on one note moves every note.", Kind::problem);
                if (setupHint.isNotEmpty())
                    add (hosting::SynthCatalogue::guideTextForDisplay (setupHint), Kind::hint);
            }
        }
        // The range is only judged with MPE on; otherwise the advice is about the output mode and
        // no match button appears.
        if (r.bendTested && r.mpeOn)
        {
            if (r.rangeMatches)
                add ("Bend range matches: Glimmerkey's " + sent + " semitones land exactly.", Kind::good);
            else if (r.measuredRange >= 1)
            {
                // For example, 48 sent and 24 measured reads as "narrower", and 24 becomes the
                // range on offer. A measured range of 0 is unknown and adds no line.
                add (synthName + " bends " + juce::String (r.measuredRange) + " semitones where Glimmerkey sends " + sent
                         + ", so your bends come out " + (r.measuredRange < r.sentRange ? "narrower" : "wider")
                         + " than drawn.",
                     Kind::problem);
                report.matchRange = r.measuredRange;
            }
        }
        if (r.pressureTested)
            add (r.pressureChanges ? "Pressure changes the sound."
                                   : "Pressure doesn't change this patch (map it in the synth to use it).",
                 r.pressureChanges ? Kind::good : Kind::hint);
        if (r.slideTested)
            add (r.slideChanges ? "Slide (CC74) changes the sound."
                                : "Slide (CC74) doesn't change this patch (map it in the synth to use it).",
                 r.slideChanges ? Kind::good : Kind::hint);
        if (midiOutputMode != 0)
            add ("Glimmerkey is sending Pitch Wheel right now, not MPE.", Kind::hint);
    }
    else
        add (synthName + " made no sound for a plain note (A3). Try a simple patch, then check again.", Kind::problem);

    if (report.matchRange >= 1)
        report.buttons.add ("Match bend range (" + juce::String (report.matchRange) + ")");
    report.buttons.add ("Check again");
    if (r.mpeTested && ! r.mpeOn)
        report.buttons.add ("Use Pitch Wheel instead");
    return report;
}

MpeCheckReport::Action MpeCheckReport::actionFor (const juce::String& buttonLabel)
{
    // Only the start is compared, because this label carries a number, as in "Match bend range
    // (24)". An unknown label falls through to usePitchWheel, so a new button needs its own test
    // here and a distinct first word.
    if (buttonLabel.startsWith ("Match"))
        return Action::matchRange;
    if (buttonLabel.startsWith ("Check"))
        return Action::checkAgain;
    return Action::usePitchWheel;
}

juce::String MpeCheckReport::matchedToast (int range)
{
    return "MPE bend range set to " + juce::String (range) + " to match the synth";
}
} // namespace glimmerkey::processor
