#include "editor/header/OutputModePill.h"
#include "editor/layout/HeaderLayout.h"

#include <gtest/gtest.h>

using namespace glimmerkey::editor;

namespace
{
/** Text widths of the size the header's fonts give at a UI scale of 1. */
HeaderInput typicalHeader (int width, float scale = 1.0f)
{
    HeaderInput in;
    in.width = width;
    in.height = 800;
    in.scale = scale;
    in.brandWithName = 183.0f * scale;
    in.brandAlone = 108.0f * scale;
    in.statusLabelLong = 95.0f * scale;
    in.statusLabelShort = 58.0f * scale;
    in.statusLabelLongWanted = true;
    in.pillTextLong = 150.0f * scale;
    in.pillTextShort = 36.0f * scale;
    return in;
}

int droppedCount (const HeaderFlags& f)
{
    return (f.shortStatusLabel ? 1 : 0) + (! f.followRevealShown ? 1 : 0) + (! f.headerScopeShown ? 1 : 0)
           + (! f.brandNameShown ? 1 : 0) + (! f.statusLabelShown ? 1 : 0) + (f.shortPill ? 1 : 0)
           + (! f.undoRedoShown ? 1 : 0) + (! f.brandShown ? 1 : 0);
}
} // namespace

TEST (HeaderLayout, AWideHeaderKeepsEverythingAndANarrowOneDropsInOrderUntilItFits)
{
    const auto wide = layoutHeader (typicalHeader (1400));
    EXPECT_EQ (droppedCount (wide.flags), 0);
    EXPECT_EQ (wide.transportButton, 28);
    EXPECT_LE (wide.overflow, 0.0f);

    // Narrowing the header drops one element after another, never bringing one back.
    int previousDropped = 0;
    for (int width = 1400; width >= 320; width -= 20)
    {
        SCOPED_TRACE (width);
        const auto layout = layoutHeader (typicalHeader (width));
        const int dropped = droppedCount (layout.flags);
        EXPECT_GE (dropped, previousDropped);
        previousDropped = dropped;
        if (dropped < 8)
        {
            EXPECT_LE (layout.overflow, 0.0f);
        }
    }

    const auto narrow = layoutHeader (typicalHeader (600));
    EXPECT_TRUE (narrow.flags.shortStatusLabel);
    EXPECT_FALSE (narrow.flags.followRevealShown);
    EXPECT_LE (narrow.overflow, 0.0f);
    // The centre group does not run into the right group.
    const int rightGroupStart = narrow.flags.undoRedoShown ? narrow.undo.getX() : narrow.file.getX();
    EXPECT_LE ((narrow.followVisible ? narrow.reveal : narrow.tempo).getRight(), rightGroupStart);
}

TEST (HeaderLayout, ActiveFollowOrRevealKeepsTheirButtonsAndTheTransportShrinksFirst)
{
    auto in = typicalHeader (700);
    in.followActive = true;
    const auto layout = layoutHeader (in);
    EXPECT_TRUE (layout.flags.followRevealShown);
    EXPECT_TRUE (layout.followVisible);
    EXPECT_LT (layout.transportButton, 28);
    EXPECT_GE (layout.transportButton, 20);
}

TEST (HeaderLayout, TheRightGroupRunsInwardFromTheEdge)
{
    auto in = typicalHeader (1400);
    in.fullscreenButtonVisible = true;
    const auto l = layoutHeader (in);
    EXPECT_EQ (l.fullscreen.getRight(), 1400 - 10);
    EXPECT_EQ (l.settings.getRight(), l.fullscreen.getX() - 4);
    EXPECT_EQ (l.synthTab.getRight(), l.settings.getX() - 4);
    EXPECT_EQ (l.synthTab.getWidth(), 96);
    EXPECT_EQ (l.playlistNav.getRight(), l.synthTab.getX() - 4);
    EXPECT_EQ (l.mixerNav.getRight(), l.playlistNav.getX() - 4);
    EXPECT_EQ (l.file.getRight(), l.mixerNav.getX() - 4);
    EXPECT_EQ (l.redo.getRight(), l.file.getX() - 4);
    EXPECT_EQ (l.undo.getRight(), l.redo.getX() - 2);
    EXPECT_EQ (l.buttonTop, (48 - 28) / 2);
    // Transport buttons in order, the sound button given no width.
    EXPECT_EQ (l.sound.getWidth(), 0);
    EXPECT_EQ (l.mic.getX(), l.play.getRight());
    EXPECT_EQ (l.record.getX(), l.mic.getRight());
    EXPECT_EQ (l.loop.getX(), l.metronome.getRight());
    EXPECT_FLOAT_EQ (l.transportBox.getWidth(), (float) (l.recordWidth + 4 * l.transportButton));
}

TEST (HeaderLayout, ScalesWithTheUiScale)
{
    const auto l = layoutHeader (typicalHeader (2800, 2.0f));
    EXPECT_EQ (l.headerHeight, 96);
    EXPECT_EQ (l.buttonSize, 56);
    EXPECT_EQ (l.pill.getHeight(), 48);
    EXPECT_EQ (droppedCount (l.flags), 0);
}

TEST (HeaderLayout, TempoDisplayWidensForAFraction)
{
    struct Case
    {
        double tempo;
        float scale;
        int width;
        juce::String text;
    };
    const Case cases[] = {
        { 120.0, 1.0f, 92, "120" },
        { 120.5, 1.0f, 100, "120.5" },        // int (max (92, 80 + 4 x 5) x 1)
        { 120.0004, 1.0f, 92, "120" },        // within 0.0005 counts as whole
        { 99.12345, 1.0f, 108, "99.1235" },   // 4 decimals: 7 characters
        { 120.5, 1.5f, 150, "120.5" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tempo);
        EXPECT_EQ (tempoDisplayWidth (c.tempo, c.scale), c.width);
        EXPECT_EQ (tempoDisplayText (c.tempo), c.text);
    }
}

TEST (HeaderLayout, OutputModePillTexts)
{
    OutputModeValues v;
    EXPECT_EQ (OutputModePill::textFor (v, false), "MPE: 48st");
    v.masterRange = 2;
    EXPECT_EQ (OutputModePill::textFor (v, false), "PW: 2st   MPE: 48st");
    v.pitchWheel = true;
    v.bendRange = 12;
    EXPECT_EQ (OutputModePill::textFor (v, false), "PW: 12st");
    v.multiChannel = true;
    v.firstChannel = 2;
    v.lastChannel = 9;
    EXPECT_EQ (OutputModePill::textFor (v, false), "PW: 12st"); // the channel range only splits MPE output
    v.pitchWheel = false;
    EXPECT_EQ (OutputModePill::textFor (v, false), "MULTI 2-9: 12st");
    EXPECT_EQ (OutputModePill::textFor (v, true), "12st");
}

TEST (HeaderLayout, TheDefaultWindowAtEveryScaleKeepsItsGroupsApartAndOffersWhatItLeavesOut)
{
    struct Case
    {
        int width;
        float scale;
    };
    // The plug-in's default width at the Design panel's scales, and the smallest window each allows.
    const Case cases[] = { { 1000, 0.75f }, { 1000, 1.0f }, { 1000, 1.25f }, { 1000, 1.5f }, { 1000, 1.75f }, { 1200, 2.0f },
                           { 600, 1.0f },   { 900, 1.5f },  { 450, 0.75f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " px at " + juce::String (c.scale));
        auto in = typicalHeader (c.width, c.scale);
        in.brandMark = 16.6f * c.scale;
        in.synthTabText = 50.0f * c.scale;
        const auto l = layoutHeader (in);
        const auto& f = l.flags;
        // The centre group ends before the right group starts, and starts after the brand.
        const int rightStart = f.undoRedoShown ? l.undo.getX() : l.file.getX();
        const int centreEnd = f.moreShown ? l.more.getRight() : (l.followVisible ? l.reveal : l.tempo).getRight();
        EXPECT_LE (centreEnd, rightStart);
        EXPECT_GE ((float) l.pill.getX(), l.leftGroupWidth);
        EXPECT_GE (l.synthTab.getX(), l.playlistNav.getRight());
        // Whatever is left out lives behind the more button, which shows exactly then.
        const bool leftOut = ! f.followRevealShown || ! f.undoRedoShown || ! f.brandNameShown || ! f.brandShown || f.brandMarkOnly
                             || ! f.statusLabelShown || ! f.headerScopeShown;
        EXPECT_EQ (f.moreShown, leftOut);
        if (f.moreShown)
        {
            EXPECT_FALSE (l.more.isEmpty());
            EXPECT_GE (l.more.getX(), l.tempo.getRight());
        }
        else
        {
            EXPECT_TRUE (l.more.isEmpty());
        }
        // The logo's wordmark goes before undo and redo do, and the synth tab narrows first.
        if (! f.undoRedoShown)
        {
            EXPECT_TRUE (f.brandMarkOnly || ! f.brandShown);
            EXPECT_TRUE (f.narrowSynthTab);
        }
    }
    // At the default window at 100 % only follow and reveal wait in the more menu.
    const auto at100 = layoutHeader (typicalHeader (1000));
    EXPECT_TRUE (at100.flags.moreShown);
}
