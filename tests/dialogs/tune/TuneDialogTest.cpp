// The tune dialog as a user meets it: its tabs and list, the root and reference controls, the
// preview text, Scala imports and the deletion of custom tunings, each in a folder of its own.
#include "dialogs/tune/TuneDialog.h"
#include "dialogs/tune/TunePreviewText.h"
#include "platform/AppFolders.h"
#include "platform/FileChooserPresenter.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/BuiltInTuning.h"
#include "support/ChordNotes.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"
#include "theory/CustomTunings.h"
#include "theory/TuningLabels.h"
#include "uikit/UiFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace glimmerkey;
using dialogs::TuneDialog;
using test::ComponentBench;

namespace
{
/** Answers the import chooser with one file, at once, and remembers what it was asked. */
struct TuneImportChooser : platform::FileChooserPresenter
{
    juce::File answer;
    Request asked;
    int asks = 0;
    void chooseFile (const Request& request, Answer reply) override
    {
        asked = request;
        ++asks;
        reply (answer);
    }
};

model::NoteData tuneNote (int id, int key, double start, double length = 1.0)
{
    model::NoteData n;
    n.id = id;
    n.noteNumber = key;
    n.startBeat = start;
    n.lengthBeats = length;
    return n;
}

/** A user folder of its own, so custom tunings come only from the test. */
struct TuneFolder
{
    test::TempFolder root;
    TuneFolder() { platform::AppFolders::overrideRootForTesting (root.get()); }
    ~TuneFolder() { platform::AppFolders::overrideRootForTesting ({}); }

    juce::File scala (const juce::String& name, const juce::String& text) const
    {
        auto file = root / name;
        file.replaceWithText (text);
        return file;
    }
};

const char* const meantoneScala = "! mine.scl\nMy Meantone\n3\n193.2\n503.4\n2/1\n";

struct TuneDialogFixture : ::testing::Test
{
    TuneFolder folder;
    TuneImportChooser chooser;
    std::unique_ptr<TuneDialog> dialog;
    std::unique_ptr<ComponentBench> bench;
    juce::Component parent;
    std::vector<juce::String> notices;

    TuneDialogFixture() { open(); }

    void open()
    {
        bench.reset();
        dialog = std::make_unique<TuneDialog> (prefs::Preferences::instance(), prefs::ThemeStore::instance(), &chooser);
        dialog->onNotice = [this] (const juce::String& text) { notices.push_back (text); };
        parent.setSize (1000, 700);
        parent.addAndMakeVisible (*dialog);
        dialog->setBounds (500, 100, 460, 480);
        bench = std::make_unique<ComponentBench> (*dialog);
    }

    juce::Point<int> at (juce::Rectangle<float> r) const { return r.getCentre().roundToInt(); }
    juce::Point<int> at (juce::Rectangle<int> r) const { return r.getCentre(); }

    void showTab (const juce::String& name)
    {
        const int index = dialog->categoryNames().indexOf (name);
        ASSERT_GE (index, 0) << name;
        bench->click (at (dialog->tabBounds (index)));
    }

    /** Picks a tuning by pressing its tab and its row. */
    void choose (const juce::String& category, const juce::String& name)
    {
        showTab (category);
        const auto& rows = dialog->currentEntries();
        for (int i = 0; i < (int) rows.size(); ++i)
            if (rows[(size_t) i].name == name)
            {
                bench->click (at (dialog->rowBounds (i)));
                return;
            }
        ADD_FAILURE() << "no row " << name;
    }

    juce::String chosenName() const { return dialog->tunings()[(size_t) dialog->chosenTuning()].name; }

    void importFile (const juce::File& file)
    {
        chooser.answer = file;
        bench->click (at (dialog->importBounds()));
    }
};
} // namespace

TEST_F (TuneDialogFixture, OpensOnTheTabOfTheTuningApplyWouldUse)
{
    EXPECT_EQ (dialog->categoryNames(), juce::StringArray ({ "EDO", "Historical", "Just Intonation", "Special", "World" }));
    EXPECT_EQ (chosenName(), "5-Limit Major");
    EXPECT_EQ (dialog->categoryNames()[dialog->shownCategory()], "Just Intonation");
    // The chosen row is the one lit in the accent, over the list's own colour.
    ASSERT_EQ (dialog->currentEntries()[0].index, dialog->chosenTuning());
    const auto image = bench->render();
    const auto lit = juce::Colour (0xff0f172a).overlaidWith (prefs::ThemeStore::instance().accent().withAlpha ((juce::uint8) 0x33));
    const auto near = [&] (int row) {
        const auto r = dialog->rowBounds (row);
        const auto c = ComponentBench::pixel (image, { (int) r.getX() + 4, (int) r.getCentreY() });
        return std::abs (c.getRed() - lit.getRed()) + std::abs (c.getGreen() - lit.getGreen()) + std::abs (c.getBlue() - lit.getBlue()) < 12;
    };
    EXPECT_TRUE (near (0));
    EXPECT_FALSE (near (1));
}

TEST_F (TuneDialogFixture, TheRootStartsAtTheLowestNote)
{
    struct Case
    {
        std::vector<int> keys;
        int rootId;
    };
    for (const auto& c : { Case { { 65, 62 }, 3 }, Case { {}, 1 }, Case { { 71, 83 }, 12 } })
    {
        std::vector<model::NoteData> notes;
        for (int i = 0; i < (int) c.keys.size(); ++i)
            notes.push_back (tuneNote (i + 1, c.keys[(size_t) i], i));
        dialog->setNotes (notes);
        EXPECT_EQ (dialog->rootChoice().getSelectedId(), c.rootId);
        EXPECT_EQ (dialog->chosenRoot(), c.rootId - 1);
    }
}

TEST_F (TuneDialogFixture, TheReferenceFieldClampsAndRewritesWhatWasTyped)
{
    auto& field = dialog->referenceField();
    struct Case
    {
        const char* typed;
        double hz;
        const char* shown;
    };
    for (const auto& c : { Case { "1000", 600.0, "600.0" }, Case { "99", 200.0, "200.0" }, Case { "432", 432.0, "432.0" },
                           Case { "", 200.0, "200.0" }, Case { ".", 200.0, "200.0" }, Case { "432.55", 432.55, "432.6" } })
    {
        field.setText (c.typed, false);
        EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        test::runPostedMessages(); // the field tells of Return through a message
        EXPECT_DOUBLE_EQ (dialog->referenceHz(), c.hz) << c.typed;
        EXPECT_EQ (field.getText(), c.shown) << c.typed;
    }
    // Typing keeps six digits or points; letters never arrive.
    field.setText ({}, false);
    field.insertTextAtCaret ("4a3b2.55555");
    EXPECT_EQ (field.getText(), "432.55");
}

TEST_F (TuneDialogFixture, RootControlsFollowTheAutoToggleAndTheTuningKind)
{
    const int p = 12;
    dialog->setNotes ({ tuneNote (1, 60, 0.0), tuneNote (2, 64, 0.0) });
    choose ("Just Intonation", "5-Limit Major");
    ASSERT_TRUE (dialog->tunings()[(size_t) dialog->chosenTuning()].rootDependent);
    EXPECT_TRUE (dialog->automaticRoot());
    EXPECT_FALSE (dialog->rootChoice().isVisible()) << "Auto on: the root box is hidden";
    EXPECT_EQ (dialog->referenceField().getX(), p + 38 + 56 + 32);

    bench->click (at (dialog->autoToggleBounds()));
    EXPECT_FALSE (dialog->automaticRoot());
    EXPECT_TRUE (dialog->rootChoice().isVisible());
    EXPECT_EQ (dialog->referenceField().getX(), p + 38 + 54 + 74 + 32);

    // A tuning tied to C: no root to choose, and the toggle no longer answers.
    int fixed = -1;
    for (int i = 0; i < (int) dialog->tunings().size(); ++i)
        if (! dialog->tunings()[(size_t) i].rootDependent)
            fixed = i;
    ASSERT_GE (fixed, 0) << "a built-in tuning that is not root-dependent";
    const auto& t = dialog->tunings()[(size_t) fixed];
    choose (t.category, t.name);
    EXPECT_FALSE (dialog->rootChoice().isVisible());
    EXPECT_EQ (dialog->referenceField().getX(), p + 32);
    bench->click (at (dialog->autoToggleBounds()));
    EXPECT_FALSE (dialog->automaticRoot());
}

TEST_F (TuneDialogFixture, ThePreviewNamesEachNoteAndItsChangeAtTheRootInForce)
{
    const auto major = builtIn ("5-Limit Major");
    // A C and an E over a bass A: with Auto the root is the A sounding under each note.
    const std::vector<model::NoteData> notes { tuneNote (1, 57, 0.0, 4.0), tuneNote (2, 60, 0.0), tuneNote (3, 64, 1.0) };
    dialog->setNotes (notes);
    choose ("Just Intonation", "5-Limit Major");
    const auto line = [&] (int key, int root) { return theory::tuningChangeText (key, major, root, 440.0) + "\n"; };
    EXPECT_EQ (dialog->previewText(), line (57, 9) + line (60, 9) + line (64, 9));

    bench->click (at (dialog->autoToggleBounds()));
    dialog->rootChoice().setSelectedId (3, juce::sendNotificationSync); // D, fixed
    EXPECT_EQ (dialog->previewText(), line (57, 2) + line (60, 2) + line (64, 2));

    dialog->setNotes ({ notes[1] });
    bench->click (at (dialog->autoToggleBounds()));
    EXPECT_TRUE (dialog->automaticRoot());
    EXPECT_EQ (dialog->previewText(), line (60, 0)) << "one note: the fixed root, though Auto is on";
}

// The preview's headings ("── Beat 1.0: Root D ──") drew a box for each "─": the dialog's face has
// no such letter. They draw thin lines, as wide as the letters.
TEST_F (TuneDialogFixture, ThePreviewHeadingsDrawTheirRulesAsLines)
{
    auto bent = tuneNote (1, 60, 1.0, 2.0);
    bent.pitchPoints.resize (2);
    bent.pitchPoints[1].time = 0.5;
    bent.pitchPoints[1].pitch = 2.0;
    dialog->setNotes ({ tuneNote (2, 50, 0.0, 4.0), bent });
    choose ("Just Intonation", "5-Limit Major");
    const juce::String rule (juce::CharPointer_UTF8 ("\xe2\x94\x80\xe2\x94\x80"));
    ASSERT_TRUE (dialog->previewText().startsWith (rule + " Beat 0.0")) << dialog->previewText();

    const auto image = bench->render();
    test::writeReviewPicture (image, "tune-preview-headings.png");
    auto& list = dialog->previewList().listBox();
    const auto row = dialog->getLocalArea (&list, list.getRowPosition (0, true));
    const auto background = ComponentBench::pixel (image, { row.getRight() - 2, row.getCentreY() });
    const auto painted = [&] (int x, int y) {
        const auto c = ComponentBench::pixel (image, { x, y });
        return std::abs (c.getBrightness() - background.getBrightness()) > 0.25f;
    };
    int left = -1;
    for (int x = row.getX(); x < row.getRight() && left < 0; ++x)
        for (int y = row.getY(); y < row.getBottom() && left < 0; ++y)
            if (painted (x, y))
                left = x;
    ASSERT_GE (left, 0) << "the heading drew nothing";
    // Within the rule's letters: the rows that carry paint make a line one or two pixels thick.
    const int ruleWidth = (int) uikit::uiFont (12.0f).getStringWidthFloat (rule);
    int top = row.getBottom(), bottom = row.getY(), paintedColumns = 0;
    for (int x = left; x < left + ruleWidth - 1; ++x)
    {
        bool any = false;
        for (int y = row.getY(); y < row.getBottom(); ++y)
            if (painted (x, y))
                top = std::min (top, y), bottom = std::max (bottom, y), any = true;
        paintedColumns += any ? 1 : 0;
    }
    EXPECT_LE (bottom - top + 1, 2) << "a rule, not a box";
    EXPECT_GE (paintedColumns, ruleWidth * 3 / 4) << "the line runs across its letters";
}

TEST (TunePreviewText, PointsGoByBeatUnderOneHeadingPerMoment)
{
    const auto major = builtIn ("5-Limit Major");
    auto bent = tuneNote (1, 60, 1.0, 2.0);
    bent.pitchPoints.resize (2);
    bent.pitchPoints[0].time = 0.0;
    bent.pitchPoints[0].pitch = 7.0;  // key 67 at beat 1
    bent.pitchPoints[1].time = 0.5;
    bent.pitchPoints[1].pitch = 0.5;  // key 61 (halves away from zero) at beat 2
    const auto bass = tuneNote (2, 50, 0.0, 4.0); // D under everything
    const auto close = tuneNote (3, 64, 1.004);    // within 0.01 of beat 1: the same moment
    const auto text = dialogs::tunePreview::build ({ bass, bent, close }, major, true, 0, 440.0);
    const juce::String rule (juce::CharPointer_UTF8 ("\xe2\x94\x80\xe2\x94\x80"));
    const auto heading = [&] (const char* beat) { return rule + " Beat " + beat + ": Root D " + rule + "\n"; };
    const auto line = [&] (int key) { return theory::tuningChangeText (60, major, 2, 440.0, key) + "\n"; };
    EXPECT_EQ (text, heading ("0.0") + theory::tuningChangeText (50, major, 2, 440.0) + "\n"
                         + heading ("1.0") + theory::tuningChangeText (64, major, 2, 440.0) + "\n" + line (67)
                         + heading ("2.0") + line (61));
}

namespace
{
/** How many rows the list has laid its content out for (its scrolled content is that tall). */
int listedRows (juce::ListBox& list)
{
    return list.getViewport()->getViewedComponent()->getHeight() / list.getRowHeight();
}

/** The rows the list has built a row component for (its content's children, one row each; a
    spare past the last row lies below the content). */
std::vector<int> builtRows (juce::ListBox& list)
{
    std::vector<int> rows;
    const auto* content = list.getViewport()->getViewedComponent();
    for (auto* row : content->getChildren())
        if (row->isVisible() && row->getY() < content->getHeight())
            rows.push_back (row->getY() / list.getRowHeight());
    std::sort (rows.begin(), rows.end());
    return rows;
}

/** For people reviewing a change: GK_SCREENSHOTS names a folder to keep the picture in. */
const juce::Image& kept (const juce::Image& image, const char* name)
{
    if (const char* folder = std::getenv ("GK_SCREENSHOTS"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile (name));
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
    return image;
}

int textPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    // The preview's text colour, as the glyphs' cores draw it over the dark box.
    return ComponentBench::countPixels (image, area, [] (juce::Colour c) { return c.getBrightness() > 0.6f; });
}
} // namespace

TEST_F (TuneDialogFixture, TwentyThousandNotesShowThePreviewTheyShowedWhenItWasOneText)
{
    // The whole text the preview held when it was one text field, taken then: its length and hash.
    struct Case
    {
        bool curves;
        int length;
        juce::int64 hash;
    };
    for (const auto& c : { Case { true, 1002837, -4980021071947168741LL }, Case { false, 431114, 1937382107751507220LL } })
    {
        dialog->setNotes (test::chordNotes (20000, c.curves));
        ASSERT_EQ (chosenName(), "5-Limit Major");
        ASSERT_TRUE (dialog->automaticRoot());
        const auto text = dialog->previewText();
        EXPECT_EQ (text.length(), c.length) << (c.curves ? "by beat" : "by note");
        EXPECT_EQ (text.hashCode64(), c.hash) << (c.curves ? "by beat" : "by note");
        EXPECT_EQ (listedRows (dialog->previewList().listBox()), dialog->previewList().lines().size());
    }
}

TEST_F (TuneDialogFixture, ThePreviewListBuildsOnlyTheRowsInViewAndFollowsEveryChange)
{
    dialog->setNotes (test::chordNotes (20000));
    const auto& lines = dialog->previewList().lines();
    auto& list = dialog->previewList().listBox();
    const int count = lines.size();
    ASSERT_GT (count, 40000);
    ASSERT_EQ (listedRows (list), count);
    const auto built = [&] { return builtRows (list); };
    ASSERT_FALSE (built().empty());
    EXPECT_EQ (built().front(), 0);
    EXPECT_LT (built().size(), 40u) << "only the rows in view are laid out";
    const auto preview = dialog->previewList().getBoundsInParent();
    EXPECT_GT (textPixels (kept (bench->render(), "tune-preview-top.png"), preview), 50) << "the first lines are drawn";

    // Scrolled to the end, the last lines are the rows built and drawn.
    list.scrollToEnsureRowIsOnscreen (count - 1);
    ASSERT_FALSE (built().empty());
    EXPECT_EQ (built().back(), count - 1);
    EXPECT_GT (built().front(), count - 40);
    EXPECT_GT (textPixels (kept (bench->render(), "tune-preview-end.png"), preview), 50) << "the last lines are drawn";

    // Auto off: one line per note, the list follows; three notes after that fit from the top.
    bench->click (at (dialog->autoToggleBounds()));
    EXPECT_EQ (listedRows (list), 20000);
    dialog->setNotes ({ tuneNote (1, 60, 0.0), tuneNote (2, 64, 0.0), tuneNote (3, 67, 0.0) });
    EXPECT_EQ (listedRows (list), 3);
    ASSERT_FALSE (built().empty());
    EXPECT_EQ (built().front(), 0) << "the scroll came back to the lines there are";
    EXPECT_EQ (lines[3], juce::String()) << "past the end there is no line";
}

TEST_F (TuneDialogFixture, TabsRowsAndTheWheelChooseAndScroll)
{
    showTab ("EDO");
    EXPECT_EQ (dialog->tunings()[(size_t) dialog->chosenTuning()].category, "EDO") << "a tab picks its first tuning";
    const auto& rows = dialog->currentEntries();
    ASSERT_GE (rows.size(), 2u);
    bench->click (at (dialog->rowBounds (1)));
    EXPECT_EQ (dialog->chosenTuning(), rows[1].index);

    const auto list = dialog->listBounds();
    bench->wheel (list.getCentre(), 0.0f, -10.0f);
    const float most = std::max (0.0f, 24.0f * (float) rows.size() - (float) list.getHeight() + 4.0f);
    EXPECT_FLOAT_EQ (dialog->listScrollOffset(), most);
    bench->wheel (list.getCentre(), 0.0f, 10.0f);
    EXPECT_FLOAT_EQ (dialog->listScrollOffset(), 0.0f);
    bench->wheel (list.getCentre(), 0.0f, -0.1f);
    showTab ("World");
    EXPECT_FLOAT_EQ (dialog->listScrollOffset(), 0.0f) << "a new tab starts at the top";
}

TEST_F (TuneDialogFixture, AnImportedScaleBecomesTheChosenCustomTuning)
{
    importFile (folder.scala ("mine.scl", meantoneScala));
    EXPECT_EQ (chooser.asked.title, "Import Scala Tuning File");
    EXPECT_EQ (chooser.asked.patterns, "*.scl");
    EXPECT_EQ (dialog->categoryNames()[0], "Custom");
    EXPECT_EQ (dialog->categoryNames()[dialog->shownCategory()], "Custom");
    EXPECT_EQ (chosenName(), "My Meantone");
    EXPECT_EQ (theory::loadCustomTunings().size(), 1u) << "stored at once";

    // A description that names a built-in: the built-in, first in the list, is the one chosen.
    importFile (folder.scala ("pyth.scl", "! p\nPythagorean\n1\n2/1\n"));
    EXPECT_EQ (chosenName(), "Pythagorean");
    EXPECT_TRUE (dialog->tunings()[(size_t) dialog->chosenTuning()].builtIn);
}

TEST_F (TuneDialogFixture, AnUnreadableOrMissingFileChangesNothing)
{
    const auto before = dialog->tunings().size();
    importFile (folder.scala ("broken.scl", "! nothing but comments\n"));
    EXPECT_EQ (notices, std::vector<juce::String> ({ "Not a readable Scala file: broken.scl" }));
    importFile (folder.root / "gone.scl");
    importFile (folder.root.get());
    importFile ({});
    EXPECT_EQ (notices.size(), 1u) << "a cancelled chooser, a folder or a missing file say nothing";
    EXPECT_EQ (dialog->tunings().size(), before);
    EXPECT_TRUE (theory::loadCustomTunings().empty());
    EXPECT_EQ (chooser.asks, 4);
}

TEST_F (TuneDialogFixture, CustomRowsAreDeletedByTheirCrossOrARightClick)
{
    importFile (folder.scala ("a.scl", "! a\nFirst\n1\n2/1\n"));
    importFile (folder.scala ("b.scl", "! b\nSecond\n2\n700.0\n2/1\n"));
    ASSERT_EQ (dialog->currentEntries().size(), 2u);
    EXPECT_TRUE (bench->render().isValid());

    bench->rightClick (at (dialog->rowBounds (0).withWidth (40.0f)));
    ASSERT_EQ (dialog->currentEntries().size(), 1u);
    EXPECT_EQ (dialog->currentEntries()[0].name, "Second");
    EXPECT_EQ (theory::loadCustomTunings().size(), 1u) << "the file is gone at once, without asking";

    // The last one, by its cross: the Custom tab goes and the tab at its place is shown.
    const int customPlace = dialog->shownCategory();
    bench->click (at (dialog->deleteCrossBounds (0)));
    EXPECT_TRUE (theory::loadCustomTunings().empty());
    EXPECT_EQ (dialog->categoryNames().indexOf ("Custom"), -1);
    EXPECT_EQ (dialog->shownCategory(), customPlace);
    EXPECT_EQ (dialog->categoryNames()[dialog->shownCategory()], "EDO");

    // Built-in rows have no cross: a right-click only picks them.
    const auto kept = dialog->tunings().size();
    bench->rightClick (at (dialog->rowBounds (0)));
    EXPECT_EQ (dialog->tunings().size(), kept);
}

TEST_F (TuneDialogFixture, ButtonsReportAndTheTitleBandMovesThePanelInsideTheRoll)
{
    int applies = 0, cancels = 0;
    dialog->onApply = [&] { ++applies; };
    dialog->onCancel = [&] { ++cancels; };
    bench->click (at (dialog->applyControl().getBounds()));
    bench->click (at (dialog->cancelControl().getBounds()));
    EXPECT_EQ (applies, 1);
    EXPECT_EQ (cancels, 1);
    EXPECT_EQ (dialog->applyControl().label, "Apply Tuning");

    bench->mouseDown ({ 100, 10 });
    bench->mouseDrag ({ 2000, -500 });
    bench->mouseUp ({ 2000, -500 });
    EXPECT_TRUE (parent.getLocalBounds().contains (dialog->getBounds())) << dialog->getBounds().toString();
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (540, 0, 460, 480));
}
