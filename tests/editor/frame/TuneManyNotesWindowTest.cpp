// Tune over a large selection in the real stand-alone app under a (virtual) X display: the app opens
// a sketch of 1,000 chord notes with curves, Ctrl+A selects them all, T opens the Tune dialog,
// its preview shows lines at once and the wheel scrolls them, and Apply Tuning retunes every note.
// The same steps run first in the editor headlessly, and the state the app saves when its window
// closes must hold the notes the headless editor ended with. Skipped without a display or XTEST.
#include "dialogs/tune/TuneDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/tidy/TuneSession.h"
#include "support/ChordNotes.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tunewindow
{
using glimmerkey::model::NoteData;
using Notes = std::vector<NoteData>;

/** The sketch the app starts from, where the dialog's parts lie in the window, and the notes
    Apply Tuning leaves, all found in the editor headlessly. */
struct TuneScript
{
    juce::MemoryBlock sketch;
    juce::Rectangle<int> preview;
    juce::Point<int> apply;
    int previewLines = 0;
    Notes expected;
};

TuneScript runHeadless (glimmerkey::test::appwindow::HeadlessTwin& twin, int noteCount)
{
    TuneScript script;
    auto& bench = twin.bench;
    auto& roll = twin.roll();
    roll.currentModel()->replaceAllNotesWithNewIds (glimmerkey::test::chordNotes (noteCount));
    twin.settle();
    bench.processor().getStateInformation (script.sketch);

    bench.input().pressKey (JuceKeyPress ('A', juce::ModifierKeys::ctrlModifier, 0), &roll);
    bench.input().pressKey (JuceKeyPress ('T'), &roll);
    bench.tick();
    auto* dialog = dynamic_cast<glimmerkey::dialogs::TuneDialog*> (glimmerkey::pianoroll::tuneSession::openDialog (roll.editSessions()));
    if (dialog == nullptr)
    {
        ADD_FAILURE() << "no Tune dialog over " << roll.state.selection.notes.size() << " selected notes";
        return script;
    }
    auto& list = dialog->previewList();
    script.preview = bench.editor().getLocalArea (&list, list.getLocalBounds());
    script.previewLines = list.lines().size();
    auto& apply = dialog->applyControl();
    script.apply = bench.editor().getLocalPoint (&apply, apply.getLocalBounds().getCentre());
    bench.input().click (script.apply);
    bench.runPostedMessages();
    script.expected = glimmerkey::test::appwindow::byStartAndKey (roll.currentModel()->copyNotes());
    return script;
}
} // namespace tunewindow

using namespace tunewindow;
using namespace glimmerkey::test::appwindow;

class TuneManyNotesWindow : public AppWindowUser
{
protected:
    /** The pixels of the preview's text, the rows left of the scroll bar. */
    juce::Rectangle<int> textArea (juce::Rectangle<int> preview) const { return preview.reduced (4).withTrimmedRight (20); }

    int textPixels (juce::Rectangle<int> area)
    {
        int bright = 0;
        for (const auto pixel : pixels (area))
            bright += ((pixel >> 16) & 0xff) > 150 && ((pixel >> 8) & 0xff) > 150 && (pixel & 0xff) > 150 ? 1 : 0;
        return bright;
    }

    /** The preview's own background (0x0d1117) at its right, where no line reaches. */
    bool previewShows (juce::Rectangle<int> preview)
    {
        const auto shown = pixels ({ preview.getRight() - 60, preview.getCentreY() - 2, 4, 4 });
        return ! shown.empty() && std::all_of (shown.begin(), shown.end(), [] (unsigned long p) { return (p & 0xffffff) == 0x0d1117; });
    }
};

TEST_F (TuneManyNotesWindow, TuneOverAThousandNotesShowsItsPreviewScrollsItAndRetunesEveryNote)
{
    constexpr int noteCount = 1000; // as many as the saved state's reader here takes
    const auto script = runHeadless (*twin, noteCount);
    ASSERT_GT (script.previewLines, noteCount) << "the dialog opened headlessly on every note, a line per point";
    ASSERT_EQ (script.expected.size(), (size_t) noteCount);
    const auto drawn = byStartAndKey (glimmerkey::test::chordNotes (noteCount));
    bool retuned = false;
    for (size_t i = 0; i < drawn.size() && ! retuned; ++i)
        retuned = drawn[i].pitchPoints.size() != script.expected[i].pitchPoints.size();
    ASSERT_TRUE (retuned) << "Apply Tuning left every note as it was";
    {
        std::string why;
        const auto inSketch = mainNotesOf (script.sketch, why);
        ASSERT_NE (inSketch, nullptr) << why;
        ASSERT_EQ (inSketch->size(), (size_t) noteCount) << "the sketch written holds every note";
    }
    twin.reset(); // one editor at a time: the app's
    ASSERT_TRUE (writeSavedState (home.get(), script.sketch));

    std::string why;
    ASSERT_TRUE (startApp (why, false)) << why; // the sketch written for it: no first-run question
    typeWith (XK_Control_L, XK_a);
    tap (XK_t);
    ASSERT_TRUE (eventually ([&] { return previewShows (script.preview); }, std::chrono::seconds (20))) << "the Tune dialog never showed";
    const auto text = textArea (script.preview);
    ASSERT_TRUE (waitUntilStill (text));
    EXPECT_GT (textPixels (text), 200) << "the preview's first lines";
    screenshot (display, window(), "tune-many-notes-open");

    // The wheel over the preview scrolls its lines: the text there is other text, still text.
    const auto before = pixels (text);
    wheel (script.preview.getCentre(), 6);
    ASSERT_TRUE (waitForChange (text, before)) << "the wheel did not scroll the preview";
    EXPECT_GT (textPixels (text), 200) << "lines further down";
    screenshot (display, window(), "tune-many-notes-scrolled");

    click (script.apply);
    ASSERT_TRUE (eventually ([&] { return ! previewShows (script.preview); }, std::chrono::seconds (20))) << "Apply did not close the dialog";
    ASSERT_TRUE (waitForApp());
    screenshot (display, window(), "tune-many-notes-applied");

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    const auto notes = byStartAndKey (*saved);
    ASSERT_EQ (notes.size(), script.expected.size());
    for (size_t i = 0; i < notes.size(); ++i)
    {
        SCOPED_TRACE (i);
        ASSERT_EQ (notes[i].noteNumber, script.expected[i].noteNumber);
        ASSERT_EQ (notes[i].pitchPoints.size(), script.expected[i].pitchPoints.size());
        for (size_t j = 0; j < notes[i].pitchPoints.size(); ++j)
            ASSERT_NEAR (notes[i].pitchPoints[j].pitch, script.expected[i].pitchPoints[j].pitch, 1.0e-6);
    }
}
