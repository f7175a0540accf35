// The plug-in's window at its default size (1000 x 650) inside a VST3 host (the test host) under a
// (virtual) X display: FILE > Scan Audio (Spectrogram)... picked with the mouse opens its card over
// the roll, and Escape closes it (the card, not the roll behind it, has the keys). Skipped without
// a display or XTEST; GK_SCREENSHOTS=<folder> writes the window's pictures.
#include <gtest/gtest.h>

#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <string>

using namespace glimmerkey::test::appwindow;

namespace
{
class ScanAudioEscapeHostWindow : public HostWindowUser
{
protected:
    void SetUp() override
    {
        windowWidth = 1000;
        windowHeight = 650;
        HostWindowUser::SetUp();
    }
};
} // namespace

TEST_F (ScanAudioEscapeHostWindow, EscapeClosesTheScanAudioCardOpenedFromTheFileMenu)
{
    const auto fileMenu = twin->bench.parts().menus.fileMenu();
    const auto scanItem = pathTo (fileMenu, "Scan Audio (Spectrogram)...");
    ASSERT_TRUE (scanItem.found());
    const auto fileButton = twin->bench.editor().getLocalArea (&twin->bench.views().fileButton,
                                                               twin->bench.views().fileButton.getLocalBounds());
    auto& lf = twin->bench.editor().getLookAndFeel();

    std::string why;
    ASSERT_TRUE (startHost (why)) << why;

    // FILE > Scan Audio (Spectrogram)...: its card covers the roll; Escape takes it away.
    const juce::Rectangle<int> wholeWindow (0, 0, windowWidth, windowHeight);
    const auto centre = wholeWindow.withSizeKeepingCentre (300, 120);
    const auto beforeCard = pixels (centre);
    auto before = popups();
    click (fileButton.getCentre());
    ASSERT_TRUE (clickMenuItem (before, fileMenu, scanItem.top, lf, why, "scan-escape-host-file-menu")) << why;
    ASSERT_TRUE (waitForKeyboardFocus()) << "the keyboard stayed with no window after the menu";
    ASSERT_TRUE (waitForChange (centre, beforeCard)) << "Scan Audio opened no card";
    ASSERT_TRUE (waitUntilStill (centre));
    screenshot (display, window(), "scan-escape-host-scan-audio");
    const auto withCard = pixels (centre);
    tap (XK_Escape);
    EXPECT_TRUE (waitForChange (centre, withCard)) << "Escape left the Scan Audio card open";
    waitUntilStill (centre);
    screenshot (display, window(), "scan-escape-host-scan-audio-escaped");
    ASSERT_TRUE (closeHost (why)) << why;
}
