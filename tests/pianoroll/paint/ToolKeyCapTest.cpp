// A tool key answers with the tool's key cap under its button: pressed and green while the key is
// held, raised and dark once it is up, gone after its fade; at every UI scale it is drawn once at
// the roll's scale (35 x 32 and 35 x 34 units), never stretched twice or left at its 100 % size.
#include "pianoroll/core/KeyboardNotePlayer.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/paint/RollIconPictures.h"
#include "pianoroll/paint/ToolIcons.h"
#include "pianoroll/paint/ToolKeyCap.h"
#include "pianoroll/support/RollBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using namespace glimmerkey::pianoroll;

namespace
{
/** Holds the keys a test says are down, in place of the keyboard's own state. */
struct HeldKeys
{
    HeldKeys() { keyboardnotes::keyIsDown = [] (int) { return down; }; }
    ~HeldKeys() { keyboardnotes::keyIsDown = saved; }
    static inline bool down = false;
    keyboardnotes::KeyStateFn saved = keyboardnotes::keyIsDown;
};

/** The box of the pixels that differ between two renders, inside `area`. */
juce::Rectangle<int> changedBox (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    area = area.getIntersection (after.getBounds());
    juce::Rectangle<int> box;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
    return box;
}

/** Whether most of a band just inside the box's left edge is green (a pressed cap's face). */
bool faceIsGreen (const juce::Image& image, juce::Rectangle<int> box)
{
    int green = 0, all = 0;
    const int inset = juce::jmax (3, box.getWidth() / 10);
    for (int y = box.getY() + inset; y < box.getBottom() - inset; ++y)
        for (int x = box.getX() + inset; x < box.getX() + 2 * inset; ++x, ++all)
        {
            const auto p = image.getPixelAt (x, y);
            green += p.getFloatGreen() > p.getFloatRed() + 0.15f && p.getFloatGreen() > p.getFloatBlue() + 0.1f ? 1 : 0;
        }
    return all > 0 && green * 2 > all;
}

} // namespace

TEST (ToolKeyCap, AToolKeysCapShowsPressedWhileHeldThenRaisedThenGoesAtTheRollsScale)
{
    HeldKeys keys;
    for (const float s : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (juce::String (s * 100.0f) + " %");
        test::RollBench bench ({ 1400, 800, s });
        const auto pill = toolButtonBounds (bench.roll().surface().layout().transport, toolPoint);
        ASSERT_FALSE (pill.isEmpty());
        // Below the button (which lights for its tool), as wide as two caps.
        const auto search = juce::Rectangle<float> (pill.getCentreX() - 40.0f * s, pill.getBottom() + 1.0f, 80.0f * s, 60.0f * s)
                                .getSmallestIntegerContainer();
        const auto before = bench.render();

        HeldKeys::down = true;
        ASSERT_TRUE (bench.typeKey ("P"));
        EXPECT_EQ (bench.state().tool.tool, toolPoint);
        bench.tick (10); // held: it stays pressed
        const auto pressed = bench.render();
        const auto pressedBox = changedBox (before, pressed, search);
        EXPECT_NEAR (pressedBox.getWidth(), 35.0f * s, 2.0f) << pressedBox.toString();
        EXPECT_NEAR (pressedBox.getHeight(), 32.0f * s, 2.0f) << pressedBox.toString();
        EXPECT_NEAR (pressedBox.getCentreX(), pill.getCentreX(), 2.0f) << "centred under the Point button";
        EXPECT_NEAR ((float) pressedBox.getY(), pill.getBottom() + 8.0f * s, 2.0f) << "just below the button";
        EXPECT_TRUE (faceIsGreen (pressed, pressedBox));
        test::writeReviewPicture (pressed.getClippedImage (search.expanded (40)), "tool-key-cap-pressed-" + juce::String (juce::roundToInt (s * 100)) + ".png");

        HeldKeys::down = false;
        bench.tick (2);
        const auto raised = bench.render();
        const auto raisedBox = changedBox (before, raised, search);
        EXPECT_NEAR (raisedBox.getWidth(), 35.0f * s, 2.0f) << raisedBox.toString();
        EXPECT_NEAR (raisedBox.getHeight(), 34.0f * s, 2.0f) << raisedBox.toString();
        EXPECT_FALSE (faceIsGreen (raised, raisedBox)) << "a raised key is dark";
        test::writeReviewPicture (raised.getClippedImage (search.expanded (40)), "tool-key-cap-raised-" + juce::String (juce::roundToInt (s * 100)) + ".png");

        bench.tick ((int) (toolkeycap::raisedMs + toolkeycap::fadeMs) / 33 + 2);
        EXPECT_TRUE (changedBox (before, bench.render(), search).isEmpty()) << "the cap did not go";
    }
}

TEST (ToolKeyCap, AnotherToolKeyMovesTheCapAndAButtonPressShowsNone)
{
    HeldKeys keys;
    HeldKeys::down = true;
    test::RollBench bench ({ 1400, 800, 1.5f });
    const auto& strip = bench.roll().surface().layout().transport;
    const auto under = [&] (int tool) {
        const auto pill = toolButtonBounds (strip, tool);
        return juce::Rectangle<float> (pill.getX(), pill.getBottom() + 1.0f, pill.getWidth(), 70.0f).getSmallestIntegerContainer();
    };
    const auto before = bench.render();
    ASSERT_TRUE (bench.typeKey ("S")); // Stamp
    bench.tick();
    EXPECT_FALSE (changedBox (before, bench.render(), under (toolStamp)).isEmpty());
    ASSERT_TRUE (bench.typeKey ("E")); // Select
    bench.tick();
    const auto moved = bench.render();
    EXPECT_TRUE (changedBox (before, moved, under (toolStamp)).isEmpty())
        << "the Stamp cap stayed beside the Select one";
    EXPECT_FALSE (changedBox (before, moved, under (toolSelect)).isEmpty());

    // Picking a tool with the mouse shows no cap: the button itself is what was pressed.
    HeldKeys::down = false;
    bench.tick ((int) (toolkeycap::minimumPressMs + toolkeycap::raisedMs + toolkeycap::fadeMs) / 33 + 3);
    const auto settled = bench.render();
    bench.pressAt (toolButtonBounds (strip, toolCut).getCentre().toInt());
    bench.release();
    bench.tick();
    EXPECT_EQ (bench.state().tool.tool, toolCut);
    EXPECT_TRUE (changedBox (settled, bench.render(), under (toolCut)).isEmpty());
}

TEST (RollIconPictures, AKeyCapDrawnAtAScaleIsThatManyTimesItsSizeWithItsSymbolScaledAlong)
{
    for (const float s : { 1.5f, 2.0f })
    {
        SCOPED_TRACE (s);
        for (const bool pressed : { false, true })
        {
            const auto one = iconpictures::drawKeyCap (toolPoint, pressed);
            const auto big = iconpictures::drawKeyCap (toolPoint, pressed, s);
            EXPECT_EQ (big.getWidth(), juce::roundToInt (one.getWidth() * s));
            EXPECT_EQ (big.getHeight(), juce::roundToInt (one.getHeight() * s));
            // The symbol's light ink grows with the area (s squared), not with the edge alone.
            const auto light = [] (const juce::Image& image) {
                int n = 0;
                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        n += image.getPixelAt (x, y).getBrightness() > 0.7f ? 1 : 0;
                return n;
            };
            EXPECT_NEAR ((double) light (big) / light (one), s * s, 0.3 * s * s);
        }
    }
    EXPECT_EQ (iconpictures::keyCapSize (false, std::nanf ("")), juce::Rectangle<int> (35, 34));
    EXPECT_EQ (iconpictures::keyCapSize (true, -2.0f), juce::Rectangle<int> (35, 32));
}
