// A chord and a saved pattern stamped in the real stand-alone app under a (virtual) X display, with
// the mouse and keys as a person uses them: the Stamp tool's pill, a chord chosen on the stamp
// panel and a click on the grid; then the Pencil, Ctrl+A, a right click on the chord and the note
// menu's "Save as Pattern..." (a name typed, Return), the Stamp tool again, the panel's Patterns
// tab, the pattern's card and a click elsewhere on the grid. The state the app saves when its
// window closes must hold the chord and the pattern's copy where they were stamped, and the
// pattern's file must lie in the app's own stamp folder. The same steps run headlessly first
// (which also tells where things lie in the window). Skipped without a display or XTEST. With
// GK_SCREENSHOTS set to a folder, the window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/PatternChoice.h"
#include "pianoroll/stamps/SaveStampDialog.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampPanelLayout.h"
#include "pianoroll/stamps/StampPanelPress.h"
#include "pianoroll/stamps/StampState.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/AppWindowUser.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace stampwindow
{
namespace pr = glimmerkey::pianoroll;
namespace appwindow = glimmerkey::test::appwindow;
using Point = juce::Point<int>;
using Kind = pr::StampPanelItem::Kind;
using Notes = std::vector<glimmerkey::model::NoteData>;

std::vector<int> keysOf (const Notes& notes)
{
    std::vector<int> keys;
    for (const auto& n : notes)
        keys.push_back (n.noteNumber);
    std::sort (keys.begin(), keys.end());
    return keys;
}

class StampWindow : public appwindow::AppWindowUser
{
protected:
    void TearDown() override
    {
        // The library is the process's: the twin's pattern must not stay in it.
        pr::StampLibrary::instance().stamps.clear();
        pr::StampLibrary::instance().tags.clear();
        AppWindowUser::TearDown();
    }

    const pr::RollContext& context() { return twin->roll().context(); }
    /** The centre of a stamp panel item as the panel lies now (the pointer over the grid first:
        the panel is laid out where the hover last saw it). */
    std::optional<Point> panelItem (Kind kind, int value = 0)
    {
        twin->bench.input().mouseMove (twin->at (twin->beat, twin->pitch));
        twin->settle (1);
        const auto panel = pr::currentStampPanel (context());
        if (const auto* item = panel.find (kind, value))
            return twin->inWindow (item->bounds.getCentre());
        return std::nullopt;
    }
    static void expectSameNotes (const Notes& saved, const Notes& expected)
    {
        ASSERT_EQ (saved.size(), expected.size());
        for (size_t i = 0; i < saved.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (saved[i].noteNumber, expected[i].noteNumber);
            EXPECT_NEAR (saved[i].startBeat, expected[i].startBeat, 1.0e-6);
            EXPECT_NEAR (saved[i].lengthBeats, expected[i].lengthBeats, 1.0e-6);
        }
    }
};
} // namespace stampwindow

using stampwindow::StampWindow;

TEST_F (StampWindow, AChordAndAPatternSavedFromItAreStampedWhereClicked)
{
    using namespace stampwindow;
    auto& h = *twin;
    auto& stamp = pr::stampStateOf (h.roll().context());

    // The Stamp tool, the Triads' second chord (minor), a click on the grid.
    const Point stampPill = h.toolPill (pr::toolStamp);
    h.click (stampPill);
    ASSERT_EQ (context().state.tool.tool, pr::toolStamp);
    const auto minorChip = panelItem (Kind::chord, 1);
    ASSERT_TRUE (minorChip.has_value()) << "the stamp panel shows its chord chips";
    h.click (*minorChip);
    ASSERT_EQ (stamp.chordIndex, 1);
    ASSERT_EQ (pr::stampChordIntervals (stamp), (std::vector<int> { 0, 3, 7 })) << "the second triad is minor";
    const Point chordSpot = h.at (h.beat, h.pitch);
    ASSERT_FALSE (pr::currentStampPanel (context()).bounds.contains (h.roll().getLocalPoint (&h.bench.editor(), chordSpot.toFloat())))
        << "the grid spot lies clear of the panel";
    h.click (chordSpot);
    const auto chord = h.notes();
    ASSERT_EQ (keysOf (chord), (std::vector<int> { h.pitch, h.pitch + 3, h.pitch + 7 })) << "a minor chord on the clicked key";

    // The Pencil, Ctrl+A, a right click on the chord: the note menu's "Save as Pattern...".
    const Point pencilPill = h.toolPill (pr::toolPencil);
    h.click (pencilPill);
    ASSERT_TRUE (h.bench.input().pressKey (JuceKeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &h.roll()));
    h.settle();
    ASSERT_EQ (context().state.selection.notes.size(), 3u);
    std::optional<juce::PopupMenu> noteMenu;
    h.roll().registries().folderStates.get<pr::NoteCommandsState>().present = [&] (const juce::PopupMenu& menu, std::function<void (int)>) {
        noteMenu = menu;
    };
    // The chord's top note: the menu then opens below the pointer with room to spare.
    const Point onChord = h.at (chord.back().startBeat + 0.5, chord.back().noteNumber);
    const Point leftOfMenu = onChord - Point (60, 0);
    h.bench.input().mouseMove (onChord);
    h.bench.input().rightClick (onChord);
    h.settle();
    ASSERT_TRUE (noteMenu.has_value()) << "a right click on the selected chord opens the note menu";
    const auto isSave = [] (const juce::PopupMenu::Item& item) { return item.text == "Save as Pattern..."; };
    const int downsToSave = appwindow::downPressesTo (*noteMenu, isSave);
    ASSERT_GT (downsToSave, 0);
    for (juce::PopupMenu::MenuItemIterator it (*noteMenu, false); it.next();)
        if (isSave (it.getItem()) && it.getItem().action)
            it.getItem().action();
    h.settle();
    ASSERT_TRUE (pr::saveStampDialogOpen (context())) << "the item opens the save dialog";
    const auto dialogPanel = pr::saveStampPanel ((float) h.geometry().width(), (float) h.geometry().height());
    // The dialog's title: the name field's caret blinks, the title holds still once drawn.
    const auto dialogTitle = juce::Rectangle<int> (h.inWindow (dialogPanel.getTopLeft() + juce::Point<float> (20.0f, 14.0f)), h.inWindow (dialogPanel.getTopLeft() + juce::Point<float> (200.0f, 36.0f)));
    h.roll().registries().folderStates.get<pr::SaveStampDialogState>().pendingName = "riff";
    pr::saveStampDialogSave (context());
    h.settle();
    ASSERT_EQ (pr::StampLibrary::instance().size(), 1);

    // The Stamp tool again, the Patterns tab, the pattern's card, a click further on.
    h.click (stampPill);
    const auto patternsTab = panelItem (Kind::tab, 1);
    ASSERT_TRUE (patternsTab.has_value());
    h.click (*patternsTab);
    ASSERT_EQ (stamp.panelTab, 1);
    const auto card = panelItem (Kind::card, 0);
    ASSERT_TRUE (card.has_value()) << "the Patterns tab lists the saved pattern";
    const auto cardArea = juce::Rectangle<int> (card->x - 20, card->y - 10, 40, 20);
    h.click (*card);
    ASSERT_EQ (pr::selectedPatternIndex (stamp), 0);
    // A spot after the chord, a fourth lower, that the grown panel leaves free.
    std::optional<Point> patternSpot;
    for (const double later : { 4.0, 5.0, 6.0, 8.0, 10.0 })
        if (const auto spot = h.at (h.beat + later, h.pitch - 5);
            ! patternSpot && h.geometry().noteGridArea().contains (h.roll().getLocalPoint (&h.bench.editor(), spot.toFloat()))
            && ! pr::currentStampPanel (context()).bounds.contains (h.roll().getLocalPoint (&h.bench.editor(), spot.toFloat())))
            patternSpot = spot;
    ASSERT_TRUE (patternSpot.has_value()) << "the panel covers the grid after the chord";
    h.click (*patternSpot);
    const auto expected = h.notes();
    ASSERT_EQ (expected.size(), 6u) << "the pattern's copy joined the chord headlessly";
    Notes copy (expected.begin() + 3, expected.end());
    EXPECT_EQ (keysOf (copy), (std::vector<int> { h.pitch - 5, h.pitch - 2, h.pitch + 2 })) << "the pattern keeps the chord's shape";
    // A right click with the Stamp tool erases the note under it (its status line says so; the
    // Patterns tab sends the user to the Pencil's right click to save a pattern).
    const auto top = appwindow::byRowAndStart (copy).front();
    const Point onCopy = h.at (top.startBeat + 0.25, top.noteNumber);
    ASSERT_FALSE (pr::currentStampPanel (context()).bounds.contains (h.roll().getLocalPoint (&h.bench.editor(), onCopy.toFloat())));
    h.click (onCopy, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::popupMenuClickModifier));
    const auto erased = h.notes();
    ASSERT_EQ (erased.size(), 5u) << "the right click erased one note";
    const auto panelNow = pr::currentStampPanel (context());
    const auto* listHint = panelNow.find (Kind::listHint, 0);
    ASSERT_NE (listHint, nullptr);
    EXPECT_EQ (listHint->text, juce::String (pr::stampPatternListHint));
    twin.reset();
    pr::StampLibrary::instance().stamps.clear();

    // The same, in the app.
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (stampPill);
    click (*minorChip);
    click (chordSpot);
    appwindow::screenshot (display, window(), "stamp-chord");
    click (pencilPill);
    typeWith (XK_Control_L, XK_a);
    const auto menusBefore = popups();
    const auto noDialog = pixels (dialogTitle);
    rightClick (onChord);
    ASSERT_TRUE (chooseFromMenu (menusBefore, downsToSave, why, leftOfMenu)) << why << " (the right click at " << onChord.toString() << ")";
    // Keys typed before the name field shows would go to the roll as its shortcuts.
    ASSERT_TRUE (waitForChange (dialogTitle, noDialog)) << "the save dialog did not show";
    appwindow::screenshot (display, window(), "stamp-save-dialog");
    const auto dialogShown = pixels (dialogTitle);
    typeText ("riff");
    tap (XK_Return);
    ASSERT_TRUE (waitForChange (dialogTitle, dialogShown)) << "the save dialog stayed";
    click (stampPill);
    const auto chordsTab = pixels (cardArea);
    click (*patternsTab);
    ASSERT_TRUE (waitForChange (cardArea, chordsTab)) << "the Patterns tab did not show a card";
    click (*card);
    appwindow::screenshot (display, window(), "stamp-pattern-chosen");
    click (*patternSpot);
    appwindow::screenshot (display, window(), "stamp-pattern-placed");
    // The erased note flashes as it goes (a quarter of a second): the picture is taken while the
    // button is still down.
    rightPressWhile (onCopy, [this] { appwindow::screenshot (display, window(), "stamp-right-press-flash"); });
    appwindow::screenshot (display, window(), "stamp-right-click-erased");
    const auto saved = closeAndReadState();
    ASSERT_FALSE (saved.isEmpty());

    std::string unread;
    const auto notes = appwindow::savedMainNotes (home.get(), unread);
    ASSERT_NE (notes, nullptr) << unread;
    expectSameNotes (appwindow::byStartAndKey (*notes), appwindow::byStartAndKey (erased));
    const auto files = home.get().findChildFiles (juce::File::findFiles, true, "riff*");
    ASSERT_EQ (files.size(), 1) << "the pattern's file in the app's stamp folder";
    EXPECT_EQ (files[0].getParentDirectory().getFileName(), juce::String ("Stamps"));
}
