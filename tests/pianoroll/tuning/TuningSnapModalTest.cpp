// The Tuning Snap modal as a user meets it: drawn over the roll, its presses, its words.
#include "TuningSnapFixture.h"

#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/support/OneFileChooser.h"
#include "platform/MtsEspStandIn.h"
#include "theory/CustomTunings.h"
#include "support/ComponentBench.h"

using namespace glimmerkey;
using glimmerkey::test::ComponentBench;
using glimmerkey::test::TuningSnapRoll;
using pianoroll::TuningSnapState;

namespace
{
// Compares red, green and blue separately, so a colour passes when no channel is further off than
// the tolerance; alpha is ignored.
bool nearColour (juce::Colour a, juce::Colour b, int tolerance = 12)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Adds nothing to the fixture; the class gives these tests a suite name of their own.
class TuningSnapModal : public TuningSnapRoll
{
};
} // namespace

TEST_F (TuningSnapModal, OpensOverADimmedRollAndItsSwitchShowsTheSnap)
{
    pianoroll::tuningactions::openModal (ctx());
    auto l = layout();
    ASSERT_FALSE (l.modalBounds.isEmpty());
    EXPECT_TRUE (bench.paintReport().contains ("drawTuningSnapModal"));

    // The switch is worked out again from the layout: 30 by 15 pixels, ending 10 pixels short of
    // the content's right edge. A change to where it is drawn has to be repeated here.
    const auto track = juce::Rectangle<float> (l.cx + l.contentWidth - 40.0f, l.toggleRowBounds.getCentreY() - 7.5f, 30.0f, 15.0f);
    // The knob's centre lies 7.5 pixels in from the track's end (a gap of 2 and a radius of 5.5),
    // so its off and on places are 15 pixels apart.
    const juce::Point<int> knobOff (juce::roundToInt (track.getX() + 2.0f + 5.5f), juce::roundToInt (track.getY() + 7.5f));
    const juce::Point<int> knobOn (juce::roundToInt (track.getRight() - 2.0f - 5.5f), knobOff.y);
    auto image = bench.render();
    EXPECT_TRUE (nearColour (ComponentBench::pixel (image, knobOff), juce::Colour (0xFF94A3B8), 24));
    // The far end must not be white yet, or the same pixel turning white after the press would
    // prove nothing.
    EXPECT_FALSE (nearColour (ComponentBench::pixel (image, knobOn), juce::Colours::white, 30));

    pressAt (l.toggleRowBounds);
    EXPECT_TRUE (bench.state().grid.tuningSnap);
    ASSERT_NE (bench.state().grid.snapTuning, nullptr); // the first list entry, resolved
    EXPECT_EQ (bench.state().grid.snapTuning->name, theory::builtInTunings().front().name);
    image = bench.render();
    keepPicture (image, "tuning-snap-modal");
    EXPECT_TRUE (nearColour (ComponentBench::pixel (image, knobOn), juce::Colours::white, 30));

    // Outside the card closes it; the grid is no longer dimmed there.
    bench.input().click ({ 3, (int) l.modalBounds.getCentreY() });
    EXPECT_FALSE (isModalOpen (bench.state(), "tuningSnap"));
    EXPECT_FALSE (bench.paintReport().contains ("drawTuningSnapModal"));
}

TEST_F (TuningSnapModal, RowsChooseTheirTuningAndEqualDivisionsAreNotListed)
{
    pianoroll::tuningactions::openModal (ctx());
    auto l = layout();
    const int edoIndex = indexOf ("12-EDO");
    ASSERT_GE (edoIndex, 0);
    // Row boxes are indexed by the combined list index. A hidden tuning keeps its slot with an
    // empty box, so the indices of the entries after it do not shift.
    EXPECT_TRUE (l.tuningRowBounds[(size_t) edoIndex].isEmpty());
    EXPECT_TRUE (l.mtsRowBounds.isEmpty()); // no master runs
    bool listsNoMaster = false;
    for (const auto& line : l.lines)
        listsNoMaster = listsNoMaster || line.text == "No MTS-ESP master running";
    EXPECT_TRUE (listsNoMaster);

    // The entry after the hidden ones still selects its own index.
    const int pythagorean = indexOf ("Pythagorean");
    bench.state().panels.tuningSnap.listOffset = 1000.0f; // scrolled to the end
    // The row boxes depend on the scroll offset, so the layout is taken again; a box from the
    // earlier one would send the press to the wrong place.
    l = layout();
    ASSERT_FALSE (l.tuningRowBounds[(size_t) pythagorean].isEmpty());
    pressAt (l.tuningRowBounds[(size_t) pythagorean]);
    EXPECT_EQ (folder().tuningIndex, pythagorean);
    EXPECT_TRUE (bench.state().grid.tuningSnap);
    EXPECT_EQ (bench.state().grid.snapTuning->name, "Pythagorean");
    EXPECT_TRUE (isModalOpen (bench.state(), "tuningSnap")); // a choice leaves the card open
}

TEST_F (TuningSnapModal, DivisionButtonsSetTheGridAndWarnWhenTheTuningCannotFollow)
{
    pianoroll::tuningactions::openModal (ctx());
    auto l = layout();
    ASSERT_EQ (l.edoButtons.size(), 9u);
    EXPECT_EQ (l.edoButtons[0].label, "12 TET");
    EXPECT_TRUE (l.edoButtons[0].selected);
    EXPECT_EQ (l.edoButtons[8].label, "CUSTOM");

    pressAt (l.edoButtons[2].bounds); // 19
    EXPECT_EQ (bench.state().grid.edo, 19);
    pressAt (l.toggleRowBounds);      // snap on: 5-Limit Major cannot lie over 19 steps
    // The layout is a snapshot: the one taken before the presses still describes 12 divisions with
    // snap off.
    l = layout();
    EXPECT_TRUE (l.warningShown);
    EXPECT_FALSE (l.retuneEnabled);
    EXPECT_EQ (l.retuneLabel, "RETUNE NOTES");

    // The division is written straight into the state. None of the other buttons stands for 36, so
    // the last one takes it over, showing the number in place of CUSTOM and counting as selected.
    bench.state().grid.edo = 36;
    l = layout();
    EXPECT_EQ (l.edoButtons[8].label, "36 EDO");
    EXPECT_TRUE (l.edoButtons[8].selected);
}

TEST_F (TuningSnapModal, WordsForTheNotesLeftBehind)
{
    // The words come from plain inputs, so no card is opened and no notes are needed. The last
    // argument of retuneButtonLabel is an output that tells whether the button can be pressed.
    pianoroll::tuningmodal::ModalInputs in;
    in.width = 1000;
    in.height = 700;
    in.notesOnEarlierTuning = 1;
    bool enabled = false;
    // With snap off the button offers a reset to the equal grid, and a count of one takes the
    // singular in the sentence below.
    EXPECT_EQ (pianoroll::tuningmodal::retuneButtonLabel (in, false, enabled), "RESET 1 TO 12-TET");
    EXPECT_EQ (pianoroll::tuningmodal::statusSentence (in, false),
               "1 note is still tuned while snap is off - RESET returns it to 12-TET (undoable)");
    in.snapOn = true;
    in.notesOnEarlierTuning = 3;
    EXPECT_EQ (pianoroll::tuningmodal::retuneButtonLabel (in, false, enabled), "RETUNE 3 NOTES");
    EXPECT_EQ (pianoroll::tuningmodal::statusSentence (in, false),
               "3 notes are tuned to an earlier setting - RETUNE brings them in line (undoable)");
    in.divisions = 19;
    // With snap on, passing true for the second argument turns RETUNE into RESET, and the label
    // names the grid's own division, here 19.
    EXPECT_EQ (pianoroll::tuningmodal::retuneButtonLabel (in, true, enabled), "RESET 3 TO 19-EDO");
    // With no notes left behind the label drops its count, the button is disabled and the status
    // line is empty.
    in.notesOnEarlierTuning = 0;
    EXPECT_EQ (pianoroll::tuningmodal::retuneButtonLabel (in, true, enabled), "RETUNE NOTES");
    EXPECT_FALSE (enabled);
    EXPECT_TRUE (pianoroll::tuningmodal::statusSentence (in, true).isEmpty());
    in.referenceHz = 432.0;
    EXPECT_EQ (pianoroll::tuningmodal::layOut (in).referenceText, "A = 432.0 Hz");
}

TEST_F (TuningSnapModal, ShortRollScrollsTheCardFromTenPixelsDown)
{
    pianoroll::tuningmodal::ModalInputs in;
    in.width = 900;
    in.height = 300;
    in.builtIns = theory::builtInTunings();
    in.modalScroll = 40.0f;
    const auto l = pianoroll::tuningmodal::layOut (in);
    EXPECT_TRUE (l.modalScrollable);
    // Scrolling moves the whole card up from its resting place 10 pixels down, so an offset of 40
    // puts its top at -30, above the roll's edge.
    EXPECT_FLOAT_EQ (l.modalBounds.getY(), 10.0f - 40.0f);
    // Even on a roll 300 pixels high the list keeps at least 60 pixels; the card grows past the
    // roll and scrolls instead of squeezing the list away.
    EXPECT_GE (l.listBounds.getHeight(), 60.0f);
}

// In the default window at a large UI scale the roll has little room: the card scrolls, and its
// list still shows a few rows to choose from rather than one.
TEST_F (TuningSnapModal, ASmallRollStillShowsSeveralRowsOfTheList)
{
    for (const float scale : { 1.5f, 2.0f })
        for (const int height : { 480, 560 })
        {
            SCOPED_TRACE (juce::String (scale) + " x, a roll " + juce::String (height) + " px high");
            pianoroll::tuningmodal::ModalInputs in;
            in.width = 1000;
            in.height = height;
            in.scale = scale;
            in.builtIns = theory::builtInTunings();
            const auto l = pianoroll::tuningmodal::layOut (in);
            int whole = 0;
            // A line counts when its box lies entirely inside the list's inner area, so a row cut
            // by the edge adds nothing to the total.
            for (const auto& line : l.lines)
                whole += l.listInner.contains (line.box) ? 1 : 0;
            EXPECT_GE (whole, 4) << "the list " << l.listBounds.toString() << " shows " << whole << " whole lines";
        }
}

TEST_F (TuningSnapModal, MasterRowFollowsTheMtsEspMaster)
{
    platform::MtsEspStandIn master;
    master.setScaleName ("Bohlen");
    master.setRetuning (64, -0.14);
    // The master runs before the card opens, with its name and retuning already set, so the card's
    // first layout has a row for it.
    master.setMasterRunning (true);
    pianoroll::tuningactions::openModal (ctx());
    auto l = layout();
    ASSERT_FALSE (l.mtsRowBounds.isEmpty());
    pressAt (l.mtsRowBounds);
    EXPECT_EQ (folder().tuningIndex, TuningSnapState::mtsEspTuningIndex);
    ASSERT_NE (bench.state().grid.snapTuning, nullptr);
    EXPECT_EQ (bench.state().grid.snapTuning->name, "MTS-ESP: Bohlen");

    // A note drawn now sounds where the master tunes its key.
    pressAt (l.closeButtonBounds);
    // The card has to be gone before the grid is pressed, since a press outside an open card
    // closes it.
    ASSERT_FALSE (isModalOpen (bench.state(), "tuningSnap"));
    bench.pressOnGrid (2.25, 64.0);
    bench.release();
    const auto notes = bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 64);
    EXPECT_NEAR (pianoroll::tuningsnap::firstPointValue (notes[0]), -0.14, 1e-6);
    EXPECT_EQ (bench.undoDepth(), 1); // the note and its tuning are one step

    // The master retunes: the roll notices on its timer and says one note follows the old tuning.
    master.setRetuning (64, 0.2);
    // The check is called directly in place of the timer's ticks, so the test does not have to
    // wait for real time to pass.
    for (int i = 0; i < 9; ++i)
        pianoroll::tuningactions::checkMtsTuningChange (ctx());
    // The table holds absolute pitches in semitones, not offsets: key 64 raised by 0.2 reads 64.2.
    EXPECT_NEAR (bench.state().grid.snapTuning->keyTable[64], 64.2, 1e-9);
    EXPECT_NEAR (firstPoint (notes[0].id), -0.14, 1e-6); // snapped notes stay where they were
    // The master is a local of this test and is destroyed when the body ends, while the folder
    // state lives on with the fixture, so the client is released by hand.
    folder().mts.reset(); // the client leaves before its master does
}

TEST_F (TuningSnapModal, ImportButtonOpensTheChooserAndNamesAnUnreadableFile)
{
    test::OneFileChooser chooser;
    chooser.answer = userFolder.temp.get().getChildFile ("broken.scl");
    // In a Scala file a line starting with an exclamation mark is a comment, so this file exists
    // but holds neither a description nor any notes.
    ASSERT_TRUE (chooser.answer.replaceWithText ("! nothing\n"));
    ctx().services.fileChoosers = &chooser;
    pianoroll::tuningactions::openModal (ctx());
    pressAt (layout().importButtonBounds);
    EXPECT_EQ (chooser.title, "Import a Scala scale (.scl) or keyboard map (.kbm)");
    EXPECT_EQ (chooser.patterns, "*.scl;*.kbm");
    EXPECT_EQ (bench.toast(), "Not a readable Scala file: broken.scl");
    // A failed import must leave the snap as it was, which is off here.
    EXPECT_FALSE (bench.state().grid.tuningSnap);
    // The services keep a bare pointer to the local chooser, so it is taken out before the chooser
    // goes out of scope.
    ctx().services.fileChoosers = nullptr;
}

TEST_F (TuningSnapModal, WheelOverTheListScrollsIt)
{
    bench.roll().setSize (1000, 420); // a list shorter than its tunings
    pianoroll::tuningactions::openModal (ctx());
    auto l = layout();
    ASSERT_TRUE (l.listScrollable);
    // The pointer is put over the list first, so that the wheel turn arrives where the mouse
    // already is.
    bench.input().mouseMove (l.listBounds.getCentre().toInt());
    bench.input().wheel (l.listBounds.getCentre().toInt(), 0.0f, -1.0f);
    // A negative wheel movement scrolls down. The stored offset and the scroll that the layout
    // works out from it must both have moved.
    EXPECT_GT (bench.state().panels.tuningSnap.listOffset, 0.0f);
    l = layout();
    EXPECT_GT (l.listScroll, 0.0f);
}

TEST_F (TuningSnapModal, TheTuningsFolderIsReadWhenTheCardOpensNotOnEveryMove)
{
    // Writes an equal division under its own name to the user folder, which the fixture has
    // pointed at a temporary one. An empty File coming back means the save failed.
    const auto saveCustom = [] (const char* name, int divisions) {
        auto tuning = theory::TuningDefinition::edo (divisions);
        tuning.name = name;
        tuning.builtIn = false;
        return theory::saveCustomTuning (tuning) != juce::File();
    };
    ASSERT_TRUE (saveCustom ("First custom", 19));
    pianoroll::tuningactions::openModal (ctx());
    const auto rows = layout().tuningRowBounds.size();
    // Hidden equal divisions count too, because they keep their slots: the rows are all the
    // built-in tunings plus the one custom file.
    ASSERT_EQ (rows, theory::builtInTunings().size() + 1);

    // A tuning file that lands in the folder while the card is open shows at its next opening;
    // the pointer's moves over the card meanwhile read no file.
    ASSERT_TRUE (saveCustom ("Second custom", 22));
    const auto card = layout().modalBounds;
    // Each step shifts the pointer by 7 and 5 pixels, so the four moves go to different points.
    for (int i = 0; i < 4; ++i)
        bench.moveToPoint (card.getCentre().toInt() + juce::Point<int> (i * 7, i * 5));
    EXPECT_EQ (layout().tuningRowBounds.size(), rows);
    bench.render();
    EXPECT_EQ (layout().tuningRowBounds.size(), rows);

    pianoroll::tuningactions::closeModal (ctx());
    // Closing and opening again reads the folder afresh, and the second file now adds its row.
    pianoroll::tuningactions::openModal (ctx());
    EXPECT_EQ (layout().tuningRowBounds.size(), rows + 1);
}
