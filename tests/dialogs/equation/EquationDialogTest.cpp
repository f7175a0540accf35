// The equation dialog driven headlessly: fields typed into, chips clicked, the panel rendered.
#include "dialogs/equation/EquationDialog.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::EquationDialog;
using test::ComponentBench;

namespace
{
// Drives an EquationDialog headlessly: tests type into its fields or click its chips, then read
// dialog.settings, the field texts or the rendered pixels. The callbacks set in the constructor
// raise counters, which is how a test sees that an action was reported. GoogleTest builds a new
// fixture for each test, so counters start at 0 and the settings at their defaults. Within one
// test the edits pile up, so the order of its steps matters.
struct EquationDialogFixture : ::testing::Test
{
    EquationDialog dialog { engines::EquationGen::Settings {} };
    // Must stay below dialog: members are constructed in declaration order, and the bench is
    // handed the finished dialog.
    ComponentBench bench { dialog };
    int changes = 0, places = 0, closes = 0, spaces = 0, sizeChanges = 0;

    EquationDialogFixture()
    {
        dialog.onSettingsChanged = [this] (const auto&) { ++changes; };
        dialog.onPlace = [this] { ++places; };
        dialog.onClose = [this] { ++closes; };
        dialog.onSpaceKey = [this] { ++spaces; };
        dialog.onSizeChanged = [this] { ++sizeChanges; };
        // Knows one name, C4, and answers -1 for everything else. A typed "72" must therefore be
        // accepted by the dialog's own number reading, and -1 must not be taken as a pitch.
        dialog.pitchFromText = [] (const juce::String& t) { return t == "C4" ? 60.0 : -1.0; };
        dialog.setSize (460, 700);
        dialog.setVisible (true);
    }

    /** Types a whole text into a field as the user would leave it. */
    void type (juce::TextEditor& field, const juce::String& text)
    {
        // The false suppresses the editor's own change message, and the handler is then called
        // directly. Each type() thus gives one synchronous notification, which the exact counts of
        // changes below depend on.
        field.setText (text, false);
        dialog.textEditorTextChanged (field);
    }

    // For the areas the dialog exposes as rectangles, such as chips and the close box. The buttons
    // are clicked through getBounds() instead.
    void click (juce::Rectangle<float> r) { bench.click (r.getCentre().toInt()); }

    int greenPixels (juce::Rectangle<float> r)
    {
        // Renders afresh on each call, so a count reflects the dialog's state at that moment.
        // White and light grey text is not counted, because its red exceeds 120 even though its
        // green passes 150.
        const auto image = bench.render();
        return ComponentBench::countPixels (image, r.toNearestInt(), [] (juce::Colour c)
                                            { return c.getGreen() > 150 && c.getRed() < 120 && c.getBlue() < 160; });
    }
};
} // namespace

TEST_F (EquationDialogFixture, FormulaBoxGrowsWithItsLines)
{
    struct Case
    {
        const char* text;
        int height;
    };
    // The heights fit 12 + 18 per line with the line count held between 2 and 7: one or two lines
    // give 48, three give 12 + 54 = 66, seven give 12 + 126 = 138, and nine stay at 138.
    const Case cases[] = { { "", 48 }, { "y = x", 48 }, { "y = u\nu = x", 48 }, { "a\nb\nc", 66 }, { "1\n2\n3\n4\n5\n6\n7", 138 },
                           { "1\n2\n3\n4\n5\n6\n7\n8\n9", 138 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        type (dialog.equationEditor, c.text);
        EXPECT_EQ (dialog.equationEditorHeight(), c.height);
    }
}

TEST_F (EquationDialogFixture, EachUsedSliderAddsARowOfHeight)
{
    type (dialog.equationEditor, "y = a x");
    // Baseline with one slider row. Adding b must make the panel 22 taller, and dropping both
    // letters must make it 22 shorter than this.
    const auto one = dialog.preferredHeight();
    EXPECT_TRUE (dialog.sliders[0].isVisible());
    EXPECT_FALSE (dialog.sliders[1].isVisible());
    const auto resizesBefore = sizeChanges;
    type (dialog.equationEditor, "y = a x + b");
    EXPECT_EQ (dialog.preferredHeight() - one, 22);
    EXPECT_TRUE (dialog.sliders[1].isVisible());
    // Checks that a resize was reported, not how many times.
    EXPECT_GT (sizeChanges, resizesBefore);
    type (dialog.equationEditor, "y = x");
    EXPECT_EQ (one - dialog.preferredHeight(), 22);
    // A formula that does not compile hides the sliders but keeps their values.
    type (dialog.equationEditor, "y = a x +");
    EXPECT_FALSE (dialog.sliders[0].isVisible());
}

TEST_F (EquationDialogFixture, FieldsReadOnlyAcceptableNumbers)
{
    struct Case
    {
        const char* what;
        juce::TextEditor* field;
        const char* text;
        std::function<double()> read;
        double expected;
    };
    auto& st = dialog.settings;
    // The rows run in order on one dialog, so an ignored entry is expected to show what the row
    // before it left: bar 0 still reads 6. Bars count from 1, so bar 2.5 in 4/4 is (2.5 - 1) * 4 =
    // 6 beats, while a length of 2 bars is 2 * 4 = 8. The row for letters takes its expected xFrom
    // while the table is built, before anything is typed.
    const Case cases[] = {
        { "start bar 1", &dialog.startBarField, "1", [&] { return st.startBeat; }, 0.0 },
        { "start bar 2.5 in 4/4", &dialog.startBarField, "2.5", [&] { return st.startBeat; }, 6.0 },
        { "start bar 0 ignored", &dialog.startBarField, "0", [&] { return st.startBeat; }, 6.0 },
        { "start bar -2 ignored", &dialog.startBarField, "-2", [&] { return st.startBeat; }, 6.0 },
        { "length 2 bars", &dialog.lengthField, "2", [&] { return st.lengthBeats; }, 8.0 },
        { "length 0 ignored", &dialog.lengthField, "0", [&] { return st.lengthBeats; }, 8.0 },
        { "span 7", &dialog.spanField, "7", [&] { return st.spanSemitones; }, 7.0 },
        { "span 0 ignored", &dialog.spanField, "0", [&] { return st.spanSemitones; }, 7.0 },
        { "span negative taken", &dialog.spanField, "-5", [&] { return st.spanSemitones; }, -5.0 },
        { "centre C4", &dialog.centreField, "C4", [&] { return st.centrePitch; }, 60.0 },
        { "centre 72", &dialog.centreField, "72", [&] { return st.centrePitch; }, 72.0 },
        { "centre 130 ignored", &dialog.centreField, "130", [&] { return st.centrePitch; }, 72.0 },
        { "jump -3 is 0", &dialog.jumpField, "-3", [&] { return st.jumpSemitones; }, 0.0 },
        { "clip 1e-2", &dialog.clipField, "1e-2", [&] { return st.clipSemitones; }, 0.01 },
        { "x from letters ignored", &dialog.xFromField, "abc", [&] { return st.xFrom; }, st.xFrom },
        { "x to 3", &dialog.xToField, "3", [&] { return st.xTo; }, 3.0 },
        { "per unit 0 ignored", &dialog.perUnitField, "0", [&] { return st.semitonesPerUnit; }, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = changes;
        type (*c.field, c.text);
        EXPECT_DOUBLE_EQ (c.read(), c.expected);
        // The change callback fires once for each edit, including those whose value is ignored.
        EXPECT_EQ (changes, before + 1);
        // What was typed stays in the field.
        EXPECT_EQ (c.field->getText(), c.text);
    }
}

TEST_F (EquationDialogFixture, ReturnRewritesFieldsFromTheSettings)
{
    // Letters leave the length setting alone, so Return has a valid number to write back over
    // them.
    type (dialog.lengthField, "abc");
    dialog.textEditorReturnKeyPressed (dialog.lengthField);
    EXPECT_EQ (dialog.lengthField.getText(), "4");
    dialog.settings.startBeat = 6;
    // A setting assigned directly does not pass through its field, so it has to be pushed. Beat 6
    // shows as 6 / 4 + 1 = 2.5.
    dialog.pushSettingsToControls();
    EXPECT_EQ (dialog.startBarField.getText(), "2.5");
}

TEST_F (EquationDialogFixture, SpaceInANumberFieldAuditionsInsteadOfTyping)
{
    dialog.lengthField.setText ("", false);
    // A lone space is taken as the audition key and never reaches the text.
    dialog.lengthField.insertTextAtCaret (" ");
    EXPECT_EQ (spaces, 1);
    EXPECT_EQ (dialog.lengthField.getText(), "");
    // A longer text with a space in it loses the space but does not audition: the counter is still
    // 1 until the key press below makes it 2.
    dialog.lengthField.insertTextAtCaret ("1 000");
    EXPECT_EQ (dialog.lengthField.getText(), "1000");
    EXPECT_TRUE (dialog.lengthField.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (spaces, 2);
}

// The window offers a key to the focused field's key listeners before the field itself; the
// dialog listens on the formula and the number fields (not Centre), so Ctrl+Return never types.
TEST_F (EquationDialogFixture, CtrlReturnPlacesAndOtherKeysPassOn)
{
    const juce::KeyPress ctrlReturn (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);
    EXPECT_TRUE (dialog.keyPressed (ctrlReturn, &dialog.equationEditor));
    EXPECT_EQ (places, 1);
    // The formula is still the default, so the key press added no line break to it.
    EXPECT_EQ (dialog.settings.text, "sin(x)");
    const juce::KeyPress ctrlShiftReturn (juce::KeyPress::returnKey,
                                          juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0);
    EXPECT_TRUE (dialog.keyPressed (ctrlShiftReturn, &dialog.startBarField));
    EXPECT_EQ (places, 2);
    // False hands the key on, so a plain Return can still break a line in the formula.
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &dialog.equationEditor));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a'), &dialog.equationEditor));
    EXPECT_EQ (places, 2);
    // Escape arrives through the editor callback rather than keyPressed, so it closes the dialog
    // from Centre too.
    dialog.textEditorEscapeKeyPressed (dialog.centreField);
    EXPECT_EQ (closes, 1);
}

TEST_F (EquationDialogFixture, NotesAndGlideChipsSetSnapUntilSnapIsChosen)
{
    click (dialog.notesChip);
    EXPECT_TRUE (dialog.settings.notesMode);
    EXPECT_EQ (dialog.settings.snapMode, 1);
    click (dialog.glideChip);
    EXPECT_FALSE (dialog.settings.notesMode);
    EXPECT_EQ (dialog.settings.snapMode, 0);

    click (dialog.moreToggle);
    ASSERT_TRUE (dialog.moreOpen);
    click (dialog.snapChips[2]);
    EXPECT_EQ (dialog.settings.snapMode, 2);
    // Without the click on a snap chip this would set snapMode to 1, as it did at the top of the
    // test.
    click (dialog.notesChip);
    EXPECT_EQ (dialog.settings.snapMode, 2);
    click (dialog.stepChips[3]);
    EXPECT_DOUBLE_EQ (dialog.settings.stepBeats, 0.125);
    click (dialog.perUnitChip);
    EXPECT_FALSE (dialog.settings.fitToSpan);
    EXPECT_TRUE (dialog.perUnitField.isVisible());

    // A beats preset keeps the snap chosen by hand.
    dialog.applyPreset (13);
    EXPECT_EQ (dialog.settings.snapMode, 2);
    EXPECT_TRUE (dialog.settings.notesMode);
}

TEST_F (EquationDialogFixture, BeatsChipSwitchesToOctavesAndBack)
{
    // Starts away from 60, so the 60 expected below has to come from the chip.
    dialog.settings.clipSemitones = 12;
    click (dialog.beatsChip);
    EXPECT_TRUE (dialog.settings.beatsMode);
    EXPECT_FALSE (dialog.settings.fitToSpan);
    EXPECT_DOUBLE_EQ (dialog.settings.semitonesPerUnit, 12);
    EXPECT_DOUBLE_EQ (dialog.settings.xFrom, 0);
    EXPECT_DOUBLE_EQ (dialog.settings.clipSemitones, 60);
    EXPECT_EQ (dialog.spanField.getText(), "12");
    click (dialog.beatsChip);
    EXPECT_FALSE (dialog.settings.beatsMode);
    EXPECT_TRUE (dialog.settings.fitToSpan);
}

TEST_F (EquationDialogFixture, PresetChipIsLitOnlyWhileTheFormulaMatches)
{
    ASSERT_EQ (dialog.presetChips.size(), 14u);
    click (dialog.presetChips[5]);
    EXPECT_EQ (dialog.settings.text, engines::equationPresets()[5].formula);
    EXPECT_DOUBLE_EQ (dialog.settings.lengthBeats, 8);
    EXPECT_EQ (dialog.equationEditor.getText().toStdString(), engines::equationPresets()[5].formula);
    const auto lit = greenPixels (dialog.presetChips[5]);
    EXPECT_GT (lit, 10);
    // One trailing space ends the match, so the chip goes by the exact text and not by what the
    // formula computes.
    type (dialog.equationEditor, dialog.equationEditor.getText() + " ");
    // Measured against the lit count instead of 0, which leaves room for a few green pixels in an
    // unlit chip.
    EXPECT_LT (greenPixels (dialog.presetChips[5]), lit / 4);
}

TEST_F (EquationDialogFixture, StatusLineCountsNotesOrShowsTheFailureInRed)
{
    struct Case
    {
        int notes;
        bool notesMode;
        const char* text;
    };
    // The hint about breaks needs both glide mode and more than one note: five notes show it with
    // notesMode off, while a single note does not.
    const Case cases[] = { { 0, false, "0 notes" },
                           { 1, false, "1 note" },
                           { 5, false, "5 notes  -  breaks where the curve jumps or leaves the window" },
                           { 5, true, "5 notes" } };
    for (const auto& c : cases)
    {
        dialog.previewNotes.assign ((std::size_t) c.notes, model::NoteData {});
        dialog.settings.notesMode = c.notesMode;
        EXPECT_EQ (dialog.statusText(), c.text);
    }
    // A message takes precedence over the count, although five preview notes are still set.
    dialog.message = "expected ')'";
    EXPECT_EQ (dialog.statusText(), "expected ')'");
    const auto image = bench.render();
    const auto red = ComponentBench::countPixels (image, dialog.statusLine.toNearestInt(),
                                                  [] (juce::Colour c) { return c.getRed() > 180 && c.getGreen() < 140; });
    EXPECT_GT (red, 5);
}

TEST_F (EquationDialogFixture, GraphDrawsThePreviewNotes)
{
    // Zero here shows that the empty graph has no pixels of the counted green, so those found
    // later belong to the notes.
    const auto empty = greenPixels (dialog.graphArea);
    EXPECT_EQ (empty, 0);
    const auto result = engines::equationToNotes (dialog.settings, {});
    // Filled by hand from the engine, so the drawing is tested apart from the dialog's own way of
    // updating its preview.
    dialog.previewNotes = result.notes;
    EXPECT_GT (greenPixels (dialog.graphArea), 200);

    // A note with a single pitch point draws nothing.
    model::NoteData single;
    single.pitchPoints.push_back ({ 0.5, 0.0 });
    dialog.previewNotes = { single };
    EXPECT_EQ (greenPixels (dialog.graphArea), 0);
}

TEST_F (EquationDialogFixture, PlayButtonFollowsPlayback)
{
    bool playing = false;
    dialog.isPlaying = [&] { return playing; };
    // The timer is called by hand, so the label follows isPlaying without a running message loop.
    dialog.timerCallback();
    EXPECT_EQ (dialog.playButton.label, "Play");
    playing = true;
    dialog.timerCallback();
    EXPECT_EQ (dialog.playButton.label, "Stop");
    playing = false;
    dialog.timerCallback();
    EXPECT_EQ (dialog.playButton.label, "Play");
}

TEST_F (EquationDialogFixture, ButtonsAndCloseBoxReportTheirActions)
{
    int plays = 0;
    dialog.onPlay = [&] { ++plays; };
    bench.click (dialog.placeButton.getBounds().getCentre());
    bench.click (dialog.cancelButton.getBounds().getCentre());
    bench.click (dialog.playButton.getBounds().getCentre());
    click (dialog.closeBox);
    EXPECT_EQ (places, 1);
    // Cancel and the close box both end in onClose, and Place does not, or this would be 3.
    EXPECT_EQ (closes, 2);
    EXPECT_EQ (plays, 1);
}
