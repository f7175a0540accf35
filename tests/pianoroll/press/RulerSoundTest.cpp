// The ruler-sound chip over the keys' corner of the ruler: its hint says whether the ruler plays
// what lies under it, a click switches that (and what plays stops), and a drag along the ruler
// sounds the notes it crosses only while it is on.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/keys/PreviewAuditions.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace rulersound
{
RollBench::Options withProcessor()
{
    RollBench::Options o;
    o.withProcessor = true;
    return o;
}

int noteOns (RollBench& bench)
{
    int n = 0;
    for (const auto& m : bench.postedMidi())
        n += m.isNoteOn() ? 1 : 0;
    return n;
}

int noteOffs (RollBench& bench)
{
    int n = 0;
    for (const auto& m : bench.postedMidi())
        n += m.isNoteOff() ? 1 : 0;
    return n;
}

struct RulerSoundRoll
{
    RollBench bench { withProcessor() };
    bool before = glimmerkey::prefs::Preferences::instance().rulerSound;

    RulerSoundRoll()
    {
        glimmerkey::prefs::Preferences::instance().rulerSound = true;
        bench.showAround (0.0, 60.0);
        bench.state().view.scrollX = 0.0f;
        bench.addNote (60, 1.0, 2.0);
        bench.addNote (64, 5.0, 2.0);
        bench.tick();
        bench.paintReport();
    }
    ~RulerSoundRoll() { glimmerkey::prefs::Preferences::instance().rulerSound = before; }

    juce::Rectangle<float> chip() { return bench.roll().surface().layout().boundsOf ("rulerSound"); }
    juce::Point<int> onRuler (double beat)
    {
        const auto geo = bench.geometry();
        return { juce::roundToInt (geo.beatToX (beat)), (int) geo.noteGridArea().getY() - 6 };
    }
};

TEST (RulerSound, TheChipSaysWhatItDoesAndAClickSwitchesIt)
{
    RulerSoundRoll r;
    const auto chip = r.chip();
    ASSERT_FALSE (chip.isEmpty());
    EXPECT_LT (chip.getRight(), r.bench.geometry().noteGridArea().getX()) << "over the keys' corner of the ruler";
    r.bench.moveToPoint (chip.getCentre().roundToInt());
    EXPECT_EQ (r.bench.state().hover.controlHint,
               "Hear the ruler: ON  |  Click: toggle  |  Drag the ruler to hear what's under it  |  Alt+Right-drag the grid: hear any moment");
    glimmerkey::test::writeReviewPicture (r.bench.render().getClippedImage ({ 0, 0, 300, 120 }), "ruler-sound-on.png");

    r.bench.pressAt (chip.getCentre().roundToInt());
    r.bench.release();
    EXPECT_FALSE (glimmerkey::prefs::Preferences::instance().rulerSound);
    r.bench.moveToPoint (chip.getCentre().roundToInt() + juce::Point<int> (1, 0));
    EXPECT_TRUE (r.bench.state().hover.controlHint.startsWith ("Hear the ruler: OFF  |  Click: toggle"));
    glimmerkey::test::writeReviewPicture (r.bench.render().getClippedImage ({ 0, 0, 300, 120 }), "ruler-sound-off.png");
    r.bench.pressAt (chip.getCentre().roundToInt(), juce::ModifierKeys::rightButtonModifier);
    r.bench.release();
    EXPECT_FALSE (glimmerkey::prefs::Preferences::instance().rulerSound) << "the right button does not switch it";
}

TEST (RulerSound, ADragAlongTheRulerSoundsWhatLiesUnderItOnlyWhileItIsOn)
{
    RulerSoundRoll r;
    r.bench.postedMidi();
    r.bench.pressAt (r.onRuler (0.5));
    r.bench.dragToPoint (r.onRuler (2.0));
    EXPECT_EQ (noteOns (r.bench), 1) << "the note under beat 2";
    r.bench.dragToPoint (r.onRuler (6.0));
    EXPECT_EQ (noteOns (r.bench), 1) << "the next note, the first one ended";
    r.bench.release();
    EXPECT_GE (noteOffs (r.bench), 1) << "letting go ends what the ruler played";

    // Switched off while a drag sounds: the sound stops at once; a drag then plays nothing.
    r.bench.pressAt (r.onRuler (2.0));
    r.bench.dragToPoint (r.onRuler (2.5));
    r.bench.release();
    r.bench.postedMidi();
    glimmerkey::prefs::Preferences::instance().rulerSound = false;
    r.bench.pressAt (r.onRuler (0.5));
    r.bench.dragToPoint (r.onRuler (6.0));
    r.bench.release();
    EXPECT_EQ (noteOns (r.bench), 0);
}

TEST (RulerSound, SwitchingItOffStopsWhatThePreviewPlays)
{
    RulerSoundRoll r;
    // A preview sounding (as a scrub leaves it), then the chip clicked off: it stops.
    glimmerkey::pianoroll::previews::auditionAtBeat (r.bench.roll().context(), 2.0);
    EXPECT_EQ (noteOns (r.bench), 1);
    r.bench.pressAt (r.chip().getCentre().roundToInt());
    r.bench.release();
    EXPECT_EQ (noteOffs (r.bench), 1);
    // Clicked on again, nothing is left to stop.
    r.bench.pressAt (r.chip().getCentre().roundToInt());
    r.bench.release();
    EXPECT_EQ (noteOffs (r.bench), 0);
}
} // namespace rulersound
