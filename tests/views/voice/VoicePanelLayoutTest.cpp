// The panel's layout step: design lengths scale and round, the card strip shares its width by
// weight, rows stack in order, and what a tab needs is reported so the window can fit it.
#include "VoicePanelFixture.h"

#include "views/voice/VoiceInputGeometry.h"
#include "views/voice/VoicePanelLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace glimmerkey::views;

namespace
{
// GoogleTest doesn't let TEST and TEST_F share a suite name, so the tests that need a real panel
// and its tabs get this one. The VoicePanelLayout tests call the layout step directly and open no
// panel.
struct VoicePanelTabs : glimmerkey::test::VoicePanelFixture
{
};
} // namespace

TEST (VoicePanelLayout, ScalesFrameRowsAndSharesTheCardStrip)
{
    // The components serve as keys: their addresses go into the row, and boundsOf() finds the
    // rectangles the layout has worked out for them.
    juce::Component a, b, c;
    // A width of 0 marks an item that shares what the row has left; 60 is a fixed design width.
    const std::vector<VoicePanelRow> rows { { "Input", 56, { { &a, 0 }, { &b, 0 }, { &c, 60 } } } };
    // Scale 2.5 brings in half pixels. Expected values add up lengths that were rounded one by
    // one, as rounding the sum can differ by a pixel: at scale 1.5, two lengths of 3 give 4 + 4 =
    // 8, but one of 6 gives 9.
    for (float scale : { 1.0f, 2.0f, 2.5f })
    {
        SCOPED_TRACE (scale);
        VoicePanelLayout::Inputs in;
        in.scale = scale;
        in.width = juce::roundToInt (480 * scale);
        in.height = juce::roundToInt (850 * scale);
        in.tab = 1;
        const auto l = VoicePanelLayout::compute (in, rows);
        // The frame: 12 in from the edges; the header, the status row with the switch and the two pills, and
        // the source row whose rest is the status line after the 96-wide bus list.
        const auto S = [scale] (float n) { return VoicePanelLayout::s (scale, n); };
        // At scale 1 this is (12, 12, 456, 22); at 2.5 the margin is 30 and the width 1200 - 60 =
        // 1140.
        EXPECT_EQ (l.header, juce::Rectangle<int> (S (12), S (12), in.width - 2 * S (12), S (22)));
        EXPECT_EQ (l.saveButton.getRight(), l.header.getRight());
        EXPECT_EQ (l.saveButton.getWidth(), S (50));
        // The save button is fixed to the right edge, and the preset list ends 4 short of it.
        EXPECT_EQ (l.presetCombo.getRight(), l.saveButton.getX() - S (4));
        EXPECT_EQ (l.micFileSwitch, juce::Rectangle<int> (S (12), S (12) + S (22) + S (4), S (64), S (22)));
        // The pills are placed from the right edge inward: at scale 1 RECORD spans 394 to 468, and
        // MONITOR ends 6 before it, at 388, and starts at 296.
        EXPECT_EQ (l.recordPill.getRight(), l.header.getRight());
        EXPECT_EQ (l.recordPill.getWidth(), S (74));
        EXPECT_EQ (l.monitorPill.getRight(), l.recordPill.getX() - S (6));
        EXPECT_EQ (l.monitorPill.getWidth(), S (92));
        EXPECT_EQ (l.source.getY(), l.micFileSwitch.getBottom() + S (4));
        EXPECT_EQ (l.busCombo.getWidth(), S (96));
        EXPECT_EQ (l.status.getX(), l.busCombo.getRight() + S (8));
        EXPECT_EQ (l.status.getHeight(), S (20));
        // From here on each band hangs from the bottom of the one above, so a change in the height
        // of one moves all that follow: cards, grip, meter, tabs, content.
        EXPECT_EQ (l.cards.getY(), l.source.getBottom() + 2 * S (4));
        EXPECT_EQ (l.grip.getY(), l.cards.getBottom() + S (3));
        EXPECT_EQ (l.meter.getY(), l.grip.getBottom() + S (3));
        EXPECT_EQ (l.tabs.getY(), l.meter.getBottom() + S (6));
        EXPECT_EQ (l.tabs.getHeight(), VoicePanelLayout::s (scale, 26));
        // Seven shares of the strip, each 2 in from its sides; the open tab (INPUT) reaches into the content.
        EXPECT_EQ (l.tabButtons[6].getRight(), l.tabs.getRight() - VoicePanelLayout::s (scale, 2));
        EXPECT_EQ (l.tabButtons[0].getX(), l.tabs.getX() + VoicePanelLayout::s (scale, 2));
        // The open tab spans the gap to the content, which is 4 scaled, and then overlaps it by 3
        // px that don't scale: at scale 2 that is 52 + 8 + 3 = 63 px.
        EXPECT_EQ (l.tabButtons[1].getHeight(), l.tabs.getHeight() + VoicePanelLayout::s (scale, 4) + 3);
        EXPECT_EQ (l.tabButtons[2].getHeight(), l.tabs.getHeight());
        EXPECT_EQ (l.content.getY() - l.tabs.getBottom(), VoicePanelLayout::s (scale, 4));
        EXPECT_EQ (l.body.getY() - l.content.getY(), VoicePanelLayout::s (scale, 8)); // the tab card's inset
        EXPECT_EQ (l.body.getX() - l.content.getX(), VoicePanelLayout::s (scale, 10));
        // The strip's width need not divide by seven, so the shares may differ by the one pixel
        // that rounding leaves.
        for (int i = 1; i < 7; ++i)
            EXPECT_LE (std::abs (l.tabButtons[(size_t) i].getWidth() - l.tabButtons[0].getWidth()), 1) << i;
        // Weights 2.5 : 1 : 1.5 of the strip less its two gaps.
        const int usable = l.cards.getWidth() - 2 * VoicePanelLayout::s (scale, 8); // the two dividers
        EXPECT_NEAR (l.cardRects[0].getWidth(), usable * 0.5, 1.0);
        EXPECT_NEAR (l.cardRects[1].getWidth(), usable * 0.2, 1.0);
        // The last card has to end exactly at the strip's edge, whatever the rounding of the first
        // two was.
        EXPECT_EQ (l.cardRects[2].getRight(), l.cards.getRight());
        // The fixed item keeps its design width; the others share the rest.
        EXPECT_EQ (l.boundsOf (&c).getWidth(), VoicePanelLayout::s (scale, 60));
        EXPECT_EQ (l.boundsOf (&a).getWidth(), l.boundsOf (&b).getWidth());
        // The caption comes first and the row's items start below its top, so a caption isn't
        // covered by its own controls.
        EXPECT_GT (l.boundsOf (&a).getY(), l.captions.front().first.getY());
        EXPECT_FALSE (l.takeRow.isEmpty()); // INPUT shows the take row
        // The height that the tab asks for must come out below the height given, so this window
        // would not have to grow.
        EXPECT_LT (l.neededHeight, in.height);
    }
}

TEST (VoicePanelLayout, SourceRowFollowsTheSourceAndTheHost)
{
    VoicePanelLayout::Inputs in;
    in.tab = 0;
    // An empty rectangle means that the part is absent in this mode. With no rows given, what
    // remains is the frame, and the defaults stand for the microphone in a host.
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
    // FILE mode is switched off again first, so that the missing bus list can be put down to
    // running stand-alone alone.
    in.fileMode = false;
    in.standalone = true;
    EXPECT_TRUE (VoicePanelLayout::compute (in, {}).busCombo.isEmpty());
}

TEST (VoicePanelLayout, TheFileSourceRowHoldsItsButtonsOverviewAndReadoutAtTwoScales)
{
    using R = juce::Rectangle<int>;
    for (float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        const auto S = [scale] (float n) { return VoicePanelLayout::s (scale, n); };
        VoicePanelLayout::Inputs in;
        in.scale = scale;
        in.width = S (480);
        in.height = S (850);
        in.fileMode = true;
        const auto l = VoicePanelLayout::compute (in, {});
        // The row's top is the sum of everything above it: 12 + 22 + 4 + 22 + 4 = 64 at scale 1,
        // and 18 + 33 + 6 + 33 + 6 = 96 at 1.5.
        const int x = S (12), y = S (12) + S (22) + S (4) + S (22) + S (4), right = in.width - S (12);
        EXPECT_EQ (l.source, R (x, y, right - x, S (20)));
        EXPECT_EQ (l.playButton, R (x, y, S (26), S (20)));
        EXPECT_EQ (l.monitorButton, R (x + S (26) + S (4), y, S (26), S (20)));
        EXPECT_EQ (l.openFileButton, R (l.monitorButton.getRight() + S (4), y, S (26), S (20))) << "another file is chosen here";
        EXPECT_EQ (l.fileReadout, R (right - S (112), y, S (112), S (20)));
        // The overview fills the row between them, 3 in from its top and bottom.
        const int zoneX = l.openFileButton.getRight() + S (6);
        EXPECT_EQ (l.dropZone, R (zoneX, y + S (3), right - S (112) - S (5) - zoneX, S (20) - 2 * S (3)));
        EXPECT_TRUE (l.status.isEmpty()) << "no status line in FILE mode";
        EXPECT_TRUE (l.busCombo.isEmpty());
        EXPECT_EQ (l.cards.getY(), l.source.getBottom() + 2 * S (4)) << "no row of its own under the source row";
    }
}

TEST (VoicePanelLayout, ACombosWidthFitsItsWidestItemAndNeverFallsBelowItsFloor)
{
    juce::ComboBox shortItems, longItems, empty;
    shortItems.addItem ("C", 1);
    shortItems.addItem ("D#", 2);
    longItems.addItem ("x", 1);
    longItems.addItem ("Accurate - waits when unsure, a long item", 2);
    const auto face = glimmerkey::uikit::uiFontSemiBold (12.0f);
    // The face may come back taller than the 12 asked for, so the measured text is divided by that
    // factor to get design units, the unit comboWidthFor() answers in.
    const float unit = face.getHeight() / 12.0f;
    const int text = (int) std::ceil (face.getStringWidthFloat ("Accurate - waits when unsure, a long item") / unit);
    EXPECT_EQ (comboWidthFor (shortItems, 50), 50);
    // The widest item decides, with 28 added to its text for the rest of the box.
    EXPECT_EQ (comboWidthFor (longItems, 50), text + 28);
    // The floor is compared with the finished width and not added to it: text + 28 is less than
    // text + 100, so the floor is returned as it is.
    EXPECT_EQ (comboWidthFor (longItems, text + 100), text + 100);
    EXPECT_EQ (comboWidthFor (empty, 84), 84);
}

TEST (VoicePanelLayout, TheInputTabsPadAndKnobSectionsAtTwoScales)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        // The expected rectangles are written out as numbers and not derived with the layout's own
        // scaling, so an error in the rounding itself would be noticed as well.
        float scale;
        R area;
        R pad, preset, gain, highCut, noteOn, noteOff, averaging, quiet, full, gateLink, anchor, gateCaption, rangeCaption;
        int used;
    } cases[] = {
        { 1.0f, { 0, 0, 456, 600 },
          { 0, 8, 252, 252 }, { 0, 266, 256, 22 }, { 268, 22, 60, 50 }, { 396, 22, 60, 50 },
          { 268, 94, 60, 50 }, { 332, 94, 60, 50 }, { 396, 94, 60, 50 }, { 300, 166, 60, 50 }, { 364, 166, 60, 50 },
          { 323, 105, 15, 15 }, { 323, 216, 15, 15 }, { 268, 80, 188, 11 }, { 268, 152, 188, 11 }, 288 },
        // Half-pixel lengths round to even (11 x 1.5 = 16.5 gives 16).
        { 1.5f, { 0, 0, 684, 900 },
          { 0, 12, 378, 378 }, { 0, 399, 384, 33 }, { 402, 32, 90, 75 }, { 594, 32, 90, 75 },
          { 402, 140, 90, 75 }, { 498, 140, 90, 75 }, { 594, 140, 90, 75 }, { 450, 248, 90, 75 }, { 546, 248, 90, 75 },
          { 484, 156, 22, 22 }, { 484, 323, 22, 22 }, { 402, 120, 282, 16 }, { 402, 228, 282, 16 }, 432 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        // A single call fills the whole geometry, and the index order in the arrays is that of the
        // knobs from left to right.
        const auto g = VoiceInputGeometry::compute (c.area, c.scale);
        EXPECT_EQ (g.pad, c.pad);
        EXPECT_EQ (g.preset, c.preset);
        EXPECT_EQ (g.inputKnobs[0], c.gain);
        EXPECT_EQ (g.inputKnobs[2], c.highCut);
        EXPECT_EQ (g.gateKnobs[0], c.noteOn);
        EXPECT_EQ (g.gateKnobs[1], c.noteOff);
        EXPECT_EQ (g.gateKnobs[2], c.averaging);
        EXPECT_EQ (g.rangeKnobs[0], c.quiet);
        EXPECT_EQ (g.rangeKnobs[1], c.full);
        EXPECT_EQ (g.gateLink, c.gateLink);
        EXPECT_EQ (g.anchorLink, c.anchor);
        EXPECT_EQ (g.captions[1], c.gateCaption);
        EXPECT_EQ (g.captions[2], c.rangeCaption);
        EXPECT_EQ (g.usedHeight, c.used);
    }
    // A narrow tab keeps the column and shrinks the pad to what is left.
    const auto narrow = VoiceInputGeometry::compute ({ 0, 0, 300, 600 }, 1.0f);
    EXPECT_EQ (narrow.pad, R (0, 8, 100, 100));
    EXPECT_EQ (narrow.inputKnobs[0].getX(), 112);
}

TEST_F (VoicePanelTabs, TheInputTabPlacesItsControlsWhereTheGeometrySaysAndTrigsTopRowIsOneRow)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabInput);
    const auto& l = p.lastLayout();
    // The geometry is computed again from the panel's own body and scale, so the test compares
    // real placement with the formula at whatever size the fixture opens.
    const auto g = VoiceInputGeometry::compute ({ l.body.getX(), l.body.getY(), l.body.getWidth(), l.body.getHeight() }, p.viewState().layoutScale);
    EXPECT_EQ (p.input.dynamicsPad.getBounds(), g.pad);
    EXPECT_EQ (p.input.noteOff.getBounds(), g.gateKnobs[1]);
    EXPECT_EQ (p.input.anchorLink.getBounds(), g.anchorLink);

    p.selectTab (VoiceSettingsComponent::tabTrig);
    // The layout is fetched again after the change of tab, since the body belongs to the tab that
    // is open.
    const auto& t = p.lastLayout();
    const auto speed = p.trig.identitySpeed.getBounds(), active = p.trig.active.getBounds();
    EXPECT_EQ (speed.getRight(), t.body.getRight());
    // The combo's width is found in design units, with a floor of 140, and scaled afterwards.
    EXPECT_EQ (speed.getWidth(), VoicePanelLayout::s (p.viewState().layoutScale, (float) comboWidthFor (p.trig.identitySpeed, 140)));
    // The ACTIVE switch takes the rest of the row and touches the speed list with no gap between
    // them.
    EXPECT_EQ (active.getRight(), speed.getX());
    EXPECT_EQ (active.getY(), speed.getY());
    EXPECT_EQ (speed.getHeight(), VoicePanelLayout::s (p.viewState().layoutScale, 22));
    EXPECT_EQ (active.getX(), t.body.getX());
}

TEST_F (VoicePanelTabs, TheTrackTabsRowsAtTwoScales)
{
    using R = juce::Rectangle<int>;
    auto& p = open();
    auto& t = p.track;
    // These widths depend on the texts and not on the scale, so they are measured once in design
    // units and scaled inside the loop.
    const int entryWidth = comboWidthFor (t.noteEntry, 190), styleWidth = comboWidthFor (t.style, 110);
    for (float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        const auto S = [scale] (float n) { return VoicePanelLayout::s (scale, n); };
        VoicePanelLayout::Inputs in;
        in.scale = scale;
        in.width = S (480);
        in.height = S (1000);
        in.tab = VoiceSettingsComponent::tabTrack;
        // The tab's rows are passed to the layout step by hand, so both scales can be tried
        // without resizing the panel.
        const auto l = VoicePanelLayout::compute (in, t.rows());
        const int x = l.body.getX(), y = l.body.getY(), w = l.body.getWidth();
        // Design rows: wave 132, 8, entry 24, 6, style 26, 6, captions 11, 4, knobs 50, 10, toggles 22.
        const int entryY = y + S (132) + S (8), styleY = entryY + S (24) + S (6), captionY = styleY + S (26) + S (6);
        const int knobY = captionY + S (11) + S (4), toggleY = knobY + S (50) + S (10);
        const int half = (w - S (10)) / 2;
        // The lists stand 2 in from the top and bottom of their rows, while the captions fill the
        // full height. The knobs form two groups, two and then three, with 4 between neighbours
        // and 20 between the groups, so the second group starts 52 + 4 + 52 + 20 = 128 in at scale
        // 1.
        const std::pair<const juce::Component*, R> cases[] = {
            { &t.waveBox, { x, y, w, S (132) } },
            { &t.entryCaption, { x, entryY, S (72), S (24) } },
            { &t.noteEntry, { x + S (72), entryY + S (2), S ((float) entryWidth), S (24) - 2 * S (2) } },
            { &t.styleCaption, { x, styleY, S (88), S (26) } },
            { &t.style, { x + S (88), styleY + S (2), S ((float) styleWidth), S (26) - 2 * S (2) } },
            { &t.clarity, { x, knobY, S (52), S (50) } },
            { &t.breath, { x + S (52) + S (4), knobY, S (52), S (50) } },
            { &t.velWin, { x + 2 * S (52) + S (4) + S (20), knobY, S (52), S (50) } },
            { &t.release, { x + 4 * S (52) + 3 * S (4) + S (20), knobY, S (52), S (50) } },
            { &t.holdThroughConsonants, { x, toggleY, half, S (22) } },
            { &t.voicelessStarts, { x + half + S (10), toggleY, half, S (22) } },
        };
        for (const auto& [component, expected] : cases)
            EXPECT_EQ (l.boundsOf (component), expected) << component->getName() << " / " << component->getComponentID();
        // The count is asserted before the entries are indexed, because reading past the end would
        // bring down the test program instead of failing one test.
        ASSERT_EQ (l.sectionCaptions.size(), 2u);
        // A section caption is exactly as wide as the knobs under it: 108 for the first group and
        // 164 for the second at scale 1.
        EXPECT_EQ (l.sectionCaptions[0].first, R (x, captionY, 2 * S (52) + S (4), S (11)));
        EXPECT_EQ (l.sectionCaptions[0].second, "Detect");
        EXPECT_EQ (l.sectionCaptions[1].first, R (x + 2 * S (52) + S (4) + S (20), captionY, 3 * S (52) + 2 * S (4), S (11)));
    }
    // The worked numbers at scale 1.5: the 11-px captions round to 16, the knobs start 325 below
    // the body's top.
    VoicePanelLayout::Inputs in;
    in.scale = 1.5f;
    in.width = 720;
    in.height = 1500;
    in.tab = VoiceSettingsComponent::tabTrack;
    const auto l = VoicePanelLayout::compute (in, t.rows());
    // The sum is 198 + 12 + 36 + 9 + 39 + 9 + 16 + 6 = 325. Scaling the total in one go would give
    // 217 * 1.5 = 325.5, which shows why the lengths are rounded one by one.
    EXPECT_EQ (l.boundsOf (&t.clarity).getY() - l.body.getY(), 325);
    EXPECT_EQ (l.sectionCaptions[0].first.getHeight(), 16);
}

TEST_F (VoicePanelTabs, TheTuneTabsRowsAndItsCentredKnobStripAtTwoScales)
{
    using R = juce::Rectangle<int>;
    auto& p = open();
    auto& t = p.tune;
    for (float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        const auto S = [scale] (float n) { return VoicePanelLayout::s (scale, n); };
        VoicePanelLayout::Inputs in;
        in.scale = scale;
        in.width = S (480);
        in.height = S (1000);
        in.tab = VoiceSettingsComponent::tabTune;
        const auto l = VoicePanelLayout::compute (in, t.rows());
        const int x = l.body.getX(), y = l.body.getY(), w = l.body.getWidth();
        // Design rows: preset 24, 6, key 24, 6, bind 24, 4, results 20, 8, captions 11, 3, knobs 50, 8, the roll.
        const int keyY = y + S (24) + S (6), bindY = keyY + S (24) + S (6), resultY = bindY + S (24) + S (4);
        const int captionY = resultY + S (20) + S (8), knobY = captionY + S (11) + S (3);
        // The key row is laid out from left to right, so the measured width of each list shifts
        // everything after it.
        const int keyW = S ((float) comboWidthFor (t.key, 50)), scaleW = S ((float) comboWidthFor (t.scale, 84));
        const int bindW = S ((float) comboWidthFor (t.bind, 100));
        // Seven knobs stand in groups of five and two. Inside the groups there are 4 + 1 = 5 gaps
        // of 6, and 20 lies between them: 364 + 20 + 30 = 414 at scale 1. Half of the room left
        // over goes in front.
        const int strip = 7 * S (52) + S (20) + 5 * S (6), sx = x + (w - strip) / 2;
        // The LOW knob's offset counts five knobs with a gap of 6 behind each, so 14 more
        // completes the 20 between the groups. The KEEP IN KEY switch has no width of its own and
        // takes the rest of its row.
        const std::pair<const juce::Component*, R> cases[] = {
            { &t.presetCaption, { x, y, S (44), S (24) } },
            { &t.key, { x + S (30), keyY + S (2), keyW, S (24) - 2 * S (2) } },
            { &t.scale, { x + S (30) + keyW + S (4), keyY + S (2), scaleW, S (24) - 2 * S (2) } },
            { &t.detect, { x + S (30) + keyW + S (4) + scaleW + S (8), keyY + S (2), S (76), S (24) - 2 * S (2) } },
            { &t.learn, { x + S (32) + bindW + S (4), bindY + S (2), S (58), S (24) - 2 * S (2) } },
            { &t.keepInKey, { x + S (32) + bindW + S (4) + S (58) + S (12), bindY, w - (S (32) + bindW + S (4) + S (58) + S (12)), S (24) } },
            { &t.keyResults, { x, resultY, w, S (20) } }, // its chips start 44 in
            { &t.smooth, { sx, knobY, S (52), S (50) } },
            { &t.humanize, { sx + 4 * (S (52) + S (6)), knobY, S (52), S (50) } },
            { &t.low, { sx + 5 * (S (52) + S (6)) + S (14), knobY, S (52), S (50) } },
            { &t.high, { sx + strip - S (52), knobY, S (52), S (50) } },
        };
        for (const auto& [component, expected] : cases)
            EXPECT_EQ (l.boundsOf (component), expected) << component->getName();
        EXPECT_EQ (l.boundsOf (&t.rollBox).getY(), knobY + S (50) + S (8));
        ASSERT_EQ (l.sectionCaptions.size(), 2u);
        // The second caption starts over the first knob of the second group, 260 + 24 + 20 = 304
        // into the strip at scale 1, and ends with the strip.
        EXPECT_EQ (l.sectionCaptions[1].first.getX(), sx + 5 * S (52) + 4 * S (6) + S (20));
        EXPECT_EQ (l.sectionCaptions[1].first.getRight(), sx + strip);
    }
}

TEST_F (VoicePanelTabs, TheOutTabsCaptionedBandsWithAndWithoutThePlainNoteRows)
{
    using R = juce::Rectangle<int>;
    auto& p = open();
    auto& o = p.out;
    for (const bool plain : { false, true })
        for (float scale : { 1.0f, 1.5f })
        {
            SCOPED_TRACE (juce::String (scale) + (plain ? " plain" : " MPE"));
            // The policy has to be stored before rows() is called below, because the tab decides
            // from it which rows to hand over; 1 brings in the rows for plain notes.
            engine.settings.bendPolicy.store (plain ? 1 : 0);
            const auto S = [scale] (float n) { return VoicePanelLayout::s (scale, n); };
            VoicePanelLayout::Inputs in;
            in.scale = scale;
            in.width = S (480);
            in.height = S (1200);
            in.tab = VoiceSettingsComponent::tabOut;
            const auto l = VoicePanelLayout::compute (in, o.rows());
            const int x = l.body.getX(), y = l.body.getY(), w = l.body.getWidth();
            const int ix = x + S (7), iw = w - 2 * S (7);
            // Each band is a 15-px caption line plus its rows. For the notes, 56 is 26 + 4 + 26,
            // and the plain rows add 4 + 26 + 2 + 22 to make 110.
            const int notesH = S (15) + S (plain ? 110 : 56);
            // The capture band's 72 is 24 + 4 + 20 + 4 + 20: cells, two toggles side by side,
            // polish. At scale 1 the band starts at 77, or at 131 with the plain rows, and the
            // bands after it move down by the same 54.
            const int captureY = y + notesH + S (6), captureH = S (15) + S (72);
            const int transposeY = captureY + captureH + S (6), detailY = transposeY + S (15) + S (52) + S (6);
            ASSERT_EQ (l.captions.size(), 4u);
            // Each caption is the top line of its band.
            EXPECT_EQ (l.captions[0], std::make_pair (R (x, y, w, S (13)), juce::String ("NOTES")));
            EXPECT_EQ (l.captions[1], std::make_pair (R (x, captureY, w, S (13)), juce::String ("CAPTURE")));
            EXPECT_EQ (l.captions[2].first.getY(), transposeY);
            EXPECT_EQ (l.captions[3].second, "DETAIL");
            const int rowY = y + S (15);
            EXPECT_EQ (l.boundsOf (&o.outputMode), R (ix, rowY, S ((float) comboWidthFor (o.outputMode, 190)), S (26)));
            EXPECT_EQ (l.boundsOf (&o.velocityCaption), R (ix, rowY + S (26) + S (4), S (70), S (26)));
            EXPECT_EQ (l.boundsOf (&o.velocity), R (ix + S (70), rowY + S (26) + S (4), iw - S (70), S (26)));
            if (plain)
            {
                // This row is filled from both ends: the timing list and its caption are fixed to
                // the right edge, and the switch list stretches between its own caption and a gap
                // of 8 before them.
                const int switchY = rowY + 2 * S (26) + 2 * S (4);
                const int timingW = S ((float) comboWidthFor (o.timing, 120));
                EXPECT_EQ (l.boundsOf (&o.timing), R (ix + iw - timingW, switchY, timingW, S (26)));
                EXPECT_EQ (l.boundsOf (&o.timingCaption), R (ix + iw - timingW - S (54), switchY, S (54), S (26)));
                EXPECT_EQ (l.boundsOf (&o.switchAt), R (ix + S (70), switchY, iw - timingW - S (54) - S (70) - S (8), S (26)));
                EXPECT_EQ (l.boundsOf (&o.legato), R (ix, switchY + S (26) + S (2), iw, S (22)));
            }
            else
            {
                // Rows left out of the layout yield empty bounds, so a control from the other mode
                // can't keep a place in the tab.
                EXPECT_TRUE (l.boundsOf (&o.switchAt).isEmpty());
                EXPECT_TRUE (l.boundsOf (&o.legato).isEmpty());
            }
            // Three cells share the inner width less two gaps of 4, but a cell doesn't go below
            // 70, even if three of them then need more than the width.
            const int cellY = captureY + S (15), cell = std::max (S (70), (iw - S (8)) / 3);
            EXPECT_EQ (l.boundsOf (&o.captureCells[1]), R (ix + cell + S (4), cellY, cell, S (24)));
            const int toggleY = cellY + S (24) + S (4), half = (iw - S (8)) / 2;
            EXPECT_EQ (l.boundsOf (&o.liveTrace), R (ix, toggleY, half, S (20)));
            // The second toggle takes what the first half leaves, so an odd width loses no pixel
            // at the right edge.
            EXPECT_EQ (l.boundsOf (&o.scanOverlay), R (ix + half + S (8), toggleY, iw - half - S (8), S (20)));
            EXPECT_EQ (l.boundsOf (&o.polish), R (ix, toggleY + S (20) + S (4), iw, S (20)));
            EXPECT_EQ (l.boundsOf (&o.semitones).getY(), transposeY + S (15) + S (26));
            EXPECT_EQ (l.boundsOf (&o.cc14), R (ix, detailY + S (15) + S (26) + S (4), iw, S (22)));
        }
    // The last round of the loop leaves the plain policy stored, so the setting is put back to 0.
    engine.settings.bendPolicy.store (0);
}

TEST_F (VoicePanelTabs, CalsProfileRowStandsCentredBelowTheStagesWithButtonsAsWideAsTheirWords)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabCal);
    p.cal.guidedSetup.onClick(); // leave the setup a new panel opens with: START stands centred
    auto& c = p.cal.profiles;
    const float scale = p.viewState().layoutScale;
    const auto S = [scale] (float n) { return VoicePanelLayout::s (scale, n); };
    // The layout is fetched after the click, since leaving the setup changes what stands above the
    // profile row.
    const auto& l = p.lastLayout();
    const auto selector = c.selector.getBounds(), saveAs = c.saveAs.getBounds(), scan = c.scan.getBounds(), reset = c.reset.getBounds();
    EXPECT_EQ (selector.getWidth(), S (150));
    EXPECT_EQ (selector.getHeight(), S (24));
    // The row is a chain in which each button hangs from the right edge of the one before, so a
    // longer word on one pushes the others along and the centring has to allow for it.
    EXPECT_EQ (saveAs.getX(), selector.getRight() + S (6));
    EXPECT_EQ (scan.getX(), saveAs.getRight() + S (4));
    EXPECT_EQ (reset.getX(), scan.getRight() + S (4));
    // The word's width is found in design units, with a floor of 48, and scaled afterwards, in the
    // same order as for the lists.
    EXPECT_EQ (saveAs.getWidth(), S ((float) textButtonWidth (c.saveAs, 48)));
    EXPECT_GE (reset.getWidth(), S (50));
    // Centred: the same room on either side (to a pixel of rounding).
    EXPECT_NEAR (selector.getX() - l.body.getX(), l.body.getRight() - reset.getRight(), 1);
    EXPECT_GT (selector.getY(), p.cal.guidedSetup.getBottom()) << "below the guided setup";
    EXPECT_EQ (p.cal.guidedSetup.getWidth(), S (230));
}

TEST (VoicePanelLayout, TheCardsShareTheirBandByWeightLessTheTwoGaps)
{
    VoicePanelLayout::Inputs in;
    // The margins of 12 on both sides are added back, so that the band comes out at a round 516:
    // less two gaps of 8 it leaves 500 px to share.
    in.width = 516 + 2 * 12; // a 516-px band
    in.cardWeights = { 1.75f, 0.7f, 1.05f };
    const auto l = VoicePanelLayout::compute (in, {});
    ASSERT_EQ (l.cards.getWidth(), 516);
    // The weights add up to 3.5, so the shares are 1.75 / 3.5, 0.7 / 3.5 and 1.05 / 3.5 of 500:
    // 250, 100 and 150. The sum need not be 1, as the ratio alone counts.
    EXPECT_EQ (l.cardRects[0].getWidth(), 250);
    EXPECT_EQ (l.cardRects[1].getWidth(), 100);
    EXPECT_EQ (l.cardRects[2].getWidth(), 150);
    EXPECT_EQ (l.cardRects[1].getX(), l.cardRects[0].getRight() + 8);
    EXPECT_EQ (l.cards.getHeight(), 110);
}
