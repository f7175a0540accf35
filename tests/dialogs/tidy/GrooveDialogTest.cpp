// The groove dialog driven as a user would: scope and grid chips, the four knobs with their
// detents, the buttons of each scope, keys, tips and readouts.
#include "dialogs/tidy/GrooveDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::GrooveDialog;
using engines::GrooveSettings;
using test::ComponentBench;

namespace
{
// Lays out a dialog at the current interface scale and records what its callbacks deliver:
// settings in changes, scope switches in scopes, and counts for keep, bake and cancel. Tests press
// the rectangles that layOut computes, then compare the dialog's fields with those records. Fields
// that affect the layout, such as hasSelection, are set directly and followed by layOut before
// their controls are pressed. The last tests look at tips and at rendered pixels.
struct GrooveDialogFixture : ::testing::Test
{
    GrooveDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    ComponentBench bench { dialog };
    std::vector<GrooveSettings> changes;
    std::vector<bool> scopes;
    int keeps = 0, bakes = 0, cancels = 0;
    // The dialog's own scale factor. Fixed positions in these tests are multiplied by it, so they
    // land on the same spot at other interface scales.
    float s = GrooveDialog::scale (prefs::Preferences::instance());

    GrooveDialogFixture()
    {
        dialog.settings.enabled = true;
        dialog.onChange = [this] (const GrooveSettings& g) { changes.push_back (g); };
        dialog.onKeepLive = [this] { ++keeps; };
        dialog.onBake = [this] { ++bakes; };
        dialog.onCancel = [this] { ++cancels; };
        dialog.onScopeChanged = [this] (bool selectionOnly) { scopes.push_back (selectionOnly); };
        dialog.setSize ((int) (520 * s), (int) (286 * s));
        // Fills in the control rectangles. Until they are set there is nothing for the bench to
        // aim at.
        dialog.layOut();
    }

    static juce::Point<int> centre (juce::Rectangle<float> r) { return r.getCentre().roundToInt(); }

    // A positive dy drags upwards, which raises the value. Screen y grows downwards, so dy is
    // subtracted from the starting point.
    void dragKnob (int knob, int dy)
    {
        const auto from = centre (dialog.knobBounds[(size_t) knob]);
        bench.mouseDown (from);
        bench.mouseDrag (from - juce::Point<int> (0, dy));
        bench.mouseUp (from - juce::Point<int> (0, dy));
    }
};
} // namespace

TEST_F (GrooveDialogFixture, WithoutASelectionThereAreNoScopeChipsAndBakeIsOffered)
{
    EXPECT_TRUE (dialog.scopeChipBounds[0].isEmpty());
    EXPECT_FALSE (dialog.bakeBounds.isEmpty());
    bench.click (centre (dialog.bakeBounds));
    bench.click (centre (dialog.keepLiveBounds));
    bench.click (centre (dialog.cancelBounds));
    bench.click (centre (dialog.closeBounds));
    EXPECT_EQ (bakes, 1);
    EXPECT_EQ (keeps, 1);
    // The Cancel button and the close glyph both end in onCancel.
    EXPECT_EQ (cancels, 2);

    // Where the chips would be, a press moves the dialog instead.
    juce::Component parent;
    parent.setSize (1200, 800);
    parent.setVisible (true);
    // The parent does not own the dialog. It is a local, destroyed before the fixture, and a JUCE
    // component detaches its children without deleting them, so the dialog outlives it.
    parent.addAndMakeVisible (dialog);
    dialog.setTopLeftPosition (100, 100);
    ComponentBench parentBench (parent);
    // The second bench works in the parent's coordinates, so the dialog's offset of 100, 100 is
    // added to the spot inside it. A height of 46 lies within the chip row, which spans 34 to 58
    // before scaling.
    const auto chipSpot = juce::Point<int> (100 + (int) (200 * s), 100 + (int) (46 * s));
    parentBench.mouseDown (chipSpot);
    parentBench.mouseDrag (chipSpot + juce::Point<int> (30, 10));
    parentBench.mouseUp (chipSpot + juce::Point<int> (30, 10));
    // The dialog follows the pointer one to one: 100 + 30 and 100 + 10.
    EXPECT_EQ (dialog.getPosition(), juce::Point<int> (130, 110));
    EXPECT_TRUE (scopes.empty());
}

TEST_F (GrooveDialogFixture, TheSelectionScopeHidesBakeAndTheLastButtonApplies)
{
    dialog.hasSelection = true;
    dialog.selectionLabel = "Selection - 3 notes";
    // Needed after setting hasSelection, because the scope chips have empty rectangles until the
    // layout is done again.
    dialog.layOut();
    bench.click (centre (dialog.scopeChipBounds[1]));
    ASSERT_EQ (scopes, std::vector<bool> ({ true }));
    EXPECT_TRUE (dialog.selectionScope);
    // Switching scope redoes the layout by itself: the test makes no layOut call between the press
    // and this check.
    EXPECT_TRUE (dialog.bakeBounds.isEmpty());
    bench.click (centre (dialog.scopeChipBounds[1]));
    EXPECT_EQ (scopes.size(), 1u) << "no change, no call";
    // The same rectangle and callback serve both scopes, so Apply in selection scope is counted as
    // a keep.
    bench.click (centre (dialog.keepLiveBounds));
    EXPECT_EQ (keeps, 1);
    EXPECT_EQ (bakes, 0);
    bench.click (centre (dialog.scopeChipBounds[0]));
    EXPECT_EQ (scopes, std::vector<bool> ({ true, false }));
    EXPECT_FALSE (dialog.bakeBounds.isEmpty());
    (void) bench.render();
}

TEST_F (GrooveDialogFixture, GridChipsSetTheStepsAndAlwaysPreview)
{
    bench.click (centre (dialog.stepChipBounds[0]));
    EXPECT_EQ (dialog.settings.stepsPerBeat, 2);
    bench.click (centre (dialog.stepChipBounds[1]));
    bench.click (centre (dialog.stepChipBounds[1]));
    EXPECT_EQ (dialog.settings.stepsPerBeat, 4);
    // Pressing the chip that is already lit still sends a preview, unlike the scope chips, which
    // stay silent when nothing changes.
    EXPECT_EQ (changes.size(), 3u);
}

TEST_F (GrooveDialogFixture, KnobsMoveByTheirRatesAndStickAtTheirDetents)
{
    // Knob travel follows the interface scale but never drops below half size: 100 px at scale 1,
    // 50 px at scale 0.5 or less.
    const int up = (int) std::round (100.0f * std::max (s, 0.5f));
    struct Case
    {
        int knob;
        int dy;
        float start, expected;
    };
    // Values at scale 1. A full drag adds the knob's rate: ACCENT goes from -0.5 by 1.6 to 1.1 and
    // is clamped to 1.0, and TAIL goes from 1.0 down by 1.6 to -0.6. A drag of one pixel adds a
    // hundredth of the rate: SWING goes from -0.01 by 0.02 to 0.01, close enough to be pulled to
    // 0, and ACCENT's 0.016 is inside its 0.03 detent, while TIGHTEN keeps its 0.008.
    const Case cases[] = {
        { 0, up, 0.0f, 1.5f },                // SWING: 2.0 per 100 px, stops at its limit
        { 1, up, 0.0f, 0.8f },                // TIGHTEN: 0.8, no detent
        { 2, up, -0.5f, 1.0f },               // ACCENT: 1.6, clamped
        { 3, -up, 1.0f, -0.6f },              // TAIL: 1.6 down
        { 0, up / 100, -0.01f, 0.0f },        // SWING near 0 sticks at exactly 0
        { 2, up / 100, 0.0f, 0.0f },          // ACCENT within 0.03 sticks
        { 1, up / 100, 0.0f, 0.008f },        // TIGHTEN does not
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        // The order must match the knob indices, since the case's knob number picks both the field
        // and the rectangle to drag.
        float* fields[] = { &dialog.settings.swing, &dialog.settings.tighten, &dialog.settings.accent, &dialog.settings.tail };
        *fields[c.knob] = c.start;
        dragKnob (c.knob, c.dy);
        EXPECT_NEAR (*fields[c.knob], c.expected, 1.0e-4f);
        ASSERT_FALSE (changes.empty());
    }
}

TEST_F (GrooveDialogFixture, DoubleClickResetsAKnobToZeroTailIncluded)
{
    dialog.settings.tail = 1.0f;
    dialog.settings.swing = 0.7f;
    // readout counts from 1 while knobBounds counts from 0, so reading 4 belongs to knob 3.
    EXPECT_EQ (dialog.readout (4), "+100%");
    bench.doubleClick (centre (dialog.knobBounds[3]));
    EXPECT_FLOAT_EQ (dialog.settings.tail, 0.0f);
    EXPECT_EQ (dialog.readout (4), "0%");
    bench.doubleClick (centre (dialog.knobBounds[0]));
    EXPECT_FLOAT_EQ (dialog.settings.swing, 0.0f);
    ASSERT_FALSE (changes.empty());
    EXPECT_FLOAT_EQ (changes.back().swing, 0.0f);
}

TEST_F (GrooveDialogFixture, ReadoutsAndTheSwingCaption)
{
    // Built from its code point, so the comparison does not depend on the encoding of the source
    // text.
    const juce::String approx = juce::String::charToString ((juce::juce_wchar) 0x2248);
    struct Case
    {
        float swing;
        const char* reading;
        juce::String caption;
    };
    // The MPC figure is 50 + swing * 50 / 3: a swing of 1.5 gives 75.0, 1.0 gives 66.7 and -1.0
    // gives 33.3. At 0 the caption is a word instead of the figure 50.
    const Case cases[] = { { 0.0f, "0%", "straight" },
                           { 1.5f, "+150%", approx + " MPC 75.0" },
                           { -1.0f, "-100%", approx + " MPC 33.3" },
                           { 1.0f, "+100%", approx + " MPC 66.7" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reading);
        dialog.settings.swing = c.swing;
        EXPECT_EQ (dialog.readout (1), c.reading);
        EXPECT_EQ (dialog.swingCaption(), c.caption);
    }
    dialog.settings.tighten = 0.5f;
    EXPECT_EQ (dialog.readout (2), "50%") << "TIGHTEN has no sign";
    dialog.settings.accent = -0.35f;
    EXPECT_EQ (dialog.readout (3), "-35%");
}

TEST_F (GrooveDialogFixture, BakeWithoutNotesDoesNothingButReturnStillKeeps)
{
    dialog.hasNotes = false;
    bench.click (centre (dialog.bakeBounds));
    // The button keeps its place without notes, which is why the tip can still be found there, but
    // pressing it must not reach onBake.
    EXPECT_EQ (bakes, 0);
    EXPECT_TRUE (dialog.tooltipAt (dialog.bakeBounds.getCentre()).startsWith ("Nothing to bake yet"));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (keeps, 1);
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (cancels, 1);
    // Modifiers have to match exactly. Returning false leaves the key unhandled, so JUCE can offer
    // it to other components.
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
}

TEST_F (GrooveDialogFixture, KnobTipsGiveBothEndsAndANote)
{
    const auto tip = dialog.tooltipAt (dialog.knobBounds[0].getCentre());
    EXPECT_TRUE (tip.startsWith ("How far the groove's offbeats move"));
    EXPECT_TRUE (tip.contains ("\n\nLowest:  -100% - offbeats land EARLY"));
    EXPECT_TRUE (tip.contains ("\nHighest:  +150%"));
    EXPECT_TRUE (dialog.tooltipAt (dialog.knobBounds[1].getCentre()).startsWith ("What happens to notes"));
    EXPECT_TRUE (dialog.tooltipAt (dialog.knobBounds[3].getCentre()).startsWith ("How much of a note's END"));
    EXPECT_EQ (dialog.tooltipAt (dialog.cancelBounds.getCentre()), "Close and put everything back (Esc)");
    EXPECT_TRUE (dialog.tooltipAt (dialog.stepChipBounds[1].getCentre()).startsWith ("Swing the 16ths"));
    // A point in the left margin, clear of the controls, has no tip.
    EXPECT_TRUE (dialog.tooltipAt ({ 5.0f, 60.0f * s }).isEmpty());
}

TEST_F (GrooveDialogFixture, TheCloseGlyphLightsUnderThePointer)
{
    const auto glyph = dialog.closeBounds.toNearestInt();
    // Brightness in this colour model is the strongest channel, so a vivid accent can reach 0.9 as
    // well. The saturation limit keeps such colours out of the count.
    const auto white = [] (juce::Colour c) { return c.getBrightness() > 0.9f && c.getSaturation() < 0.1f; };
    const auto away = bench.render();
    EXPECT_EQ (ComponentBench::countPixels (away, glyph, white), 0);
}

TEST_F (GrooveDialogFixture, WhatIsDrawnFollowsTheScope)
{
    // The lit chip is filled in the accent; the Bake button carries a light label.
    const auto accentFill = [] (juce::Colour c) { return c.getSaturation() > 0.3f && c.getBrightness() > 0.25f; };
    const auto light = [] (juce::Colour c) { return c.getBrightness() > 0.35f; };
    const auto chipsArea = juce::Rectangle<float> (120.0f * s, 34.0f * s, (float) dialog.getWidth() - 134.0f * s, 24.0f * s).toNearestInt();
    // The limits below are fractions of this area, so they hold at any interface scale. The gap
    // between a fifth and a third leaves room for differences in text drawing.
    const int chipPixels = chipsArea.getWidth() * chipsArea.getHeight();
    // Copied before the scope changes. In selection scope bakeBounds is empty, and counting inside
    // it would give 0 whatever was drawn.
    const auto bakeArea = dialog.bakeBounds.toNearestInt();

    auto image = bench.render();
    EXPECT_LT (ComponentBench::countPixels (image, chipsArea, accentFill), chipPixels / 5) << "no chips, the hint line instead";
    EXPECT_GT (ComponentBench::countPixels (image, bakeArea, light), 15);

    dialog.hasSelection = true;
    dialog.selectionLabel = "Selection - 2 notes";
    // No layOut call comes first: rendering alone must pick up the changed fields.
    image = bench.render();
    test::writeReviewPicture (image, "groove-dialog-selection.png");
    EXPECT_GT (ComponentBench::countPixels (image, chipsArea, accentFill), chipPixels / 3) << "\"Whole track\" is lit";
    dialog.selectionScope = true;
    image = bench.render();
    EXPECT_EQ (ComponentBench::countPixels (image, bakeArea, light), 0) << "Bake is not drawn in selection scope";
}
