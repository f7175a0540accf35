/*
 * Checks the strip of mode texts over the note grid at three levels: the wording of a grid
 * division, the list of pills laid out from the roll's state, and the strip as painted. The first
 * two call the pill functions directly with fixed inputs. The painted tests go through the bench,
 * comparing the layout's named click areas with what a render reports and which pixels it lights.
 * They edit the state directly, so they mark the layout stale before asking for bounds.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/paint/ModePills.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
// Lays out the pills without painting. Four divisions a beat is what turns grid setting 3 into
// "1/16", and `alt` stands for the key being held.
std::vector<pianoroll::ModePill> pillsOf (RollPaintBench& bench, bool alt = false)
{
    pianoroll::ModePillInputs in;
    in.altDown = alt;
    in.divisionsPerBeat = 4;
    in.accent = juce::Colours::cyan;
    in.playColour = juce::Colours::green;
    // Filled by the layout call and dropped, as these tests look only at the pills.
    float left = 0.0f;
    return pianoroll::layoutModePills (bench.state, bench.geometry(), in, left);
}

juce::StringArray textsOf (const std::vector<pianoroll::ModePill>& pills)
{
    juce::StringArray texts;
    for (const auto& p : pills)
        texts.add (p.text);
    return texts;
}
} // namespace

TEST (ModePills, DivisionLabelsNameTheGrid)
{
    pianoroll::RollState state;
    struct Case
    {
        int setting;
        bool triplet, dotted;
        int divisions;
        const char* label;
    };
    // The label depends on both the setting and the divisions: setting -1 with 2 divisions reads
    // "Auto 1/8", and setting 1 stays "1/4" with no T although triplet is on.
    const Case cases[] = { { 3, false, false, 4, "1/16" },  { 0, false, false, 0, "Bar" },
                           { 2, true, false, 3, "1/8T" },   { 3, true, false, 6, "1/16T" }, { 1, true, false, 1, "1/4" },
                           { 3, false, true, 4, "1/16D" },   { -1, false, false, 2, "Auto 1/8" } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.label);
        // All three fields are written for every case because the state is shared, so nothing
        // carries over from the case before.
        state.grid.gridSetting = k.setting;
        state.grid.triplet = k.triplet;
        state.grid.dotted = k.dotted;
        EXPECT_EQ (pianoroll::gridDivisionLabel (state, k.divisions), juce::String (k.label));
    }
}

TEST (ModePills, TheStripNamesTheModesAndDimsWhatIsOff)
{
    RollPaintBench bench;
    bench.state.grid.gridSetting = 3;
    auto pills = pillsOf (bench);
    EXPECT_EQ (textsOf (pills).joinIntoString ("|"), juce::String ("12-TET|Time Snap|1/16|Pitch Snap|Points"));

    bench.state.grid.edo = 19;
    bench.state.scale.highlight = true;
    bench.state.scale.lock = true;
    auto tuning = std::make_shared<theory::TuningDefinition>();
    tuning->name = "A very long tuning name here"; // 28 characters
    bench.state.grid.tuningSnap = true;
    bench.state.grid.snapTuning = tuning;
    // Holding alt turns time snap off for this layout, though the state still has it on. The
    // tuning and the scale lock add two pills to the five above, making seven.
    pills = pillsOf (bench, true);
    // Stops the test here on a wrong count, since the indexing below would run past the end.
    ASSERT_EQ (pills.size(), 7u);
    EXPECT_EQ (pills[0].text, "19-EDO");
    EXPECT_EQ (pills[1].text, "Time Snap OFF");
    EXPECT_TRUE (pills[1].dimmed);
    EXPECT_TRUE (pills[2].dimmed) << "the division follows time snap";
    EXPECT_FALSE (pills[3].dimmed);
    // The name is cut to its first 18 characters. The text goes through CharPointer_UTF8 because a
    // plain `juce::String` literal is meant for ASCII only.
    EXPECT_EQ (pills[5].text, juce::String (juce::CharPointer_UTF8 ("\xe2\x99\xab A very long tuning\xe2\x80\xa6")));
    EXPECT_EQ (pills[6].text, "Scale Lock");

    // Pills run left to right, each hit box around its text, and end left of the grid's right edge.
    for (std::size_t i = 1; i < pills.size(); ++i)
        EXPECT_GT (pills[i].hit.getX(), pills[i - 1].hit.getRight());
    EXPECT_LT (pills.back().hit.getRight(), bench.layout().grid.getRight());
}

TEST (ModePills, HiddenStripLeavesNothingToClick)
{
    struct Case
    {
        const char* name;
        std::function<void (pianoroll::RollState&)> hide;
    };
    const Case cases[] = { { "Perform tool", [] (auto& s) { s.tool.tool = pianoroll::toolPerform; } },
                           { "expression panel", [] (auto& s) { s.panels.expression.open = true; } },
                           { "help", [] (auto& s) { s.panels.helpShown = true; } },
                           { "preferences", [] (auto& s) { setModalOpen (s, "preferences", true); } } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RollPaintBench bench;
        bench.state.layoutStale = true;
        // The strip must be there before it is hidden, otherwise the empty bounds below would
        // prove nothing. Each case gets its own bench, so one hidden state can't mask another.
        EXPECT_FALSE (bench.layout().boundsOf ("modePill", 1).isEmpty());
        bench.render();
        EXPECT_TRUE (bench.report.contains ("drawModePills"));

        k.hide (bench.state);
        // The state changed behind the layout's back; without this the old bounds could still be
        // returned.
        bench.state.layoutStale = true;
        EXPECT_TRUE (bench.layout().boundsOf ("modePill", 1).isEmpty());
        bench.render();
        // Needs the report to cover the latest render only, as the earlier one did draw the strip.
        EXPECT_FALSE (bench.report.contains ("drawModePills"));
    }
}

TEST (ModePills, TheStripIsDrawnWhereItsTargetsAre)
{
    RollPaintBench bench;
    bench.state.layoutStale = true;
    const auto pill = bench.layout().boundsOf ("modePill", 1); // "Time Snap"
    ASSERT_FALSE (pill.isEmpty());
    const auto image = bench.render();
    // Dark strip behind the texts, and some text pixels in the play colour inside the pill.
    int lit = 0;
    // Each comparison adds 0 or 1, so `lit` counts the pixels brighter than 0.4. An empty pill
    // would give no pixels to count, hence the assertion above.
    for (int x = (int) pill.getX(); x < (int) pill.getRight(); ++x)
        for (int y = (int) pill.getY(); y < (int) pill.getBottom(); ++y)
            lit += RollPaintBench::pixel (image, juce::Point<int> (x, y)).getBrightness() > 0.4f;
    EXPECT_GT (lit, 10);
    // One pixel in and two down from the pill's corner, a spot expected to show the strip's
    // background and not a letter.
    const auto corner = RollPaintBench::pixel (image, juce::Point<int> ((int) pill.getX() + 1, (int) pill.getY() + 2));
    EXPECT_LT (corner.getBrightness(), 0.2f);
}
