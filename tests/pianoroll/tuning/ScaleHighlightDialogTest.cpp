// The scale-highlight panel: opened on the roll, clicked like a user would, and what the roll
// shows and does as a result.
#include "TuningSnapFixture.h"

#include "pianoroll/panels/KeyboardMidiDialog.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "pianoroll/tuning/ScaleHighlightPanel.h"
#include "support/ComponentBench.h"

using namespace glimmerkey;
using glimmerkey::test::ComponentBench;
using glimmerkey::test::TuningSnapRoll;

namespace
{
class ScaleHighlightPanel : public TuningSnapRoll
{
protected:
    // Valid only while the panel is open: the pointer is null before opening and again after Done.
    pianoroll::ScaleHighlightDialog& dialog() { return *folder().scaleDialog; }
    // Turns the centre of a rectangle in the panel's coordinates into a point on the roll, where
    // the clicks are sent. The position is read afresh on each call, so a panel that has moved or
    // grown is still hit.
    juce::Point<int> onRoll (juce::Rectangle<float> inDialog)
    {
        return (inDialog.getCentre() + dialog().getPosition().toFloat()).toInt();
    }
};
} // namespace

TEST_F (ScaleHighlightPanel, GuessesTheKeyFromTheNotesTheFirstTime)
{
    // The pitches A, C, D, E and F fit both C major and A minor, so the weight has to decide: A
    // sounds for 3 × 2.0 + 0.5 = 6.5 of 8.5 beats in all.
    for (const int key : { 57, 60, 64, 57, 69, 62, 65, 57 })
        bench.addNote (key, 0.0, key == 57 ? 2.0 : 0.5); // A minor, A weighted
    pianoroll::scalehighlight::open (ctx(), bench.roll());
    ASSERT_NE (folder().scaleDialog, nullptr);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_TRUE (dialog().keyWasGuessed);
    // Pitch class 9 is A (57 % 12), and scale index 1 is minor.
    EXPECT_EQ (dialog().rootPitchClass, 9);
    EXPECT_EQ (dialog().scaleIndex, 1);
    EXPECT_EQ (dialog().getHeight(), 176); // off: the short panel
    EXPECT_EQ (dialog().getRight(), bench.roll().getWidth() - 20);
}

TEST_F (ScaleHighlightPanel, TurningItOnLightsTheKeyAndGrowsThePanel)
{
    bench.addNote (61, 0.0, 1.0);
    bench.addNote (62, 1.0, 1.0);
    pianoroll::scalehighlight::open (ctx(), bench.roll());
    bench.render(); // lays the panel out
    const auto scaleRow = dialog().scaleRowRect;
    // Moving the left edge to 12 past the switch's x and then setting a width of 20 puts the click
    // 22 to the right of that x, at the row's mid-height.
    bench.input().click (onRoll (scaleRow.withLeft (dialog().scaleSwitchX + 12.0f).withWidth (20.0f)));
    EXPECT_TRUE (dialog().enabled);
    EXPECT_TRUE (bench.state().scale.highlight);
    EXPECT_TRUE (bench.state().scale.keyChosen);
    // Switched on, the panel is 280 taller than its short form of 176.
    EXPECT_EQ (dialog().getHeight(), 456);

    // Root D: the roll takes it at once; its cell is painted in the accent.
    auto image = bench.render();
    // Root cells are indexed by pitch class, so 2 is D.
    bench.input().click (onRoll (dialog().rootCell (2)));
    EXPECT_EQ (bench.state().scale.root, 2);
    image = bench.render();
    keepPicture (image, "scale-highlight-panel");
    // The picture shows the whole roll, so the cell is shifted by the panel's position before its
    // pixel is read.
    const auto cell = dialog().rootCell (2).translated ((float) dialog().getX(), (float) dialog().getY());
    const auto centre = ComponentBench::pixel (image, cell.getCentre().toInt().translated (6, 6));
    EXPECT_GT (centre.getBrightness(), 0.25f);

    // The out-of-scale line counts the pattern's notes outside D major (61 is C#: inside).
    bench.input().click (onRoll (dialog().scaleCell (0)));
    bench.render();
    EXPECT_EQ (dialog().outOfScaleText, "0 in pattern");
    bench.input().click (onRoll (dialog().scaleCell (1))); // D minor: C# is outside
    bench.render();
    EXPECT_EQ (dialog().outOfScaleText, "1 in pattern");
    EXPECT_TRUE (dialog().outOfScaleActionAvailable);
    // C# (61) lies between C and D, which are both in D minor. Only the toast is checked here, not
    // which neighbour the note moved to.
    bench.input().click (onRoll (dialog().snapRect));
    EXPECT_EQ (bench.toast(), "Snapped 1 note to D minor");

    bench.input().click (onRoll (dialog().doneRect));
    // Done destroys the panel, so dialog() can't be used from here on. The chosen scale is read
    // from the roll's state, which keeps it (1 is minor).
    EXPECT_EQ (folder().scaleDialog, nullptr);
    EXPECT_EQ (bench.state().scale.mode, 1);
}

TEST_F (ScaleHighlightPanel, PredictorTintsTheKeysRowsByTheirIntervalToThePrimaryNote)
{
    const int id = bench.addNote (60, 4.0, 1.0);
    // Scrolls before any point is worked out, because pointAt depends on the current view.
    bench.showAround (6.0, 64.0);
    // The selection is written directly, and the primary note has to be set along with it: the
    // tint is measured from that note.
    bench.state().selection.notes.insert (id);
    bench.state().selection.primaryId = id;
    bench.state().scale.highlight = true; // C major
    pianoroll::scalehighlight::open (ctx(), bench.roll());
    bench.render();
    // Beside the note, away from the panel: the fifth (G, in the key), the tritone (F#, outside it).
    const auto fifth = bench.pointAt (7.0, 67.0), tritone = bench.pointAt (7.0, 66.0);
    // Taken with the panel already open and Scale already on, so that flipping the predictor
    // switch is the only change between the two pictures.
    const auto before = bench.render();
    const auto predictorSwitch = dialog().predictorRowRect.withLeft (dialog().toggleSwitchX + 12.0f).withWidth (20.0f);
    bench.input().click (onRoll (predictorSwitch));
    ASSERT_TRUE (bench.state().scale.predictor);
    // The click on the panel must not reach the roll and change the selection, or there would be
    // no primary note left to tint from.
    ASSERT_EQ (bench.state().selection.primaryId, id);
    const auto after = bench.render();
    keepPicture (after, "scale-predictor");
    // Summed channel distance, from 0 for equal colours to 765. A shift of 3 in each channel gives
    // 9 and passes the threshold of 6.
    const auto differs = [] (juce::Colour a, juce::Colour b) {
        return std::abs ((int) a.getRed() - (int) b.getRed()) + std::abs ((int) a.getGreen() - (int) b.getGreen())
               + std::abs ((int) a.getBlue() - (int) b.getBlue());
    };
    EXPECT_GT (differs (ComponentBench::pixel (before, fifth), ComponentBench::pixel (after, fifth)), 6) << "the fifth is tinted";
    EXPECT_EQ (differs (ComponentBench::pixel (before, tritone), ComponentBench::pixel (after, tritone)), 0)
        << "a row outside the key is left alone while Scale is on";

    bench.state().selection.clear();
    EXPECT_EQ (differs (ComponentBench::pixel (before, fifth), ComponentBench::pixel (bench.render(), fifth)), 0)
        << "no primary note, no tint";
}

TEST_F (ScaleHighlightPanel, BrightnessFollowsTheDragAlongItsTrack)
{
    bench.state().scale.highlight = true;
    pianoroll::scalehighlight::open (ctx(), bench.roll());
    bench.render();
    const auto track = dialog().brightnessTrackRect.translated ((float) dialog().getX(), (float) dialog().getY());
    // Brightness runs from 0 at the left end of the track to 3 at the right. The click lands one
    // pixel inside the right edge, and the tolerance absorbs that pixel.
    bench.input().click ({ (int) track.getRight() - 1, (int) track.getCentreY() });
    EXPECT_NEAR (dialog().brightness, 3.0f, 0.05f);
    bench.input().click ({ (int) track.getX(), (int) track.getCentreY() });
    EXPECT_NEAR (dialog().brightness, 0.0f, 0.05f);
}

TEST (KeyGuess, EqualBinsGiveCMajorAndNoNotesGiveNoGuess)
{
    // An empty list sets guessed to false, so callers can tell "no notes" from a real guess of C
    // major, whose root and scale index are both 0.
    EXPECT_FALSE (pianoroll::scalehighlight::guessKey ({}).guessed);
    std::vector<model::NoteData> notes;
    // Notes 60 to 71 hit each pitch class once with the same default length, so no key stands out
    // and the tie must fall to root 0, scale 0.
    for (int k = 0; k < 12; ++k)
    {
        model::NoteData n;
        n.noteNumber = 60 + k;
        notes.push_back (n);
    }
    const auto guess = pianoroll::scalehighlight::guessKey (notes);
    EXPECT_TRUE (guess.guessed);
    EXPECT_EQ (guess.root, 0);
    EXPECT_EQ (guess.scaleIndex, 0);
}

TEST_F (ScaleHighlightPanel, KeyboardMidiPanelSwitchesAndMovesTheOctave)
{
    pianoroll::keyboardmidipanel::open (ctx());
    auto* opened = pianoroll::keyboardmidipanel::openPanel (ctx());
    ASSERT_NE (opened, nullptr);
    auto& panel = *opened;
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getWidth(), 380);
    EXPECT_EQ (panel.getRight(), bench.roll().getWidth() - 20);
    // The panel's callbacks are called directly rather than through clicks, which tests their
    // effect on the roll's state without depending on the panel's layout.
    panel.onToggle (true);
    EXPECT_TRUE (bench.state().audition.keyboardMidiOn);
    // An octave of 11 is beyond the top of the range and is stored as 8.
    panel.onOctave (11);
    EXPECT_EQ (bench.state().quick.keyboardOctave, 8);
    pianoroll::keyboardmidipanel::open (ctx()); // a second opening keeps the same panel
    EXPECT_EQ (pianoroll::keyboardmidipanel::openPanel (ctx()), &panel);
    // Closing leaves openPanel returning null, so the panel reference must not be used after this
    // call.
    panel.onClose();
    EXPECT_EQ (pianoroll::keyboardmidipanel::openPanel (ctx()), nullptr);
    EXPECT_TRUE (bench.state().audition.keyboardMidiOn); // the setting outlives the panel
}
