/*
 * Runs the ordered table of paint steps over a small offscreen image and checks what its observers
 * receive. bind attaches a body, and optionally a condition, to a named step; run then walks the
 * steps with one shared context. A probe notes the colour of one pixel step by step, a report
 * collects the rectangles the bodies return, and timings add up per section. Each observer is a
 * pointer that may be null.
 */
#include "pianoroll/core/PaintProbe.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollPaintPasses.h"
#include "pianoroll/core/RollPaintTimings.h"
#include "pianoroll/core/RollState.h"
#include "prefs/PaintReport.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace glimmerkey;
using namespace glimmerkey::pianoroll;

namespace
{
// Member order matters: g draws into image and the context is built from the members above it, so
// the context has to stay last.
struct RollPaintPassesTest : ::testing::Test
{
    // Starts cleared to transparent, which is why an unpainted pixel reads 00000000 in the probe's
    // lines.
    juce::Image image { juce::Image::ARGB, 200, 100, true, juce::SoftwareImageType() };
    juce::Graphics g { image };
    RollState state;
    RollGeometry geometry;
    RollLayout layout;
    RollNotes notes;
    RollPaintContext context { g, state, geometry, layout, notes, prefs::Preferences::instance(), prefs::ThemeStore::instance(),
                              prefs::ShortcutRegistry::instance() };
};
} // namespace

TEST_F (RollPaintPassesTest, TheOrderHoldsEveryStepOnceWithItsProbeLabel)
{
    RollPaintPasses passes;
    const auto names = passes.names();
    ASSERT_EQ (names.size(), 88u);
    EXPECT_STREQ (names.front(), "drawGrid");
    EXPECT_STREQ (names.back(), "drawPlaybackSettingsModal");
    // Holds strings, not the char pointers, so that two equal names at different addresses still
    // count as a duplicate.
    std::set<std::string> unique (names.begin(), names.end());
    EXPECT_EQ (unique.size(), names.size());
    EXPECT_FALSE (passes.bind ("noSuchPass", [] (const RollPaintContext&) { return juce::Rectangle<int>(); }));
}

TEST_F (RollPaintPassesTest, UnboundStepsDrawNothingButLeaveTheirLabelsAndBoundStepsReport)
{
    RollPaintPasses passes;
    // An opaque square over x and y 10 to 29, which covers the probe's pixel at (15, 15).
    passes.bind ("drawNotes", [] (const RollPaintContext& c) {
        c.g.setColour (juce::Colours::red);
        c.g.fillRect (10, 10, 20, 20);
        return juce::Rectangle<int> (10, 10, 20, 20);
    });
    // The last argument is the step's condition. When it gives false the step is left out of both
    // the report and the probe's lines.
    passes.bind ("drawColorPicker", [] (const RollPaintContext&) { return juce::Rectangle<int> (0, 0, 5, 5); },
                 [] (const RollPaintContext&) { return false; });

    PaintProbe probe;
    probe.begin (image, { 15, 15 });
    prefs::PaintReport report;
    passes.run (context, &probe, &report, nullptr);
    probe.end();

    EXPECT_EQ (report.passNames(), juce::StringArray ("drawNotes"));
    EXPECT_EQ (report.boundsOf ("drawNotes"), juce::Rectangle<int> (10, 10, 20, 20));

    // A star marks the first line and a line whose colour differs from the one before. The pixel
    // turns red at drawNotes, so that line has a star; drawSaveStampDialog comes later, still
    // reads red and has none.
    const auto& lines = probe.lines();
    EXPECT_EQ (lines[0], "  * drawGrid: 00000000");
    EXPECT_TRUE (lines.contains ("  * drawNotes: FFFF0000"));
    EXPECT_TRUE (lines.contains ("    drawNavBar: 00000000"));           // labelled also when skipped
    EXPECT_TRUE (lines.contains ("    drawSaveStampDialog: FFFF0000"));
    EXPECT_FALSE (lines.joinIntoString ("\n").contains ("drawColorPicker")); // its condition failed
    EXPECT_FALSE (lines.joinIntoString ("\n").contains ("exprShadowRetired")); // not run, not labelled
}

TEST_F (RollPaintPassesTest, AProbeOutsideTheImageRecordsZeroAndMarksOnlyTheFirstLine)
{
    RollPaintPasses passes;
    PaintProbe probe;
    // Outside on both axes of the 200 x 100 image: x is negative and y is past the bottom.
    probe.begin (image, { -3, 500 });
    passes.run (context, &probe, nullptr, nullptr);
    const auto& lines = probe.lines();
    ASSERT_GT (lines.size(), 10);
    EXPECT_TRUE (lines[0].startsWith ("  * "));
    for (int i = 1; i < lines.size(); ++i)
    {
        EXPECT_TRUE (lines[i].startsWith ("    ")) << lines[i];
        EXPECT_TRUE (lines[i].endsWith (": 00000000")) << lines[i];
    }
}

TEST_F (RollPaintPassesTest, TimingsFillTheSectionsOfTheStepsThatRan)
{
    RollPaintPasses passes;
    // Returns an empty rectangle on purpose: the time counts even when a step reports no painted
    // area.
    passes.bind ("drawVelocityPanel", [] (const RollPaintContext&) {
        juce::Thread::sleep (2);
        return juce::Rectangle<int>();
    });
    RollPaintTimings timings;
    passes.run (context, nullptr, nullptr, &timings);
    // The slot is in milliseconds; 1.5 leaves some room below the sleep of 2.
    EXPECT_GE (timings.slot (PaintSection::expr), 1.5f);
    EXPECT_EQ (timings.slot (PaintSection::prep), 0.0f); // the passes never time the preparation
}
