// Hearing a chord with the Stamp tool: the preview it plays, the held audition key, Space and
// its play-along, through the roll's bench over a real processor.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/support/RollBench.h"
#include "support/HostXErrorHandler.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
struct ChordAuditionRoll
{
    RollBench bench { RollBench::Options { 1400, 800, 1.0f, true } };
    glimmerkey::prefs::Preferences& prefs = glimmerkey::prefs::Preferences::instance();
    const bool whilePlaying = prefs.auditionWhilePlaying;
    const juce::String auditionKey = prefs.stampAuditionKey;

    ChordAuditionRoll()
    {
        prefs.stampAuditionKey = {}; // Shift+Space
        bench.state().tool.tool = pr::toolStamp;
        bench.showAround (4.0, 62.0);
        bench.moveTo (14.0, 62.0); // clear of the Stamp panel
    }
    ~ChordAuditionRoll()
    {
        prefs.auditionWhilePlaying = whilePlaying;
        prefs.stampAuditionKey = auditionKey;
        bench.processor()->localPlayback().playing = false;
    }
    const pr::StampAuditionState& audition()
    {
        return bench.roll().context().registries.folderStates.get<pr::StampAuditionState>();
    }
    /** The wheel steps the chord, which sounds it as a preview. */
    void stepChord() { bench.input().wheel (bench.pointAt (14.0, 62.0), glimmerkey::test::wheelOf (0.0f, 1.0f)); }
    int directNoteOns()
    {
        int ons = 0;
        for (const auto& m : bench.postedMidi())
            if (m.isNoteOn() && m.getChannel() >= 2 && m.getChannel() <= 9)
                ++ons;
        return ons;
    }
};
} // namespace

TEST (ChordAudition, AChordThatChangesWhileItsPreviewSoundsPlaysAsAPreviewAgain)
{
    ChordAuditionRoll roll;
    roll.stepChord();
    ASSERT_TRUE (roll.audition().previewActive);
    roll.bench.moveTo (14.0, 65.0);
    EXPECT_EQ (roll.audition().soundingRow, 65);
    EXPECT_TRUE (roll.audition().previewActive) << "the new row's chord replaces the preview, curves and arpeggio included";
    EXPECT_FALSE (roll.audition().localHeld);
}

TEST (ChordAudition, SpaceStopsTheChordThatSounds)
{
    ChordAuditionRoll roll;
    roll.stepChord();
    ASSERT_TRUE (roll.audition().previewActive);
    roll.bench.clock().ms += 500;
    EXPECT_TRUE (roll.bench.typeKey ("Space"));
    EXPECT_FALSE (roll.audition().previewActive);
    EXPECT_TRUE (roll.audition().notes.empty());
    roll.bench.roll().keyStateChanged (false);
}

TEST (ChordAudition, TheAuditionKeyEndsASpacePlayAlong)
{
    ChordAuditionRoll roll;
    auto& audition = roll.bench.state().audition;
    EXPECT_TRUE (roll.bench.typeKey ("Space"));
    roll.bench.roll().keyStateChanged (false); // a tap: the play-along goes on
    ASSERT_TRUE (audition.mouseAudition);
    roll.bench.clock().ms += 500;
    EXPECT_TRUE (roll.bench.typeKey ("Shift+Space"));
    EXPECT_FALSE (audition.mouseAudition) << "the held chord takes over from the play-along";
    EXPECT_FALSE (audition.spaceHeld);
    EXPECT_TRUE (roll.audition().keyHeld);
}

TEST (ChordAudition, TheHeldKeySoundsOverTheSongOnlyWhereAuditionsWhilePlayingAreAllowed)
{
    for (const bool allowed : { false, true })
    {
        SCOPED_TRACE (allowed ? "allowed" : "kept quiet");
        ChordAuditionRoll roll;
        roll.prefs.auditionWhilePlaying = allowed;
        roll.bench.processor()->localPlayback().playing = true;
        roll.bench.postedMidi();
        EXPECT_TRUE (roll.bench.typeKey ("Shift+Space"));
        EXPECT_FALSE (roll.audition().previewActive) << "no preview over the song";
        if (allowed)
            EXPECT_GT (roll.directNoteOns(), 0) << "the chord is struck directly";
        else
            EXPECT_EQ (roll.directNoteOns(), 0);
        roll.bench.roll().keyStateChanged (false);
    }
}

// A preview started with a button down lasts while the button is held, as the window's events left
// the buttons; asking the display server instead (which on X also makes the next pointer event
// take its buttons from the server) saw no button here and ended the preview mid-gesture.
TEST (ChordAudition, APreviewStartedWithAButtonDownLastsUntilTheWindowsEventsLetItGo)
{
    ChordAuditionRoll roll;
    struct HeldButtons
    {
        const juce::ModifierKeys before = juce::ModifierKeys::currentModifiers;
        ~HeldButtons() { juce::ModifierKeys::currentModifiers = before; }
    } restore;
    // With a window of its own on the display the framework's realtime answer asks the server.
    juce::Component window;
    window.setSize (20, 20);
    glimmerkey::test::installHostXErrorHandler(); // a bare X server has no window manager
    window.addToDesktop (0);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    roll.stepChord();
    ASSERT_TRUE (roll.audition().previewActive);
    EXPECT_TRUE (roll.audition().mouseHeld);
    roll.bench.clock().ms += 1000;
    roll.bench.tick();
    EXPECT_TRUE (roll.audition().previewActive) << "the button still holds the preview past its own 600 ms";

    juce::ModifierKeys::currentModifiers = {}; // the release has been handled
    roll.bench.tick();
    EXPECT_FALSE (roll.audition().previewActive);
}
