// Small shared pieces of the roll's panels: the Export popup's rectangle and the MPE defaults
// panel's sliders.
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/panels/ExportPopupBounds.h"
#include "pianoroll/panels/MpeDefaultSliders.h"

#include <gtest/gtest.h>

namespace pr = glimmerkey::pianoroll;

TEST (ExportPopupBounds, CentredWithTheMidiTabTallerAndRaised)
{
    EXPECT_EQ (pr::exportPopupBounds (1000, 700, true), juce::Rectangle<int> (240, 70, 520, 560));
    EXPECT_EQ (pr::exportPopupBounds (1000, 700, false), juce::Rectangle<int> (240, 135, 520, 430));
    // Odd sizes halve by integer division.
    EXPECT_EQ (pr::exportPopupBounds (1001, 701, false).getPosition(), juce::Point<int> (240, 135));
}

TEST (MpeDefaultSliders, APressSetsTheSliderItHitsInManualModeOnly)
{
    const std::array<juce::Rectangle<float>, 3> sliders { juce::Rectangle<float> (100, 10, 200, 20), { 100, 40, 200, 20 },
                                                          { 100, 70, 200, 20 } };
    pr::NewNoteExpression e;
    e.mode = 0; // Auto: the sliders are not live
    EXPECT_EQ (pr::pressMpeDefaultSlider (e, sliders, { 150, 15 }), -1);
    EXPECT_EQ (e.fixed[0], 1.0);
    e.mode = 1;
    EXPECT_EQ (pr::pressMpeDefaultSlider (e, sliders, { 150, 45 }), 1);
    EXPECT_DOUBLE_EQ (e.fixed[1], 0.25);
    EXPECT_EQ (pr::pressMpeDefaultSlider (e, sliders, { 100, 75 }), 2);
    EXPECT_DOUBLE_EQ (e.fixed[2], 0.0);
    // Outside every slider: nothing changes.
    EXPECT_EQ (pr::pressMpeDefaultSlider (e, sliders, { 50, 45 }), -1);
    EXPECT_EQ (pr::pressMpeDefaultSlider (e, sliders, { 150, 35 }), -1);
    EXPECT_DOUBLE_EQ (e.fixed[1], 0.25);
    EXPECT_DOUBLE_EQ (e.fixed[0], 1.0);
}
