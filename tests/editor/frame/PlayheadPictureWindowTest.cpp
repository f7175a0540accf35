// Setting a playhead picture in the real stand-alone app under a (virtual) X display, with a mouse
// and keys driven from outside as a user's desktop would: the settings menu's "Change Design"
// opens the Design panel, its OPTIONS tab shows the CUSTOM PLAYHEAD box, and a PNG dragged from
// outside onto the box is stored in the app's playhead folder as head.png, named in its settings
// and drawn in the box; with the panel closed, Space starts playback and the picture rides on the
// playhead. Skipped without a display or the XTEST extension. With GK_SCREENSHOTS set to a folder,
// the window's pictures along the way are written there.
// The roll's headers name juce::KeyPress, which Xlib's macros (included by the harness) break.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/playhead/PlayheadSection.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace playheadwindow
{
/** Where the user clicks and drops, in window coordinates: the settings button, the OPTIONS tab
    and the picture box of the open Design panel (the card's middle when the box lies scrolled out
    of view). Found by opening the same editor headlessly over a fresh processor. */
struct Spots
{
    juce::Point<int> settings, optionsTab, card;
    juce::Rectangle<int> box;
};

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
    auto& views = bench.views();
    auto& roll = views.roll;
    const auto& context = roll.context();
    const auto toWindow = [&] (juce::Rectangle<float> r) { return bench.editor().getLocalArea (&roll, r.toNearestInt()); };
    Spots s;
    s.settings = bench.editor().getLocalArea (&views.settingsButton, views.settingsButton.getLocalBounds()).getCentre();
    designactions::open (context);
    s.optionsTab = toWindow (designpanel::build (designpanel::inputsOf (context)).tabs[2]).getCentre();
    designactions::setDesignTab (context, 2);
    const auto layout = designpanel::build (designpanel::inputsOf (context));
    const auto box = context.registries.folderStates.get<PlayheadSectionState>().box;
    s.card = toWindow (layout.card).getCentre();
    if (layout.clip.contains (box))
        s.box = toWindow (box);
    designactions::close (context, true);
    return s;
}

/** A square PNG of one colour, written as a user's picture would lie in their home. */
juce::File writePicture (const juce::File& file, juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, 24, 24, true);
    picture.clear (picture.getBounds(), colour);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return file;
}

/** How many pixels of the patch are the picture's magenta. */
int magentaIn (const std::vector<unsigned long>& pixels)
{
    int n = 0;
    for (auto p : pixels)
        n += ((p >> 16) & 0xff) > 200 && ((p >> 8) & 0xff) < 60 && (p & 0xff) > 200 ? 1 : 0;
    return n;
}
} // namespace playheadwindow

TEST (PlayheadPictureWindow, APngDroppedOnTheDesignPanelsPictureBoxBecomesThePlayheadPicture)
{
    using namespace playheadwindow;
    using namespace glimmerkey::test::appwindow;
    Display* display = openTestDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeDisplay (display, XCloseDisplay);
    if (! hasXTest (display))
        GTEST_SKIP() << "the X server has no XTEST extension";
    const auto previousHandler = XSetErrorHandler (&quietXErrors);
    makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });

    constexpr int width = 1000, height = 700;
    const int scalePercent = appScalePercent (display);
    const auto spots = findSpots (width, height, scalePercent);
    ASSERT_FALSE (spots.box.isEmpty()) << "the OPTIONS tab shows no picture box without scrolling";

    glimmerkey::test::TempFolder home;
    const auto picture = writePicture (home.get().getChildFile ("Pictures/Marker.PNG"), juce::Colour (0xffff00ff));
    AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const auto window = [&] { return appWindow (display); };
    ASSERT_TRUE (showAppWindowAt (display, app, window, width, height)) << "the app's window never showed";

    const auto click = [&] (juce::Point<int> p) {
        movePointer (display, window(), p.x, p.y);
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
        pressButton (display, true);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        pressButton (display, false);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };
    const auto type = [&] (KeySym symbol) {
        tapKey (display, symbol);
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
    };
    const auto boxPixels = [&] {
        return pixelsOf (display, window(), spots.box.getX(), spots.box.getY(), spots.box.getWidth(), spots.box.getHeight());
    };

    std::string why;
    ASSERT_TRUE (answerFirstRun (display, width, height, why)) << why;

    // Settings menu: User Preferences, MIDI Settings, Audio Settings, Recording Settings, then
    // "Change Design" (the separator is skipped).
    const auto before = popupWindows (display);
    const auto menuShown = [&] {
        for (auto w : popupWindows (display))
            if (before.count (w) == 0)
                return true;
        return false;
    };
    const auto cardBefore = pixelsOf (display, window(), spots.card.x - 10, spots.card.y - 10, 20, 20);
    click (spots.settings);
    ASSERT_TRUE (eventually (menuShown, std::chrono::seconds (10))) << "no menu after a click on " << spots.settings.toString();
    for (int i = 0; i < 5; ++i)
        type (XK_Down);
    type (XK_Return);
    ASSERT_TRUE (eventually ([&] { return ! menuShown(); }, std::chrono::seconds (10))) << "the menu stayed open";
    ASSERT_TRUE (eventually ([&] { return pixelsOf (display, window(), spots.card.x - 10, spots.card.y - 10, 20, 20) != cardBefore; },
                             std::chrono::seconds (10)))
        << "the Design panel did not show";

    const auto themesPage = boxPixels();
    click (spots.optionsTab);
    ASSERT_TRUE (eventually ([&] { return boxPixels() != themesPage; }, std::chrono::seconds (10))) << "the OPTIONS tab did not show";
    screenshot (display, window(), "playhead-picture-options");
    ASSERT_EQ (magentaIn (boxPixels()), 0) << "the box shows a picture before any was chosen";

    ASSERT_TRUE (dropFile (display, window(), spots.box.getCentreX(), spots.box.getCentreY(), picture, why)) << why;
    EXPECT_TRUE (eventually ([&] { return magentaIn (boxPixels()) > 100; }, std::chrono::seconds (10)))
        << "the box shows " << magentaIn (boxPixels()) << " pixels of the dropped picture";
    screenshot (display, window(), "playhead-picture-dropped");

    // The picture is kept in the app's own folder under its fixed name, and the settings name it.
    const auto appFolder = home.get().getChildFile (".config/Glimmerkey");
    const auto stored = appFolder.getChildFile ("Playhead/head.png");
    EXPECT_TRUE (eventually ([&] { return stored.existsAsFile(); }, std::chrono::seconds (10))) << stored.getFullPathName();
    EXPECT_EQ (stored.loadFileAsString(), picture.loadFileAsString());

    // With the panel closed, playback shows the picture at the head of the playhead line.
    type (XK_Escape);
    const auto whole = [&] { return pixelsOf (display, window(), 0, 0, width, height); };
    ASSERT_TRUE (eventually ([&] { return magentaIn (whole()) == 0; }, std::chrono::seconds (10))) << "Escape left the panel open";
    type (XK_space);
    EXPECT_TRUE (eventually ([&] { return magentaIn (whole()) > 100; }, std::chrono::seconds (10)))
        << "the playing playhead shows " << magentaIn (whole()) << " pixels of the picture";
    screenshot (display, window(), "playhead-picture-playing");
    type (XK_space);

    sendClose (display, window());
    ASSERT_TRUE (eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);

    const auto settings = juce::JSON::parse (appFolder.getChildFile ("settings.json"));
    EXPECT_EQ (settings.getProperty ("playheadImageFile", {}).toString(), "head.png");
    EXPECT_FALSE ((bool) settings.getProperty ("playheadImageTint", true)) << "a PNG is drawn in its own colours";
}
