// Designing a note in the real stand-alone app under a (virtual) X display, with a mouse and keys
// driven from outside as a user's desktop would: a click draws a note, a right click on it opens
// its menu and "Change Design..." opens the Note Design card; the "Red" card, "Gradient" and
// "Apply" give the note the red pair, the roll draws it red, and the state the app saves when its
// window is closed carries the design. Skipped without a display or the XTEST extension. With
// GK_SCREENSHOTS set to a folder, the window's pictures along the way are written there.
// The roll's headers name juce::KeyPress, which Xlib's macros (included by the harness) break.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/notedesign/NoteDesignLayout.h"
#include "pianoroll/notedesign/NoteDesignPicker.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

namespace notedesignwindow
{
/** Where the user clicks and looks, in window coordinates, and how many Down keys reach "Change
    Design..." in the note's menu: found by doing the same in the same editor opened headlessly
    over a fresh processor (the real app starts from the same state). */
struct Spots
{
    juce::Point<int> draw, body, redCard, gradient, apply, title;
    int downsToChangeDesign = 0;
    juce::String itemsBefore; ///< the menu's items up to it, for a failure's message
};

/** How many Down keys, from a menu with nothing highlighted, land on the item: the keys step over
    separators and disabled items, and stop on sub-menus. */
int downsTo (const juce::PopupMenu& menu, int itemId, juce::String& passed)
{
    int downs = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        const bool stops = item.isEnabled && ! item.isSectionHeader
                           && (item.itemID != 0 || (item.subMenu != nullptr && item.subMenu->getNumItems() > 0));
        if (! stops)
            continue;
        ++downs;
        passed << item.text << " | ";
        if (item.itemID == itemId)
            return downs;
    }
    return 0;
}

Spots findSpots (int width, int height, int scalePercent)
{
    using namespace glimmerkey::pianoroll;
    glimmerkey::test::EditorBench::Options options;
    options.width = width;
    options.height = height;
    options.uiScalePercent = scalePercent;
    options.standalone = true;
    glimmerkey::test::EditorBench bench (options);
    bench.tick (3);
    auto& roll = bench.views().roll;
    const auto& context = roll.context();
    const auto toWindow = [&] (juce::Point<float> p) { return bench.editor().getLocalPoint (&roll, p).roundToInt(); };

    const auto g = roll.surface().geometry();
    const auto grid = g.noteGridArea();
    const int pitch = g.yToNoteNumber (grid.getCentreY());
    const double beat = std::floor (g.xToBeat (grid.getX() + grid.getWidth() * 0.3f));
    const float rowMiddle = g.pitchToY (pitch) + g.rowHeight() * 0.5f;
    Spots s;
    s.draw = toWindow ({ g.beatToX (beat), rowMiddle });
    const juce::Point<float> body (g.beatToX (beat + 0.5), rowMiddle);
    s.body = toWindow (body);

    // The pencil draws the note (and selects it), as in the app.
    bench.input().click (s.draw);
    bench.tick (2);
    if (context.model.notes().size() != 1)
        return s;
    const int id = context.model.notes()[0].id;
    const auto menu = notemenu::build (context, notemenu::workOut (context, id, body.x, body.y));
    s.downsToChangeDesign = downsTo (menu, notemenu::changeDesign, s.itemsBefore);

    notedesign::openForNote (context, id);
    const auto boxes = notedesign::boxesOf (context);
    for (int i = 0; i < 6; ++i)
        if (juce::String (notedesign::builtInDesigns[i].name) == "Red")
            s.redCard = toWindow (boxes.cards[(size_t) i].getCentre());
    s.gradient = toWindow (boxes.gradient.getCentre());
    s.apply = toWindow (boxes.apply.getCentre());
    s.title = toWindow (boxes.title.getCentre());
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

TEST (NoteDesignWindow, ARedGradientChosenFromTheNoteMenuIsDrawnAndSavedWithTheNote)
{
    using namespace notedesignwindow;
    using namespace glimmerkey::test::appwindow;
    Display* display = openTestDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeDisplay (display, XCloseDisplay);
    if (! hasXTest (display))
        GTEST_SKIP() << "the X server has no XTEST extension";
    const auto previousHandler = XSetErrorHandler (&quietXErrors);
    // The note's menu opens as a pop-up window: made here, as a window manager would, these atoms
    // let JUCE give it its properties on a bare X server.
    makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });

    constexpr int width = 1000, height = 700;
    const int scalePercent = appScalePercent (display);
    const auto spots = findSpots (width, height, scalePercent);
    ASSERT_GT (spots.downsToChangeDesign, 0) << "no \"Change Design...\" in the note's menu: " << spots.itemsBefore;
    ASSERT_NE (spots.redCard, juce::Point<int>()) << "no Red card in the Note Design panel";

    glimmerkey::test::TempFolder home;
    AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const auto window = [&] { return appWindow (display); };
    ASSERT_TRUE (showAppWindowAt (display, app, window, width, height)) << "the app's window never showed";

    const auto moveTo = [&] (juce::Point<int> p) {
        movePointer (display, window(), p.x, p.y);
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
    };
    const auto click = [&] (juce::Point<int> p, unsigned int button = 1) {
        moveTo (p);
        pressButton (display, true, button);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        pressButton (display, false, button);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };
    const auto type = [&] (KeySym symbol) {
        tapKey (display, symbol);
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
    };
    const auto patch = [&] (juce::Point<int> p, int half) {
        return pixelsOf (display, window(), p.x - half, p.y - half, 2 * half, 2 * half);
    };

    std::string why;
    ASSERT_TRUE (answerFirstRun (display, width, height, why)) << why;
    ASSERT_TRUE (closeStartupHelpCard (display, width, height, scalePercent, why)) << why;
    click (spots.draw);
    ASSERT_TRUE (eventually ([&] { return redness (patch (spots.body, 2)) < -40; }, std::chrono::seconds (10)))
        << "no green note was drawn at " << spots.draw.toString();
    screenshot (display, window(), "note-design-drawn");

    // The note's menu: with the pointer moved off it nothing is highlighted, so the Down keys
    // count from its first item.
    const auto before = popupWindows (display);
    const auto menuShown = [&] {
        for (auto w : popupWindows (display))
            if (before.count (w) == 0)
                return true;
        return false;
    };
    click (spots.body, 3);
    ASSERT_TRUE (eventually (menuShown, std::chrono::seconds (10))) << "no menu after a right click on " << spots.body.toString();
    moveTo (spots.body - juce::Point<int> (150, 0));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    const auto titleBefore = patch (spots.title, 10);
    for (int i = 0; i < spots.downsToChangeDesign; ++i)
        type (XK_Down);
    type (XK_Return);
    ASSERT_TRUE (eventually ([&] { return ! menuShown(); }, std::chrono::seconds (10))) << "the menu stayed open";
    ASSERT_TRUE (eventually ([&] { return patch (spots.title, 10) != titleBefore; }, std::chrono::seconds (10)))
        << "the Note Design panel did not show (" << spots.downsToChangeDesign << " keys down: " << spots.itemsBefore << ")";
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

    sendClose (display, window());
    ASSERT_TRUE (eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);

    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 1u);
    const auto& note = saved->front();
    EXPECT_TRUE (note.hasCustomColours);
    EXPECT_FALSE (note.designDefault);
    EXPECT_EQ (note.colourA, 0xfff87171u);
    EXPECT_EQ (note.colourB, 0xffdc2626u);
}
