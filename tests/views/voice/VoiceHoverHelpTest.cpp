// The panel's own hover help: what the MONITOR and RECORD pills do, what each collapsed stage of
// the guided setup measures, and nothing anywhere else.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"
#include "views/voice/setup/GuidedSetupView.h"
#include "voice/profile/VoiceProfile.h"
#include "voice/setup/GuidedSetup.h"

using namespace glimmerkey;
using namespace glimmerkey::views;

namespace
{
// Adds nothing to the shared fixture; it only gives these tests a suite name of their own while
// open() comes from the base.
struct VoiceHoverHelp : test::VoicePanelFixture
{
};
} // namespace

// The help here belongs to the panel itself and depends on where the mouse was last moved, so
// every case moves first and asks the panel, not a child control, for its text.
TEST_F (VoiceHoverHelp, ThePillsExplainThemselvesAndTheRestOfThePanelSaysNothing)
{
    auto& p = open();
    p.setVisible (true);
    p.selectTab (VoiceSettingsComponent::tabInput);
    test::ComponentBench bench (p);
    // The points come from the layout the panel last worked out, so the test follows the pills if
    // they are moved.
    const auto& l = p.lastLayout();
    struct Case
    {
        juce::Point<int> at;
        const char* text;
    } cases[] = {
        { l.recordPill.getCentre(),
          "RECORD: arms a take - it does not start one.\nPress PLAY and the take captures while the transport runs, printing "
          "notes with their pitch curves (and CC/MPE from ROUTES) when you stop.\nTIP: independent of MONITOR - you can "
          "record without hearing yourself, or hear yourself without recording." },
        { l.monitorPill.getCentre(),
          "MONITOR: hear your input through the synth as you play.\nNothing is captured - this is only listening.\nTIP: on "
          "headphones. Through speakers the synth feeds back into the mic." },
        { l.meter.getCentre(), "" },
        { l.micFileSwitch.getCentre(), "" },
    };
    for (const auto& c : cases)
    {
        // An area that was never laid out is an empty rectangle with its centre at (0, 0). Without
        // this check the two cases that expect no text could pass on a control that has no place
        // in the panel.
        ASSERT_FALSE (c.at.isOrigin());
        bench.mouseMove (c.at);
        EXPECT_EQ (p.getTooltip(), juce::String (c.text)) << c.at.toString();
    }
}

// Needs no panel: the view is built straight on a GuidedSetup. Stage numbers run from 0 to 2 and
// index both the texts and the header areas, while -1 stands for no stage.
TEST (VoiceStageHelp, EachCollapsedStageHeaderSaysWhatItMeasuresAndTheOpenOneDoesNot)
{
    voice::VoiceProfile profile;
    voice::GuidedSetup::Services services;
    // The written return type matters: without it the lambda would return a copy of the profile,
    // not the one declared above. That profile is declared before the setup and the view, so it
    // outlives both.
    services.profile = [&]() -> voice::VoiceProfile& { return profile; };
    voice::GuidedSetup setup { services };
    GuidedSetupView view (setup, prefs::ThemeStore::instance());
    // A new component has no size, so it gets one before the centres of its headers are asked for.
    view.setSize (460, 400);
    test::ComponentBench bench (view);
    const char* texts[] = {
        "Three short takes: your room, your quietest real note, your loudest. Sets Gate On, Gate Off and the Loudness "
        "Range (QUIET / FULL on INPUT).",
        "Two 5-second captures: lowest note, then highest. Sets the trusted range (RANGE on TUNE); notes an octave "
        "outside it fold back in as octave errors.",
        "One armed pass, ten short holds. Sets your own F1/F2 vowel space and the brightness curve behind the JAW and "
        "TONGUE routes.",
    };
    // The loop below expects help from all three headers, which holds only while every stage is
    // collapsed.
    ASSERT_EQ (setup.openStage, -1);
    for (int s = 0; s < 3; ++s)
    {
        bench.mouseMove (view.layoutAreas().stages[(size_t) s].getCentre());
        EXPECT_EQ (view.hoveredStage(), s);
        EXPECT_EQ (view.getTooltip(), juce::String (texts[s])) << s;
        EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }

    // The open stage's header is still a button, but neither lights nor explains itself.
    setup.clickStage (1);
    ASSERT_EQ (setup.openStage, 1);
    // The areas are asked for again after the click, so the point belongs to the layout with stage
    // 1 open.
    bench.mouseMove (view.layoutAreas().stages[1].getCentre());
    // The pointer is on the header of stage 1, yet no stage counts as hovered; only the hand
    // cursor stays.
    EXPECT_EQ (view.hoveredStage(), -1);
    EXPECT_EQ (view.getTooltip(), juce::String());
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    bench.mouseMove (view.layoutAreas().stages[2].getCentre());
    EXPECT_EQ (view.hoveredStage(), 2);
    // Opening stage 1 does not shift the numbering: the last header still answers as 2 and gives
    // the third text.
    EXPECT_EQ (view.getTooltip(), juce::String (texts[2]));

    // Leaving the view clears the lit header; away from every header the help is empty.
    bench.mouseMove ({ 2, view.getHeight() - 2 });
    // In a view 400 high the point is (2, 398), the bottom left corner.
    EXPECT_EQ (view.hoveredStage(), -1);
    EXPECT_EQ (view.getTooltip(), juce::String());
    // 3 is one past the last stage and must give empty text.
    EXPECT_EQ (GuidedSetupView::stageHelp (3), juce::String());
}

// These texts sit on the controls themselves, so they are read directly and no mouse is moved.
TEST_F (VoiceHoverHelp, TheOutTabsTogglesSayWhatTheyDoAndTwoOfThemShowAHand)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabOut);
    struct Case
    {
        // The tooltip base class lets controls of different types share one table.
        juce::SettableTooltipClient* control;
        const char* text;
    } cases[] = {
        { &p.out.scanOverlay, "After a take, analyze the recording into the piano-roll spectrogram overlay. Off by default - the "
                              "notes are usually what you want; the WAV is kept either way (drag it out below)." },
        { &p.out.liveTrace, "Draw the pitch and expression of the note you are singing RIGHT NOW, on the roll where it will "
                            "land. It clears as each note commits, so it leads into the real note instead of covering it." },
        { &p.tune.keepInKey, "Notes commit to the nearest note of the locked key - the roll's key lock or the key picked in mic "
                             "setup. With no key lock this does nothing. TUNE pulls the PITCH; this decides the NOTE." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.control->getTooltip(), juce::String (c.text));
    // Only the start of this text and the end of the next are pinned; the wording between can
    // change without failing the test.
    EXPECT_TRUE (p.out.polish.getTooltip().startsWith ("Final pass over notes printed from a voice take - the same chain"));
    EXPECT_TRUE (p.out.switchAt.getTooltip().endsWith ("so boundary wobble never fires."));
    // The value is shown without decimals: 60.0 reads "60 cents".
    EXPECT_EQ (p.out.switchAt.getTextFromValue (60.0), "60 cents");
    const juce::MouseCursor hand (juce::MouseCursor::PointingHandCursor);
    EXPECT_EQ (p.out.liveTrace.getMouseCursor(), hand);
    EXPECT_EQ (p.out.polish.getMouseCursor(), hand);
}

// Controls of five groups are read with no tab selected, so their help has to be in place once the
// panel is open, not first when a tab is shown.
TEST_F (VoiceHoverHelp, RangeHelpNamesBothEndsAndTheTabsControlsSayWhatTheyDo)
{
    auto& p = open();
    struct Case
    {
        juce::SettableTooltipClient* control;
        const char* text;
    } cases[] = {
        { &p.input.noteOn, "How loud you must be before a note STARTS. A threshold - whether there is a note at all. (Loudness "
                           "Range on INPUT is a different job: how loud maps to expression once a note exists.)\nLowest: starts "
                           "on almost anything, including breath\nHighest: only starts on strong singing\nTIP: Green marker on "
                           "the meter. Raise this first if stray notes appear between phrases." },
        { &p.input.highCut, "Removes everything above this frequency.\nLowest: cuts into the voice itself\nHighest: off, nothing cut" },
        { &p.track.release, "How long a note is held after you stop.\nLowest: cuts off the moment you stop\nHighest: rings on after "
                            "you stop\nTIP: Longer smooths over gaps between words." },
        { &p.out.octave, "Shifts every note by whole octaves.\nUse when your range sits below the synth patch you are playing." },
        { &p.tune.high, "Top of the trusted range. The pitch lane dims outside it and flags RANGE when you sing past either end." },
        { &p.trig.deletePad, "Remove this trigger and its takes." },
        { &p.trig.clearPad, "Throw away this trigger's takes and start again." },
        { &p.trig.noteSelector, "The MIDI note this trigger fires." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.control->getTooltip(), juce::String (c.text));

    // Note Entry: what it is, the chosen mode, then the tip; its items name what each mode is for.
    auto& entry = p.track.noteEntry;
    // getItemText takes a position counted from 0, but setSelectedId below takes an item's id.
    // Position 3 is Staccato, while id 3 selects MELODY.
    EXPECT_EQ (entry.getItemText (0), "Instant - lowest delay");
    EXPECT_EQ (entry.getItemText (3), "Staccato - one per hit");
    // The synchronous notification runs the change handlers before the call returns, so the
    // tooltip can be read on the next line without pumping messages.
    entry.setSelectedId (3, juce::sendNotificationSync);
    const auto tip = entry.getTooltip();
    EXPECT_TRUE (tip.startsWith ("How long to wait before believing your pitch."));
    // Blank lines separate the three parts, so this also checks that the mode's text starts a
    // paragraph of its own.
    EXPECT_TRUE (tip.contains ("\n\nMELODY - waits about 93 ms"));
    EXPECT_TRUE (tip.endsWith ("\n\nTIP: the Delay readout at the bottom shows what this costs here. Live play only - recorded "
                               "takes are always re-analysed at full accuracy."));
}
