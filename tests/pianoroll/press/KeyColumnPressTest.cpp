#include "pianoroll/gestures/KeyWidthGesture.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace
{
/** The key column's width is saved with the settings: the test saves into a folder of its own. */
struct KeyColumnTest : ::testing::Test
{
    glimmerkey::test::TempFolder folder;
    glimmerkey::prefs::Preferences& prefs = glimmerkey::prefs::Preferences::instance();
    const int savedWidth = prefs.pianoKeyUserWidth;

    KeyColumnTest()
    {
        glimmerkey::platform::AppFolders::overrideRootForTesting (folder.get());
        prefs.pianoKeyUserWidth = 0;
    }
    ~KeyColumnTest() override
    {
        prefs.pianoKeyUserWidth = savedWidth;
        glimmerkey::platform::AppFolders::overrideRootForTesting ({});
    }

    RollBench bench { { 1000, 600 } };

    int keysWidth() { return bench.state().header.keyboardWidth; }
    juce::Point<int> gripAt (int dy = 60) { return { keysWidth() - 3, (int) bench.geometry().noteGridArea().getY() + dy }; }
};
} // namespace

TEST_F (KeyColumnTest, DraggingTheGripResizesTheKeysWithinTheirLimitsAndKeepsTheWidth)
{
    ASSERT_EQ (keysWidth(), 46);
    const auto grip = gripAt();
    bench.input().mouseDown (grip);
    EXPECT_TRUE (bench.state().gesture.isKind (glimmerkey::pianoroll::splitterDragKind));
    bench.input().mouseDrag ({ 150, grip.y });
    EXPECT_EQ (keysWidth(), 150);
    EXPECT_FLOAT_EQ (bench.geometry().noteGridArea().getX(), 150.0f); // the grid starts after the keys
    bench.input().mouseDrag ({ 700, grip.y });
    EXPECT_EQ (keysWidth(), 240);
    bench.input().mouseDrag ({ 3, grip.y });
    EXPECT_EQ (keysWidth(), 28);
    bench.input().mouseUp ({ 3, grip.y });
    EXPECT_EQ (prefs.pianoKeyUserWidth, 28);
    EXPECT_FALSE (bench.state().gesture.isDragging());

    // A double press on the grip gives the automatic width back.
    bench.input().mouseDown (gripAt(), juce::ModifierKeys::leftButtonModifier, 2);
    bench.input().mouseUp (gripAt());
    EXPECT_EQ (prefs.pianoKeyUserWidth, 0);
    EXPECT_EQ (keysWidth(), 46);
}

TEST_F (KeyColumnTest, ARightPressOnAKeyOpensThatRowsSettingsAndTheGripStaysAKey)
{
    const auto g = bench.geometry();
    const int y = (int) g.noteRowToY (64) + 2;
    bench.input().mouseDown ({ 10, y }, juce::ModifierKeys::rightButtonModifier);
    bench.input().mouseUp ({ 10, y });
    ASSERT_NE (bench.roll().rowSettings(), nullptr);
    EXPECT_EQ (bench.roll().rowSettings()->noteNumber(), 64);
    EXPECT_TRUE (bench.roll().rowSettings()->isVisible());

    // The grip does not resize under a right press: it is a key like any other.
    bench.input().mouseDown (gripAt(), juce::ModifierKeys::rightButtonModifier);
    bench.input().mouseUp (gripAt());
    EXPECT_EQ (keysWidth(), 46);
    EXPECT_FALSE (bench.state().gesture.isDragging());
}
