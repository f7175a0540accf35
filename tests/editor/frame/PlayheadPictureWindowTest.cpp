// Setting a playhead picture in the real stand-alone app under a (virtual) X display, with a mouse
// and keys driven from outside as a user's desktop would: the settings menu's "Change Design"
// opens the Design panel, its OPTIONS tab shows the CUSTOM PLAYHEAD box, and a PNG dragged from
// outside onto the box is stored in the app's playhead folder as head.png, named in its settings
// and drawn in the box; with the panel closed, Space starts playback and the picture rides on the
// playhead. Skipped without a display or the XTEST extension. With GK_SCREENSHOTS set to a folder,
// the window's pictures along the way are written there.
#include "editor/core/EditorViews.h"
#include "editor/overlays/PerfOverlay.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/playhead/PlayheadSection.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <string>

namespace playheadwindow
{
/** Where the user clicks and drops, in window coordinates: the settings button, the OPTIONS tab
    and the picture box of the open Design panel (the card's middle when the box lies scrolled out
    of view). Found on the headless twin (the real app starts from the same state). */
struct PlayheadSpots
{
    juce::Point<int> settings, optionsTab, card;
    juce::Rectangle<int> box;
    /** Inside the F10 overlay whether or not it shows the trace's newest line. */
    juce::Rectangle<int> perfText;
};

PlayheadSpots findPlayheadSpots (glimmerkey::test::appwindow::HeadlessTwin& twin)
{
    using namespace glimmerkey::pianoroll;
    auto& views = twin.bench.views();
    auto& roll = twin.roll();
    const auto& context = roll.context();
    const auto toWindow = [&] (juce::Rectangle<float> r) { return twin.bench.editor().getLocalArea (&roll, r.toNearestInt()); };
    PlayheadSpots s;
    s.settings = twin.bench.editor().getLocalArea (&views.settingsButton, views.settingsButton.getLocalBounds()).getCentre();
    designactions::open (context);
    s.optionsTab = toWindow (designpanel::build (designpanel::inputsOf (context)).tabs[2]).getCentre();
    designactions::setDesignTab (context, 2);
    const auto layout = designpanel::build (designpanel::inputsOf (context));
    const auto box = context.registries.folderStates.get<PlayheadSectionState>().box;
    s.card = toWindow (layout.card).getCentre();
    if (layout.clip.contains (box))
        s.box = toWindow (box);
    designactions::close (context, true);
    const auto rollArea = twin.bench.editor().getLocalArea (&roll, roll.getLocalBounds());
    const float scale = twin.bench.editor().getContext().scale();
    const auto shorter = glimmerkey::editor::PerfOverlay::boxFor (rollArea, 25, scale);
    const auto longer = glimmerkey::editor::PerfOverlay::boxFor (rollArea, 26, scale);
    s.perfText = shorter.getIntersection (longer).reduced (8, 10);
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
int magentaPixelsIn (const std::vector<unsigned long>& pixels)
{
    int n = 0;
    for (auto p : pixels)
        n += ((p >> 16) & 0xff) > 200 && ((p >> 8) & 0xff) < 60 && (p & 0xff) > 200 ? 1 : 0;
    return n;
}
} // namespace playheadwindow

using namespace playheadwindow;
using namespace glimmerkey::test::appwindow;

using PlayheadPictureWindow = AppWindowUser;

TEST_F (PlayheadPictureWindow, APngDroppedOnTheDesignPanelsPictureBoxBecomesThePlayheadPicture)
{
    const auto spots = findPlayheadSpots (*twin);
    ASSERT_FALSE (spots.box.isEmpty()) << "the OPTIONS tab shows no picture box without scrolling";
    const auto picture = writePicture (home.get().getChildFile ("Pictures/Marker.PNG"), juce::Colour (0xffff00ff));
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    const auto boxPixels = [&] { return pixels (spots.box); };
    const auto cardPatch = juce::Rectangle<int> (spots.card.x - 10, spots.card.y - 10, 20, 20);

    // Settings menu: User Preferences, MIDI Settings, Audio Settings, Recording Settings, then
    // "Change Design" (the separator is skipped).
    const auto before = popups();
    const auto cardBefore = pixels (cardPatch);
    click (spots.settings);
    ASSERT_TRUE (chooseFromMenu (before, 5, why)) << why << " after a click on " << spots.settings.toString();
    ASSERT_TRUE (eventually ([&] { return pixels (cardPatch) != cardBefore; }, std::chrono::seconds (10))) << "the Design panel did not show";

    const auto themesPage = boxPixels();
    click (spots.optionsTab);
    ASSERT_TRUE (eventually ([&] { return boxPixels() != themesPage; }, std::chrono::seconds (10))) << "the OPTIONS tab did not show";
    screenshot (display, window(), "playhead-picture-options");
    ASSERT_EQ (magentaPixelsIn (boxPixels()), 0) << "the box shows a picture before any was chosen";

    ASSERT_TRUE (dropFile (display, window(), spots.box.getCentreX(), spots.box.getCentreY(), picture, why)) << why;
    EXPECT_TRUE (eventually ([&] { return magentaPixelsIn (boxPixels()) > 100; }, std::chrono::seconds (10)))
        << "the box shows " << magentaPixelsIn (boxPixels()) << " pixels of the dropped picture";
    screenshot (display, window(), "playhead-picture-dropped");

    // The picture is kept in the app's own folder under its fixed name, and the settings name it.
    const auto appFolder = home.get().getChildFile (".config/Glimmerkey");
    const auto stored = appFolder.getChildFile ("Playhead/head.png");
    EXPECT_TRUE (eventually ([&] { return stored.existsAsFile(); }, std::chrono::seconds (10))) << stored.getFullPathName();
    EXPECT_EQ (stored.loadFileAsString(), picture.loadFileAsString());

    // With the panel closed, playback shows the picture at the head of the playhead line.
    tap (XK_Escape);
    const auto whole = [&] { return pixels ({ 0, 0, userWindowWidth, userWindowHeight }); };
    ASSERT_TRUE (eventually ([&] { return magentaPixelsIn (whole()) == 0; }, std::chrono::seconds (10))) << "Escape left the panel open";
    tap (XK_space);
    EXPECT_TRUE (eventually ([&] { return magentaPixelsIn (whole()) > 100; }, std::chrono::seconds (10)))
        << "the playing playhead shows " << magentaPixelsIn (whole()) << " pixels of the picture";
    screenshot (display, window(), "playhead-picture-playing");

    // F10 over the playing roll: the performance overlay, whose measured figures keep moving.
    const auto noOverlay = pixels (spots.perfText);
    tap (XK_F10);
    ASSERT_TRUE (eventually ([&] { return pixels (spots.perfText) != noOverlay; }, std::chrono::seconds (10))) << "F10 showed no overlay";
    const auto firstLook = pixels (spots.perfText);
    EXPECT_TRUE (eventually ([&] { return pixels (spots.perfText) != firstLook; }, std::chrono::seconds (10)))
        << "the overlay's figures stood still while the sketch played";
    screenshot (display, window(), "perf-overlay-playing");
    tap (XK_F10);
    tap (XK_space);

    closeAndReadState();
    const auto settings = juce::JSON::parse (appFolder.getChildFile ("settings.json"));
    EXPECT_EQ (settings.getProperty ("playheadImageFile", {}).toString(), "head.png");
    EXPECT_FALSE ((bool) settings.getProperty ("playheadImageTint", true)) << "a PNG is drawn in its own colours";
}
