// Clicks on the ruler in the real stand-alone app under a (virtual) X display, with the mouse as a
// person uses it: the make-a-loop flag of a fresh sketch makes a loop to the last bar, a click on
// the loop's end flag (with a jitter of a pixel, which is still a click) switches the loop off and
// moves no flag, and the ruler-sound chip over the keys switches the ruler's sound off. The state
// the app saves when its window closes, and its settings, keep all three. The same clicks run
// headlessly first (which also tells where things lie in the window). Skipped without a display or
// XTEST. With GK_SCREENSHOTS set to a folder, the window's pictures along the way are written there.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "platform/CheckedNumbers.h"
#include "prefs/Preferences.h"
#include "processor/state/SavedStateParser.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

namespace rulerclickswindow
{
namespace pr = glimmerkey::pianoroll;
namespace appwindow = glimmerkey::test::appwindow;
using Point = juce::Point<int>;

struct RulerSpots
{
    Point makeLoopFlag, endFlag, rulerSound;
    juce::Rectangle<int> ruler;
    double loopEnd = 0.0;
};

class RollRulerClicksWindow : public appwindow::AppWindowUser
{
};
} // namespace rulerclickswindow

using rulerclickswindow::RollRulerClicksWindow;

TEST_F (RollRulerClicksWindow, TheLoopFlagsAndTheRulerSoundChipAnswerAClickAndTheSavedStateKeepsIt)
{
    using namespace rulerclickswindow;
    auto& h = *twin;
    auto& roll = h.roll();
    const auto& context = roll.context();
    RulerSpots s;
    h.settle();

    // Headlessly: the flag a fresh sketch shows, the flag of the loop it makes, the chip.
    const float gridTop = h.geometry().noteGridArea().getY();
    ASSERT_FALSE (pr::loopflags::visible (context)) << "a fresh sketch has no loop";
    s.makeLoopFlag = h.inWindow ({ pr::loopflags::endFlagX (context) - 4.0f, gridTop + 4.0f });
    h.click (s.makeLoopFlag);
    h.settle();
    ASSERT_TRUE (context.state.time.loopEndManual) << "the make-a-loop flag made a loop";
    s.loopEnd = context.state.time.loopEnd;
    const float endX = pr::loopflags::endFlagX (context);
    ASSERT_LT (endX, h.geometry().noteGridArea().getRight()) << "the loop's end flag is in view";
    s.endFlag = h.inWindow ({ endX - 5.0f, gridTop + 4.0f });
    h.click (s.endFlag);
    ASSERT_TRUE (context.state.time.loopMarkersGhosted) << "the end flag's click switched the loop off";
    ASSERT_DOUBLE_EQ (context.state.time.loopEnd, s.loopEnd);
    const auto chip = roll.surface().layout().boundsOf ("rulerSound");
    ASSERT_FALSE (chip.isEmpty());
    s.rulerSound = h.inWindow (chip.getCentre());
    // The ruler and the top of the grid, where the flags hang and the loop's shade begins.
    const auto rulerTop = h.inWindow ({ 0.0f, gridTop - (float) context.state.header.rulerHeight });
    const auto gridBelow = h.inWindow ({ 0.0f, gridTop + 24.0f });
    s.ruler = juce::Rectangle<int> (0, rulerTop.y, appwindow::userWindowWidth, gridBelow.y - rulerTop.y);
    twin.reset();

    // The same, in the app.
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    const auto before = pixels (s.ruler);
    click (s.makeLoopFlag);
    ASSERT_TRUE (waitForChange (s.ruler, before)) << "the make-a-loop flag drew no loop";
    appwindow::screenshot (display, window(), "ruler-loop-made");
    const auto looping = pixels (s.ruler);
    // Pressed, moved a pixel, let go: a click.
    moveTo (s.endFlag);
    button (true);
    moveTo (s.endFlag + Point (1, 0));
    button (false);
    ASSERT_TRUE (waitForChange (s.ruler, looping)) << "the end flag's click changed nothing";
    appwindow::screenshot (display, window(), "ruler-loop-off");
    const auto loopOff = pixels (s.ruler);
    click (s.rulerSound);
    ASSERT_TRUE (waitForChange (s.ruler, loopOff)) << "the ruler-sound chip did not change";
    appwindow::screenshot (display, window(), "ruler-sound-off");

    const auto saved = closeAndReadState();
    ASSERT_FALSE (saved.isEmpty());
    const auto xml = glimmerkey::processor::state::parseStateDocument (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->getStringAttribute ("loopEndManual") == "1" || xml->getStringAttribute ("loopEndManual") == "true")
        << xml->getStringAttribute ("loopEndManual");
    EXPECT_DOUBLE_EQ (glimmerkey::platform::CheckedNumbers::doubleValue (xml->getStringAttribute ("loopEndBeat")), s.loopEnd)
        << "the one-pixel wander moved no flag";
    const auto ghosted = xml->getStringAttribute ("loopMarkerGhosted");
    EXPECT_TRUE (ghosted == "1" || ghosted == "true") << "the loop is saved switched off: " << ghosted;
    const auto settings = juce::JSON::parse (home.get().getChildFile (".config/Glimmerkey/settings.json"));
    EXPECT_FALSE ((bool) settings.getProperty ("rulerSound", true)) << "the chip's switch is a saved setting";
}
