// The tempo display of the plug-in's window inside a VST3 host (the test host) under a (virtual) X
// display, worked from outside as a person's desktop would: the host owns the tempo, so a click on
// the display's "+" and a turn of the wheel over it change nothing and say so in the status bar
// for a few seconds; the display and the plug-in keep the host's tempo. Skipped without a display
// or the XTEST extension; GK_SCREENSHOTS=<folder> writes the window's pictures there.
#include <gtest/gtest.h>

#include "editor/core/EditorViews.h"
#include "platform/CheckedNumbers.h"
#include "processor/ProcessorSettings.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace glimmerkey::test::appwindow;

using HostedTempoWindow = HostWindowUser;

TEST_F (HostedTempoWindow, AClickOrTheWheelOnTheTempoSaysTheHostOwnsItAndTheHostsTempoStays)
{
    // The first-run answer (the pitch wheel) sets the header's output pill, whose width moves the
    // tempo display: the twin's pill is set the same way.
    twin->bench.processor().processorSettings().midiOutputMode.exchange (1);
    twin->settle (4);
    auto& editor = twin->bench.editor();
    auto& views = twin->bench.views();
    const auto tempoBox = editor.getLocalArea (&views.tempoDisplay, views.tempoDisplay.getLocalBounds());
    const auto statusBar = editor.getLocalArea (&views.statusBar, views.statusBar.getLocalBounds());
    const juce::Point<int> plus { tempoBox.getRight() - 5, tempoBox.getCentreY() };
    // The number between the "-" and "+" zones (22 px each at 100 %), away from the box's edge.
    const auto number = tempoBox.reduced (22 * scale / 100 + 3, 3);

    std::string why;
    ASSERT_TRUE (startHost (why, { "--tempo", "100" })) << why;
    HostStatus status;
    ASSERT_TRUE (waitForStatus ([] (const HostStatus& s) { return s.blocks > 0; }, std::chrono::seconds (10), &status));
    ASSERT_EQ (status.tempo, 100.0);

    // The pointer rests on the "+" zone until the display and the status bar hold still: the
    // display has taken the host's tempo and the hover look has settled.
    moveTo (plus);
    const auto still = [this] (juce::Rectangle<int> area) {
        auto last = pixels (area);
        eventually (
            [&] {
                std::this_thread::sleep_for (std::chrono::milliseconds (400));
                auto now = pixels (area);
                const bool same = now == last;
                last = std::move (now);
                return same;
            },
            std::chrono::seconds (10));
        return last;
    };
    const auto hostsTempo = still (number);
    const auto usualStatus = still (statusBar);
    screenshot (display, window(), "hosted-tempo-before-click");

    click (plus);
    ASSERT_TRUE (waitForChange (statusBar, usualStatus)) << "a click on the tempo showed nothing in the status bar";
    const auto toast = pixels (statusBar);
    screenshot (display, window(), "hosted-tempo-toast");
    EXPECT_TRUE (pixels (number) == hostsTempo) << "the display left the host's tempo";

    // The notice goes after its few seconds; the wheel brings the same notice back.
    ASSERT_TRUE (eventually ([&] { return pixels (statusBar) == usualStatus; }, std::chrono::seconds (15)))
        << "the notice stayed in the status bar";
    wheel (plus, -2);
    EXPECT_TRUE (eventually ([&] { return pixels (statusBar) == toast; }, std::chrono::seconds (10)))
        << "the wheel on the tempo did not show the same notice";
    screenshot (display, window(), "hosted-tempo-wheel-toast");
    EXPECT_TRUE (pixels (number) == hostsTempo) << "the wheel moved the display off the host's tempo";

    ASSERT_TRUE (waitForStatus ([] (const HostStatus& s) { return s.blocks > 0; }, std::chrono::seconds (10), &status));
    EXPECT_EQ (status.tempo, 100.0);
    const auto saved = pluginStateXmlIn (saveState(), why);
    ASSERT_NE (saved, nullptr) << why;
    EXPECT_EQ (glimmerkey::platform::CheckedNumbers::doubleValue (saved->getStringAttribute ("tempoBpm")), 100.0)
        << "the plug-in keeps the host's tempo";
    ASSERT_TRUE (closeHost (why)) << why;
}
