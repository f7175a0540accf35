// Designing a note in the real stand-alone app under a (virtual) X display, with a mouse and keys
// driven from outside as a user's desktop would: a click draws a note, a right click on it opens
// its menu and "Change Design..." opens the Note Design card; the "Red" card, "Gradient" and
// "Apply" give the note the red pair, the roll draws it red, and the state the app saves when its
// window is closed carries the design. Skipped without a display or the XTEST extension. With
// GK_SCREENSHOTS set to a folder, the window's pictures along the way are written there.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/notedesign/NoteDesignLayout.h"
#include "pianoroll/notedesign/NoteDesignPicker.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <string>

namespace notedesignwindow
{
/** Where the user clicks and looks, in window coordinates, and how many Down keys reach "Change
    Design..." in the note's menu: found by doing the same on the headless twin (the real app
    starts from the same state). */
struct NoteDesignSpots
{
    juce::Point<int> draw, body, redCard, gradient, apply, title;
    int downsToChangeDesign = -1;
};

NoteDesignSpots findSpots (glimmerkey::test::appwindow::HeadlessTwin& twin)
{
    using namespace glimmerkey::pianoroll;
    const auto& context = twin.roll().context();
    NoteDesignSpots s;
    s.draw = twin.at (twin.beat, twin.pitch);
    s.body = twin.at (twin.beat + 0.5, twin.pitch);

    // The pencil draws the note (and selects it), as in the app.
    twin.click (s.draw);
    if (context.model.notes().size() != 1)
        return s;
    const int id = context.model.notes()[0].id;
    const auto body = twin.roll().getLocalPoint (&twin.bench.editor(), s.body).toFloat();
    s.downsToChangeDesign = glimmerkey::test::appwindow::downPressesTo (notemenu::build (context, notemenu::workOut (context, id, body.x, body.y)),
                                                                        notemenu::changeDesign);

    notedesign::openForNote (context, id);
    const auto boxes = notedesign::boxesOf (context);
    for (int i = 0; i < 6; ++i)
        if (juce::String (notedesign::builtInDesigns[i].name) == "Red")
            s.redCard = twin.inWindow (boxes.cards[(size_t) i].getCentre());
    s.gradient = twin.inWindow (boxes.gradient.getCentre());
    s.apply = twin.inWindow (boxes.apply.getCentre());
    s.title = twin.inWindow (boxes.title.getCentre());
    notedesign::close (context);
    return s;
}

/** How red a patch is: the mean of red minus green (negative for a green note). */
int redness (const std::vector<unsigned long>& pixels)
{
    if (pixels.empty())
        return -1000;
    long sum = 0;
    for (auto p : pixels)
        sum += (long) ((p >> 16) & 0xff) - (long) ((p >> 8) & 0xff);
    return (int) (sum / (long) pixels.size());
}
} // namespace notedesignwindow

using namespace notedesignwindow;
using namespace glimmerkey::test::appwindow;

using NoteDesignWindow = AppWindowUser;

TEST_F (NoteDesignWindow, ARedGradientChosenFromTheNoteMenuIsDrawnAndSavedWithTheNote)
{
    const auto spots = findSpots (*twin);
    ASSERT_GT (spots.downsToChangeDesign, 0) << "no \"Change Design...\" in the note's menu";
    ASSERT_NE (spots.redCard, juce::Point<int>()) << "no Red card in the Note Design panel";
    const auto patch = [&] (juce::Point<int> p, int half) { return pixels ({ p.x - half, p.y - half, 2 * half, 2 * half }); };

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (spots.draw);
    ASSERT_TRUE (eventually ([&] { return redness (patch (spots.body, 2)) < -40; }, std::chrono::seconds (10)))
        << "no green note was drawn at " << spots.draw.toString();
    screenshot (display, window(), "note-design-drawn");

    // The note's menu: with the pointer moved off it nothing is highlighted, so the Down keys
    // count from its first item.
    const auto before = popups();
    const auto titleBefore = patch (spots.title, 10);
    rightClick (spots.body);
    ASSERT_TRUE (chooseFromMenu (before, spots.downsToChangeDesign, why, spots.body - juce::Point<int> (150, 0)))
        << why << " after a right click on " << spots.body.toString();
    ASSERT_TRUE (eventually ([&] { return patch (spots.title, 10) != titleBefore; }, std::chrono::seconds (10)))
        << "the Note Design panel did not show (" << spots.downsToChangeDesign << " keys down)";
    screenshot (display, window(), "note-design-open");

    click (spots.redCard);
    click (spots.gradient);
    screenshot (display, window(), "note-design-red-gradient");
    const auto card = patch (spots.title, 10);
    click (spots.apply);
    ASSERT_TRUE (eventually ([&] { return patch (spots.title, 10) != card; }, std::chrono::seconds (10))) << "Apply left the panel open";
    EXPECT_TRUE (eventually ([&] { return redness (patch (spots.body, 2)) > 60; }, std::chrono::seconds (10)))
        << "the note is drawn at redness " << redness (patch (spots.body, 2));
    screenshot (display, window(), "note-design-applied");

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 1u);
    const auto& note = saved->front();
    EXPECT_TRUE (note.hasCustomColours);
    EXPECT_FALSE (note.designDefault);
    EXPECT_EQ (note.colourA, 0xfff87171u);
    EXPECT_EQ (note.colourB, 0xffdc2626u);
}
