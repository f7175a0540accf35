// The paint probe's text: the roll's own lines, then the components of the window at the point,
// a component above the roll listed after it with the pixel it draws alone.

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/paint/PaintProbeReport.h"
#include "pianoroll/press/PaintProbePress.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// Paints one flat, known colour over its whole area, so its own snapshot and the composite at the
// probed point can both be compared with an exact value.
struct RedCover : juce::Component
{
    RedCover()
    {
        // The report prints this name in quotes after the class name, which is how the cover's
        // line is found.
        setName ("cover");
        setOpaque (true);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
};
} // namespace

TEST (PaintProbeReport, TheRollsLinesThenTheWindowsComponentsWithACoverListedAfterTheRoll)
{
    RollBench bench ({ 1000, 600 });
    juce::Component window;
    window.setBounds (0, 0, 1000, 600);
    window.setVisible (true); // a window on screen; it finds the component at a point only then
    window.addAndMakeVisible (bench.roll());
    // The roll fills the window from its origin, so the point has the same coordinates in the roll
    // as in the window.
    bench.roll().setBounds (0, 0, 1000, 600);
    RedCover cover;
    // Added after the roll, so it is the later sibling and paints over it. Its bounds, 300 to 340
    // across and 200 to 230 down, contain the probed point.
    window.addAndMakeVisible (cover);
    cover.setBounds (300, 200, 40, 30);

    const juce::Point<int> point (310, 210);
    const auto& context = bench.roll().context();
    const auto text = buildPaintProbeReport (context, bench.roll().registries().paintPasses, point,
                                             describeComponentsAt (bench.roll(), point));
    const auto lines = juce::StringArray::fromLines (text);
    // Guards the fixed indices read below.
    ASSERT_GT (lines.size(), 8);
    EXPECT_TRUE (lines[0].startsWith ("Glimmerkey paint probe  "));
    EXPECT_TRUE (lines[1].startsWith ("roll point 310, 210   roll size 1000x600   headerHeight ")) << lines[1];
    EXPECT_TRUE (lines[1].endsWith ("   velocityPanelOpen no")) << lines[1];
    EXPECT_TRUE (lines[2].startsWith ("PianoColors::background() = ")) << lines[2];
    EXPECT_TRUE (lines[2].endsWith ("   quickBarCollapsed no")) << lines[2];
    EXPECT_EQ (lines[4], "[1] roll paint passes, in order (* = this pass CHANGED the pixel)");
    EXPECT_TRUE (lines[5].startsWith ("      * ")) << "the first pass line is always marked: " << lines[5];

    const int rollLine = lines.indexOf ("[2] components whose bounds contain the point (top-level coords 310, 210; listed in paint order, "
                                        "LATER WINS; pixel = that component's own snapshot)");
    ASSERT_GT (rollLine, 0) << text;
    // The roll is child 0 of the window's 2 children; the cover is looked for as 1/2.
    EXPECT_TRUE (lines[rollLine + 1].startsWith ("    0/2  ")) << lines[rollLine + 1];
    EXPECT_TRUE (lines[rollLine + 1].contains ("PianoRollEditor")) << lines[rollLine + 1];
    EXPECT_TRUE (lines[rollLine + 1].endsWith ("pixel (the roll - see [1])")) << lines[rollLine + 1];
    // The search starts below the roll's line, so a cover listed before the roll would leave this
    // at -1 and fail the assertion.
    int coverLine = -1;
    for (int i = rollLine + 2; i < lines.size(); ++i)
        if (lines[i].startsWith ("    1/2  ") && lines[i].contains ("RedCover \"cover\""))
            coverLine = i;
    ASSERT_GT (coverLine, rollLine) << "the cover paints after the roll and is listed after it: " << text;
    EXPECT_TRUE (lines[coverLine].contains ("  bounds 300 200 40 30  opaque Y  alpha 1.00  clickThrough n  pixel FFFF0000"))
        << lines[coverLine];
    EXPECT_TRUE (text.contains ("    getComponentAt -> ")) << text;
    EXPECT_TRUE (text.contains ("RedCover\n"));
    // The composite shows the cover's red because the cover is painted last at this point.
    EXPECT_TRUE (text.endsWith ("[3] full editor composite pixel: FFFF0000\n")) << text;

    // Detaches the roll and the cover, which the window does not own, while all three still exist.
    window.removeAllChildren();
}

TEST (PaintProbeReport, ThePreparationIsProbedBeforeTheFirstPass)
{
    RollBench bench ({ 1000, 600 });
    const juce::Point<int> point (500, 300);
    // The component description is left empty, since this test reads just the pass lines.
    const auto lines = juce::StringArray::fromLines (
        buildPaintProbeReport (bench.roll().context(), bench.roll().registries().paintPasses, point, {}));
    // Finds the first line with the given label, or -1. A changed pass carries a "* " mark, so the
    // text is tried both after the mark and without one. Cutting at the last ": " keeps a label
    // that has a colon of its own, such as "prep: fillAll(background)", in one piece.
    const auto lineOf = [&lines] (const juce::String& label) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].trim().fromFirstOccurrenceOf ("* ", false, false).upToLastOccurrenceOf (": ", false, false) == label
                || lines[i].trim().upToLastOccurrenceOf (": ", false, false) == label)
                return i;
        return -1;
    };
    const int start = lineOf ("start"), filled = lineOf ("prep: fillAll(background)"),
              prepared = lineOf ("prep (background, scroll clamp)"), grid = lineOf ("drawGrid");
    // One check for a missing line is enough: if a later label were not found, its -1 would break
    // the rising order tested next.
    ASSERT_GT (start, 0) << lines.joinIntoString ("\n");
    EXPECT_LT (start, filled);
    EXPECT_LT (filled, prepared);
    EXPECT_LT (prepared, grid);
    EXPECT_TRUE (lines[filled].trimStart().startsWith ("*")) << "the background fill changes the pixel handed in: " << lines[filled];
}
