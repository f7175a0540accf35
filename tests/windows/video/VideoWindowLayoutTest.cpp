/*
 * Covers what the video window draws and where, in three layers. The layout and readout are pure
 * functions from an input struct to rectangles or texts, so they are checked with plain numbers.
 * The window content is then run against a scripted engine, rendered to an image and searched for
 * colours at positions taken from its own layout() and stripX(). Because of that, a moved element
 * is still found, while a missing one fails.
 */
#include "windows/support/ClipLibrary.h"
#include "windows/support/VideoWindowBench.h"
#include "windows/video/sync/VideoReadout.h"
#include "windows/video/window/VideoWindowLayout.h"

#include "support/ComponentBench.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::ClipLibrary;
using glimmerkey::test::ComponentBench;
using glimmerkey::test::VideoWindowBench;
using windows::VideoWindowLayout;

namespace
{
// Compares each colour channel separately and ignores alpha. The tolerance leaves room for
// antialiased edges and blending, where an exact match would fail.
bool near (juce::Colour a, juce::Colour b, int tolerance = 24)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

TEST (VideoWindowLayout, OneRowFrom958PixelsElseTwo)
{
    // Height is handed out to the top bar first, then the controls, then the strip, and the video
    // gets the rest. At 720 x 100 the bar takes 32 and the two control rows 66, which leaves 2 for
    // the strip. At height 20 the bar uses everything and the others are empty.
    struct Case
    {
        int width, height;
        bool oneRow;
        int controls, strip;
    } cases[] = { { 958, 520, true, 36, 58 }, { 957, 520, false, 66, 58 }, { 720, 100, false, 66, 2 }, { 720, 20, false, 0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        VideoWindowLayout::Input in;
        in.width = c.width;
        in.height = c.height;
        const auto l = VideoWindowLayout::compute (in);
        EXPECT_EQ (l.oneRow, c.oneRow);
        EXPECT_EQ (l.controls.getHeight(), c.controls);
        EXPECT_EQ (l.strip.getHeight(), c.strip);
        EXPECT_EQ (l.topBar.getHeight(), juce::jmin (32, c.height));
        // Strip, controls and video must touch exactly, even when some of them have no height, or
        // there would be unpainted gaps between them.
        EXPECT_EQ (l.strip.getBottom(), l.controls.getY());
        EXPECT_EQ (l.video.getBottom(), l.strip.getY());
    }

    VideoWindowLayout::Input wide;
    wide.width = 958;
    wide.height = 520;
    const auto one = VideoWindowLayout::compute (wide);
    EXPECT_EQ (one.stepBack, juce::Rectangle<int> (6, 520 - 36 + 2, 30, 32));
    EXPECT_EQ (one.mute.getRight() + 10, one.readout.getX());
    EXPECT_EQ (one.readout.getRight(), 958 - 6);
    // The bracket lists the button widths and gaps from left to right and adds up to 696. Less the
    // 6 px margin on both sides, 946 - 696 leaves a readout of 250 px at the narrowest one-row
    // width. Changing a button's width moves this sum.
    EXPECT_EQ (one.readout.getWidth(), 958 - 12 - (30 + 4 + 30 + 10 + 50 + 10 + 68 + 4 + 68 + 10 + 132 + 10 + 76 + 4 + 40 + 10 + 68 + 4 + 58 + 10));

    wide.width = 957;
    const auto two = VideoWindowLayout::compute (wide);
    // With two rows the alignment buttons move down to the second one, so the readout starts right
    // after the mark button and gets the freed width.
    EXPECT_EQ (two.mark.getRight() + 10, two.readout.getX());
    EXPECT_EQ (two.alignEarlier, juce::Rectangle<int> (6, 520 - 66 + 35, 68, 26));
    EXPECT_EQ (two.readout.getY(), 520 - 66 + 5);

    // A readout box narrower than 120 px is not shown.
    wide.width = 240;
    EXPECT_TRUE (VideoWindowLayout::compute (wide).readout.isEmpty());
}

TEST (VideoWindowLayout, TopBarButtons)
{
    VideoWindowLayout::Input in;
    in.width = 720;
    in.height = 520;
    in.showLoadRemembered = true;
    // A short text still gets a button 90 px wide. The load button ends at 98, a gap of 8 puts
    // this one at 106, and the text begins at 106 + 90 + 8 = 204.
    in.loadRememberedTextWidth = 20.0f;
    auto l = VideoWindowLayout::compute (in);
    EXPECT_EQ (l.load, juce::Rectangle<int> (6, 3, 92, 26));
    EXPECT_EQ (l.loadRemembered, juce::Rectangle<int> (106, 3, 90, 26));
    EXPECT_EQ (l.topText.getX(), 204);

    in.loadRememberedTextWidth = 2000.0f; // at most what remains less 80 px
    l = VideoWindowLayout::compute (in);
    // The cap works out at 528 px, so a long file name can't push the top text out of the bar.
    EXPECT_EQ (l.loadRemembered.getWidth(), 720 - 6 - 106 - 80);

    in.showLoadRemembered = false;
    in.showLocate = true;
    l = VideoWindowLayout::compute (in);
    // Takes the same place as the button for the remembered file, which is switched off above.
    EXPECT_EQ (l.locate, juce::Rectangle<int> (106, 3, 78, 26));

    in.showLocate = false;
    in.showUnload = true;
    l = VideoWindowLayout::compute (in);
    // Anchored to the right edge at x = 644, and the top text ends where it begins.
    EXPECT_EQ (l.unload, juce::Rectangle<int> (720 - 6 - 70, 3, 70, 26));
    EXPECT_EQ (l.topText.getRight(), l.unload.getX());
}

TEST (VideoReadout, TextsForEveryState)
{
    using windows::VideoReadout;
    VideoReadout::Input in;
    auto r = VideoReadout::build (in);
    EXPECT_EQ (r.status, "NO VIDEO");
    EXPECT_EQ (r.time, "--:--:--.---");
    EXPECT_TRUE (r.info.isEmpty());

    // Open but not yet ready reads as loading, and a failure takes precedence over that.
    in.open = true;
    EXPECT_EQ (VideoReadout::build (in).status, "LOADING");
    in.failed = true;
    EXPECT_EQ (VideoReadout::build (in).status, "FAILED");
    in.failed = false;
    in.ready = true;
    // 3723.4567 s is 1 h, 2 min and 3.4567 s, shown rounded to milliseconds. At 29.97 fps it
    // equals 111591.997 frames, so plain truncation would show 111591 instead of 111592.
    in.videoTime = 3723.4567;
    in.fps = 29.97;
    in.frameDur = 1.0 / 29.97;
    in.anchorSec = 1.5;
    in.clockName = "DAW cursor";
    r = VideoReadout::build (in);
    EXPECT_EQ (r.status, "");
    EXPECT_EQ (r.time, "01:02:03.457");
    EXPECT_EQ (r.frame, "f 111592");
    EXPECT_EQ (r.info, juce::StringArray ({ "29.970 fps", "video 1.500 s plays at the roll start", "clock: DAW cursor" }));

    // A beat other than 0 is named in the text, where 0 was called the roll start. An unknown rate
    // shows as 30 fps, and an empty clock name drops its line altogether.
    in.anchorBeat = 12.5;
    in.fps = 0.0;
    in.edge = 1;
    in.clockName = {};
    r = VideoReadout::build (in);
    EXPECT_EQ (r.status, "BEFORE START");
    EXPECT_EQ (r.info, juce::StringArray ({ "30 fps", "video 1.500 s plays at beat 12.50" }));
    // Seeking outranks the edge, which is still set to 1 here.
    in.seeking = true;
    EXPECT_EQ (VideoReadout::build (in).status, "SEEKING");

    // The seek counts are indexed by reason, and reasons with a count of 0 are left out; when none
    // has happened a single 0 is shown. Drift comes in as seconds and is printed in whole
    // milliseconds, 0.0314 becoming 31. A dropped-frame count of NaN means unknown and prints a
    // question mark.
    EXPECT_EQ (VideoReadout::traceSummary (12, 0.0314, { 1, 0, 2, 0, 0, 3 }, 4.0), "trace 12 | drift 31 ms | seeks start 1 jump 2 ext 3 | dropped 4");
    EXPECT_EQ (VideoReadout::traceSummary (0, 0.0, {}, std::nan ("")), "trace 0 | drift 0 ms | seeks 0 | dropped ?");
}

TEST (VideoWindowContent, TheTopBarSaysWhatIsRemembered)
{
    test::TempFolder folder;
    const auto error = juce::Colour (0xfff87171);
    struct Case
    {
        const char* name;
        juce::String path;
        bool loadShown, locateShown, redText;
    } cases[] = { { "nothing remembered", {}, false, false, false },
                  { "remembered and there", ClipLibrary::mpeg4WithSound().getFullPathName(), true, false, false },
                  { "remembered, gone", (folder / "gone.mp4").getFullPathName(), false, true, true },
                  { "remembered from Windows", "C:\\Clips\\cut.mp4", false, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The path goes in through the link the window is built with, and nothing is opened. That
        // is why the unload button stays hidden in all four cases.
        windows::VideoLink link;
        link.path = c.path;
        VideoWindowBench b (link);
        auto& content = b.content();
        content.setSize (720, 520);
        EXPECT_EQ (content.loadRemembered.isVisible(), c.loadShown);
        EXPECT_EQ (content.locate.isVisible(), c.locateShown);
        EXPECT_FALSE (content.unload.isVisible());
        const auto image = ComponentBench (content).render();
        // Looks for the error colour just inside the top text's rectangle, so red drawn elsewhere
        // doesn't count.
        const int red = ComponentBench::countPixels (image, content.layout().topText, [&] (juce::Colour p) { return near (p, error); });
        EXPECT_EQ (red > 0, c.redText);
    }
    windows::VideoLink windowsPath;
    windowsPath.path = "C:\\Clips\\cut.mp4";
    VideoWindowBench b (windowsPath);
    // The name is cut at the backslash although the path separator on this platform is a slash, so
    // a path saved on Windows still gives a readable label.
    EXPECT_EQ (b.content().loadRemembered.label, "LOAD cut.mp4");
}

TEST (VideoWindowContent, TheStripDrawsEnvelopeAnchorMarkersAndPlayhead)
{
    VideoWindowBench b;
    auto& w = *b.window;
    auto& c = w.content();
    c.setSize (958, 520);
    w.link().anchorSec = 2.0;
    w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
    w.addMarker (7.5, "hit");
    // Carries the current job number, since results with an older one are dropped. It supplies
    // 1200 levels of 0.8 over 10 s in place of the decoded sound track.
    c.applyWaveResult ({ c.waveJobId, std::vector<float> (1200, 0.8f), 10.0, {}, 0.0 });
    b.script->time = 5.0;
    w.tick (6.0, true); // plays from 3.0 s: the engine's clock is what the strip shows
    // The tick may have sent a seek, which moves the fake engine's clock, so the time is put back
    // before rendering.
    b.script->time = 5.0;

    const auto image = ComponentBench (c).render();
    const auto strip = c.layout().strip;
    // Searches a column three pixels wide to absorb rounding of the x position. The top 15 px are
    // skipped, so a match has to come from the area below them.
    auto columnHas = [&] (double seconds, juce::Colour colour) {
        const int x = (int) std::lround (c.stripX (seconds));
        return ComponentBench::countPixels (image, { x - 1, strip.getY() + 15, 3, strip.getHeight() - 15 },
                                            [&] (juce::Colour p) { return near (p, colour, 40); })
               > 0;
    };
    EXPECT_TRUE (columnHas (2.0, juce::Colour (0xff22c55e)));  // the anchor
    EXPECT_TRUE (columnHas (7.5, juce::Colour (0xfff59e0b)));  // the marker
    EXPECT_TRUE (columnHas (5.0, juce::Colour (0xfffbbf24)));  // the video's play head
    // The envelope: accent bars around the centre line, tall at level 0.8.
    const int bars = ComponentBench::countPixels (image, strip.withTrimmedTop (15), [] (juce::Colour p) {
        // Tests for a clear blue excess instead of one exact colour, because the bars may be
        // blended with the background.
        return p.getBlue() > p.getRed() + 40 && p.getBlue() > 90;
    });
    // Averages to more than ten bar pixels for each column of the strip, which a thin centre line
    // alone wouldn't reach.
    EXPECT_GT (bars, strip.getWidth() * 10);

    // Right-clicking 7 px from the marker finds it; 8 px away finds none.
    const int xm = (int) std::lround (c.stripX (7.5));
    // The result is an index into the marker list, with -1 for none. The distance limit is
    // exclusive: 7 px hits, exactly 8 px doesn't.
    EXPECT_EQ (c.markerNear (xm + 7, 8.0f), 0);
    EXPECT_EQ (c.markerNear (xm + 8, 8.0f), -1);
    EXPECT_TRUE (c.hitAnchorHandle ({ (int) std::lround (c.stripX (2.0)) + 9, strip.getCentreY() }));
    EXPECT_FALSE (c.hitAnchorHandle ({ (int) std::lround (c.stripX (2.0)) + 11, strip.getCentreY() }));
}

TEST (VideoWindowContent, WithoutAnEngineDurationTheStripUsesTheSoundTrack)
{
    VideoWindowBench b;
    auto& c = b.content();
    c.setSize (720, 520);
    // A length of NaN is reported by the window as 0, meaning unknown, so the strip needs another
    // source for its scale.
    b.script->length = std::numeric_limits<double>::quiet_NaN();
    b.window->openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
    EXPECT_EQ (b.window->videoDuration(), 0.0);
    // The levels are empty and an error text is set, yet the 4.0 s length is still used to scale
    // the strip.
    c.applyWaveResult ({ c.waveJobId, {}, 4.0, "no sound track in this file", 0.0 });
    b.window->addMarker (2.0, {});
    // 2 s of 4 s is the middle of the usable width, which excludes a 6 px margin at both ends.
    EXPECT_NEAR (c.stripX (2.0), c.layout().strip.getX() + 6 + (c.layout().strip.getWidth() - 12) / 2.0, 0.01);
    const auto image = ComponentBench (c).render();
    const int x = (int) std::lround (c.stripX (2.0));
    EXPECT_GT (ComponentBench::countPixels (image, { x, c.layout().strip.getY() + 15, 1, 20 },
                                            [&] (juce::Colour p) { return near (p, juce::Colour (0xfff59e0b), 40); }),
               0);
}

TEST (VideoWindowContent, ButtonsClickOnALeftReleaseInside)
{
    VideoWindowBench b;
    auto& c = b.content();
    c.setSize (958, 520);
    ComponentBench bench (c);
    const bool before = b.window->link().onTop;
    bench.click (c.onTop.getBounds().getCentre());
    // Both the button's lit state and the link have to flip together. The right click further down
    // must leave them as the left click did.
    EXPECT_NE (b.window->link().onTop, before);
    EXPECT_EQ (c.onTop.on, b.window->link().onTop);
    bench.click (c.onTop.getBounds().getCentre(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_NE (b.window->link().onTop, before);
    bench.mouseDown (c.mute.getBounds().getCentre());
    bench.mouseUp (c.mute.getBounds().getCentre() + juce::Point<int> (0, 100)); // released outside
    // Sound starts out muted. A press that is released 100 px below the button counts as
    // cancelled, so it stays muted until the full click that follows.
    EXPECT_TRUE (c.muteOn);
    bench.click (c.mute.getBounds().getCentre());
    EXPECT_FALSE (c.muteOn);
    EXPECT_FALSE (c.mute.on);

    // The step icons: a bar and a triangle filling their box.
    const auto icon = windows::ChromeButton::stepIcon ({ 0.0f, 0.0f, 20.0f, 10.0f }, true);
    EXPECT_EQ (icon.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 10.0f));
    EXPECT_TRUE (icon.contains (19.0f, 5.0f));
    EXPECT_TRUE (icon.contains (1.0f, 5.0f));
    EXPECT_FALSE (icon.contains (15.8f, 5.0f)); // between the triangle's tip and the bar
    EXPECT_FALSE (icon.contains (13.0f, 1.0f));
}
