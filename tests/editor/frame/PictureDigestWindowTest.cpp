// The digests the window journeys' waits compare ("has the picture changed", "does it hold
// still") instead of whole pictures: the digest read from a window equals the digest of the
// pixels read from it, and a single pixel changed changes it. A window of this process's own on
// the test's display, painted with plain X calls. Skipped without a display.
#include <gtest/gtest.h>

#include "editor/frame/StandaloneAppHarness.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <vector>

using namespace glimmerkey::test::appwindow;

namespace
{
class PictureDigestWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = openTestDisplay();
        if (display == nullptr)
            GTEST_SKIP() << "no X display";
        const auto screen = DefaultScreen (display);
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True; // no window manager moves or frames it
        attributes.background_pixel = BlackPixel (display, screen);
        window = XCreateWindow (display, DefaultRootWindow (display), 10, 10, width, height, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised (display, window);
        gc = XCreateGC (display, window, 0, nullptr);
        XSync (display, False);
        ASSERT_TRUE (eventually ([&] { return ! pixelsOf (display, window, 0, 0, width, height).empty(); }, std::chrono::seconds (10)))
            << "the window never showed";
    }

    void TearDown() override
    {
        if (display == nullptr)
            return;
        if (gc != nullptr)
            XFreeGC (display, gc);
        if (window != 0)
            XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    void fill (unsigned long colour, int x, int y, int w, int h)
    {
        XSetForeground (display, gc, colour);
        XFillRectangle (display, window, gc, x, y, (unsigned) w, (unsigned) h);
        XSync (display, False);
    }

    static constexpr int width = 120, height = 80;
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
};
} // namespace

TEST_F (PictureDigestWindow, ADigestReadFromTheWindowIsTheDigestOfItsPixelsAndOnePixelChangesIt)
{
    fill (0x203040, 0, 0, width, height);
    fill (0xc0a080, 30, 20, 40, 30);
    struct Area
    {
        int x, y, w, h;
    };
    // The whole window, a part of it, and one that runs past its edge (read as far as it goes).
    for (const auto area : { Area { 0, 0, width, height }, Area { 25, 15, 50, 40 }, Area { 100, 60, 60, 60 } })
    {
        SCOPED_TRACE (testing::Message() << "area " << area.x << ", " << area.y << ", " << area.w << " x " << area.h);
        const auto pixels = pixelsOf (display, window, area.x, area.y, area.w, area.h);
        ASSERT_FALSE (pixels.empty());
        const auto digest = pictureDigest (display, window, area.x, area.y, area.w, area.h);
        EXPECT_NE (digest, 0u);
        EXPECT_EQ (digest, digestOf (pixels));
    }

    const auto before = pictureDigest (display, window, 0, 0, width, height);
    fill (0xc0a081, 69, 49, 1, 1); // the painted block's last pixel, one step bluer
    const auto after = pictureDigest (display, window, 0, 0, width, height);
    EXPECT_NE (after, before) << "one pixel changed left the digest as it was";
    EXPECT_EQ (after, digestOf (pixelsOf (display, window, 0, 0, width, height)));
    // The same pixels in an area of another size are another picture.
    EXPECT_NE (pictureDigest (display, window, 0, 0, width, height - 1), after);

    // No picture: an area outside the window, or no window.
    EXPECT_EQ (pictureDigest (display, window, width + 5, 0, 10, 10), 0u);
    EXPECT_EQ (pictureDigest (display, 0, 0, 0, 10, 10), 0u);
    EXPECT_EQ (digestOf ({}), 0u);
}
