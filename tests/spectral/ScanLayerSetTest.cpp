/*
 * Checks the bookkeeping of ScanLayerSet, then the gradient stops, colour lookup and idle state of
 * a SpectralAnalyzer. Ids count up from 1 and an id is not handed out again after its layer goes,
 * so the tests can name layers by plain numbers. A newly added layer becomes the active one, which
 * later steps in a test build on. Most paths name no real file, since adding a layer succeeds
 * without one.
 */
#include "spectral/ScanLayerSet.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey::spectral;

namespace
{
// Keeps the order of the list, so one comparison checks both which layers are present and where
// they stand.
std::vector<int> idsOf (const ScanLayerSet& set)
{
    std::vector<int> ids;
    for (const auto& l : set.layers())
        ids.push_back (l->id);
    return ids;
}

void fill (ScanLayerSet& set, int count)
{
    // ASSERT_NE needs a function that returns void, and a failure leaves this helper alone: the
    // calling test carries on.
    for (int i = 0; i < count; ++i)
        ASSERT_NE (set.addLayer ("/nowhere/take" + juce::String (i) + ".wav", {}, 0, false, false), nullptr);
}
} // namespace

TEST (ScanLayerSet, addsUpToEightAndReplacesTheActiveOne)
{
    ScanLayerSet set;
    auto* first = set.addLayer ("/music/a/lead.wav", {}, 0, false, false);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->name, "lead.wav");
    EXPECT_EQ (set.activeLayerId(), first->id);
    EXPECT_EQ (set.playbackAnalyzerForAudio(), first->analyzer.get());
    fill (set, 7);
    // The set is full with eight layers; without replaceActive a ninth is refused with null and
    // the list stays as it was.
    EXPECT_EQ (set.addLayer ("/x.wav", {}, 0, false, false), nullptr);
    EXPECT_EQ (idsOf (set), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8 }));

    // With replaceActive the active layer (8) goes and the new one (9) takes the end of the list.
    auto* replaced = set.addLayer ("/y.wav", "Named", 0, false, true);
    ASSERT_NE (replaced, nullptr);
    EXPECT_EQ (replaced->name, "Named");
    EXPECT_EQ (idsOf (set), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 9 }));
    EXPECT_EQ (set.activeLayerId(), 9);
}

TEST (ScanLayerSet, removingFollowsTheActiveLayer)
{
    ScanLayerSet set;
    fill (set, 3);
    EXPECT_TRUE (set.setActiveLayer (1));
    EXPECT_FALSE (set.setActiveLayer (42));
    EXPECT_TRUE (set.removeLayer (2));
    EXPECT_EQ (set.activeLayerId(), 1); // not the active one: unchanged
    EXPECT_TRUE (set.removeLayer (1));
    EXPECT_EQ (set.activeLayerId(), 3); // the last remaining layer
    EXPECT_FALSE (set.removeLayer (1));
    EXPECT_TRUE (set.removeLayer (3));
    EXPECT_EQ (set.activeLayerId(), -1);
    EXPECT_EQ (set.playbackAnalyzerForAudio(), nullptr);
}

TEST (ScanLayerSet, comparisonSoloAndMoves)
{
    ScanLayerSet set;
    fill (set, 1);
    EXPECT_FALSE (set.swapComparison());
    // Adds ids 2 and 3. The path take0.wav is now used twice, which is accepted because layers are
    // told apart by id.
    fill (set, 2);
    EXPECT_TRUE (set.canCompare());
    // The pair is chosen from the end: A = 3, B = 2; the first swap shows A.
    ASSERT_TRUE (set.swapComparison());
    EXPECT_TRUE (set.find (3)->visible);
    EXPECT_FALSE (set.find (2)->visible);
    EXPECT_EQ (set.activeLayerId(), 3);
    ASSERT_TRUE (set.swapComparison());
    EXPECT_FALSE (set.find (3)->visible);
    EXPECT_TRUE (set.find (2)->visible);
    EXPECT_EQ (set.activeLayerId(), 2);

    // The swap before this hid layer 3, so the check also shows that soloing a hidden layer makes
    // it visible.
    set.setLayerSolo (3, true);
    EXPECT_TRUE (set.find (3)->solo);
    EXPECT_TRUE (set.find (3)->visible);
    set.setLayerSolo (3, false);
    for (const auto& l : set.layers())
        EXPECT_FALSE (l->solo);
    EXPECT_FALSE (set.find (2)->visible == false); // solo off leaves visibility as it was

    EXPECT_FALSE (set.moveLayer (1, -1));
    // An offset of 10 reaches past the end of three layers, yet the move succeeds and puts layer 1
    // in the last place.
    EXPECT_TRUE (set.moveLayer (1, 10));
    EXPECT_EQ (idsOf (set), (std::vector<int> { 3, 2, 1 }));
    EXPECT_EQ (set.compareA(), -1);
}

TEST (ScanLayerSet, scanRendersAreDeletedWithTheirLayerOnly)
{
    glimmerkey::test::TempFolder folder;
    const auto render = folder / "scan-render-1.wav";
    const auto own = folder / "mine.wav";
    render.replaceWithText ("x");
    own.replaceWithText ("x");
    {
        // The inner scope destroys the set while it still holds the user's own file, so the final
        // check covers destruction as well as removal.
        ScanLayerSet set;
        // The fourth argument marks the file as a scan render, which the set deletes along with
        // the layer.
        set.addLayer (render.getFullPathName(), {}, 1, true, false);
        set.addLayer (own.getFullPathName(), {}, 0, false, false);
        set.removeLayer (1);
        EXPECT_FALSE (render.existsAsFile());
    }
    EXPECT_TRUE (own.existsAsFile());
}

TEST (SpectralAnalyzerGradient, stopsKeepTheirOrderAndEnds)
{
    SpectralAnalyzer a;
    // Positions at the ends are pulled in by 0.01 so that the end stops stay outermost. 0.0
    // becomes 0.01 at index 1; 1.0 becomes 0.99 at index 3, because a middle stop already sits at
    // index 2.
    EXPECT_EQ (a.addGradientStop (0.0f), 0 + 1);
    EXPECT_FLOAT_EQ (a.gradientStop (1).position, 0.01f);
    EXPECT_EQ (a.addGradientStop (1.0f), 3);
    EXPECT_FLOAT_EQ (a.gradientStop (3).position, 0.99f);
    while (a.gradientStopCount() < 8)
        a.addGradientStop (0.3f);
    EXPECT_EQ (a.addGradientStop (0.4f), -1);

    a.moveGradientStop (0, 0.5f);
    EXPECT_FLOAT_EQ (a.gradientStop (0).position, 0.0f);
    a.moveGradientStop (1, 0.9f); // onto its neighbour: stops 0.01 short
    EXPECT_NEAR (a.gradientStop (1).position, a.gradientStop (2).position - 0.01f, 1e-6);

    const int before = a.gradientStopCount();
    // The two end stops cannot be removed, so the count stays the same.
    a.removeGradientStop (0);
    a.removeGradientStop (before - 1);
    EXPECT_EQ (a.gradientStopCount(), before);
    // An index outside the list gives the nearest end stop.
    EXPECT_FLOAT_EQ (a.gradientStop (-5).position, 0.0f);
    EXPECT_FLOAT_EQ (a.gradientStop (99).position, 1.0f);
}

TEST (SpectralAnalyzerGradient, customLookupRisesFromBlackToWhite)
{
    std::vector<GradientStop> stops { { 0.0f, 0xFF000000 }, { 1.0f, 0xFFFFFFFF } };
    const auto lookup = GradientStops::buildLookup (stops);
    EXPECT_EQ (lookup.front(), 0xFF000000u);
    EXPECT_EQ (lookup.back(), 0xFFFFFFFFu);
    // Compares channel by channel: as whole numbers, a rise in a high byte would hide a fall in a
    // lower one.
    for (size_t i = 1; i < lookup.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            ASSERT_GE ((lookup[i] >> shift) & 0xFF, (lookup[i - 1] >> shift) & 0xFF) << i;
    const auto single = GradientStops::buildLookup ({ { 0.4f, 0x80FF0000 } });
    EXPECT_EQ (single.front(), 0xFFFF0000u); // one stop spans the whole range, opaque
    EXPECT_EQ (single.back(), 0xFFFF0000u);
}

TEST (SpectralAnalyzerGradient, cancelOnAnIdleAnalyzerDoesNothing)
{
    SpectralAnalyzer a;
    EXPECT_FALSE (a.cancelAnalysis());
    EXPECT_FALSE (a.isAnalysing());
    EXPECT_EQ (a.fftSize(), 1024);
    a.fftMode = 5;
    EXPECT_EQ (a.fftLabel(), "BLEND");
    a.fftMode = 9;
    EXPECT_EQ (a.fftSize(), 2048);
}
