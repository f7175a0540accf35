// The panel's layout step: design lengths scale and round, the card strip shares its width by
// weight, rows stack in order, and what a tab needs is reported so the window can fit it.
#include "views/voice/VoicePanelLayout.h"

#include <gtest/gtest.h>

using namespace glimmerkey::views;

TEST (VoicePanelLayout, ScalesFrameRowsAndSharesTheCardStrip)
{
    juce::Component a, b, c;
    const std::vector<VoicePanelRow> rows { { "Input", 56, { { &a, 0 }, { &b, 0 }, { &c, 60 } } } };
    for (float scale : { 1.0f, 2.0f, 2.5f })
    {
        SCOPED_TRACE (scale);
        VoicePanelLayout::Inputs in;
        in.scale = scale;
        in.width = juce::roundToInt (480 * scale);
        in.height = juce::roundToInt (850 * scale);
        in.tab = 1;
        const auto l = VoicePanelLayout::compute (in, rows);
        EXPECT_EQ (l.status.getHeight(), VoicePanelLayout::s (scale, 22));
        EXPECT_EQ (l.tabs.getHeight(), VoicePanelLayout::s (scale, 26));
        EXPECT_EQ (l.tabButtons[6].getRight(), l.tabs.getRight());
        // Weights 2.5 : 1 : 1.5 of the strip less its two gaps.
        const int usable = l.cards.getWidth() - 2 * VoicePanelLayout::s (scale, 8); // the two dividers
        EXPECT_NEAR (l.cardRects[0].getWidth(), usable * 0.5, 1.0);
        EXPECT_NEAR (l.cardRects[1].getWidth(), usable * 0.2, 1.0);
        EXPECT_EQ (l.cardRects[2].getRight(), l.cards.getRight());
        // The fixed item keeps its design width; the others share the rest.
        EXPECT_EQ (l.boundsOf (&c).getWidth(), VoicePanelLayout::s (scale, 60));
        EXPECT_EQ (l.boundsOf (&a).getWidth(), l.boundsOf (&b).getWidth());
        EXPECT_GT (l.boundsOf (&a).getY(), l.captions.front().first.getY());
        EXPECT_FALSE (l.takeRow.isEmpty()); // INPUT shows the take row
        EXPECT_LT (l.neededHeight, in.height);
    }
}

TEST (VoicePanelLayout, SourceRowFollowsTheSourceAndTheHost)
{
    VoicePanelLayout::Inputs in;
    in.tab = 0;
    auto mic = VoicePanelLayout::compute (in, {});
    EXPECT_FALSE (mic.busCombo.isEmpty());
    EXPECT_TRUE (mic.dropZone.isEmpty());
    EXPECT_TRUE (mic.playButton.isEmpty());
    EXPECT_TRUE (mic.takeRow.isEmpty());
    in.fileMode = true;
    auto file = VoicePanelLayout::compute (in, {});
    EXPECT_TRUE (file.busCombo.isEmpty());
    EXPECT_FALSE (file.dropZone.isEmpty());
    EXPECT_FALSE (file.playButton.isEmpty());
    in.fileMode = false;
    in.standalone = true;
    EXPECT_TRUE (VoicePanelLayout::compute (in, {}).busCombo.isEmpty());
}

TEST (VoicePanelLayout, ACombosWidthFitsItsWidestItemAndNeverFallsBelowItsFloor)
{
    juce::ComboBox shortItems, longItems, empty;
    shortItems.addItem ("C", 1);
    shortItems.addItem ("D#", 2);
    longItems.addItem ("x", 1);
    longItems.addItem ("Accurate - waits when unsure, a long item", 2);
    const auto face = glimmerkey::uikit::uiFontSemiBold (12.0f);
    const float unit = face.getHeight() / 12.0f;
    const int text = (int) std::ceil (face.getStringWidthFloat ("Accurate - waits when unsure, a long item") / unit);
    EXPECT_EQ (comboWidthFor (shortItems, 50), 50);
    EXPECT_EQ (comboWidthFor (longItems, 50), text + 28);
    EXPECT_EQ (comboWidthFor (longItems, text + 100), text + 100);
    EXPECT_EQ (comboWidthFor (empty, 84), 84);
}
