/*
 * Drives the dialog through a test bench and checks where its parts lie, what a click or key
 * delivers, and how hover and a ticked toggle change the picture. Click points come from the
 * dialog's own bounds methods, so the input checks follow a layout change, while the geometry test
 * holds the numbers.
 */
#include "editor/files/SketchOpenDialog.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using glimmerkey::editor::SketchOpenDialog;
using glimmerkey::test::ComponentBench;

namespace
{
struct DialogFixture
{
    SketchOpenDialog dialog { "A very long sketch name that will never fit inside the panel at all", glimmerkey::prefs::ThemeStore::instance() };
    ComponentBench bench { dialog };
    std::vector<int> choices;
    std::vector<std::pair<bool, bool>> toggles;

    DialogFixture()
    {
        dialog.setBounds (0, 0, 800, 600);
        // The flags are read inside the callback, so toggles[i] tells how they stood when
        // choices[i] was delivered. The lambda holds this, so a fixture must not be copied or
        // moved.
        dialog.onChoice = [this] (int c) {
            choices.push_back (c);
            toggles.emplace_back (dialog.addToRoll, dialog.keepLook);
        };
    }
    juce::Point<int> centreOf (juce::Rectangle<float> r) const { return r.getCentre().toInt(); }
};
} // namespace

TEST (SketchOpenDialog, GeometryFollowsTheScaleAndCentresThePanel)
{
    SketchOpenDialog dialog ("x", glimmerkey::prefs::ThemeStore::instance(), 2.0f);
    dialog.setBounds (0, 0, 1000, 1000);
    // At scale 2 the panel is 780 by 734. (1000 - 780) / 2 = 110 centres it across, while 0.45 of
    // the 266 left over in height puts its top near 119.7, a little above the middle.
    EXPECT_EQ (dialog.panelBounds(), juce::Rectangle<float> (110.0f, (1000.0f - 734.0f) * 0.45f, 780.0f, 734.0f));
    EXPECT_EQ (dialog.optionBounds (2).getY(), dialog.panelBounds().getY() + 130.0f + 224.0f);
    EXPECT_EQ (dialog.toggleBounds (1).getY(), dialog.panelBounds().getY() + 474.0f + 72.0f);
    // 300 is (780 - 180) / 2, so the button is centred in the panel; its bottom at 634 + 60 = 694
    // leaves 40 under it.
    EXPECT_EQ (dialog.cancelBounds(), juce::Rectangle<float> (110.0f + 300.0f, dialog.panelBounds().getY() + 634.0f, 180.0f, 60.0f));

    // Right and bottom edges are outside; the gap between two options is no item.
    const auto first = dialog.optionBounds (0);
    EXPECT_EQ (dialog.itemAt (first.getTopLeft()), 0);
    EXPECT_EQ (dialog.itemAt ({ first.getRight(), first.getY() }), -1);
    EXPECT_EQ (dialog.itemAt ({ first.getX(), first.getBottom() }), -1);
}

TEST (SketchOpenDialog, MouseAndKeysDeliverOneChoiceWithTheToggles)
{
    const struct
    {
        const char* label;
        std::function<void (DialogFixture&)> act;
        std::vector<int> choices;
        // Expected addToRoll and keepLook at the first choice. An empty {} means both false; rows
        // that expect no choice never read it.
        std::pair<bool, bool> toggles;
    } cases[] = {
        { "Return chooses Everything", [] (DialogFixture& f) { f.bench.pressKey (juce::KeyPress (juce::KeyPress::returnKey)); }, { 1 }, {} },
        { "Ctrl+Return is swallowed",
          [] (DialogFixture& f) { EXPECT_TRUE (f.bench.pressKey (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0))); },
          {},
          {} },
        { "Escape cancels", [] (DialogFixture& f) { f.bench.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)); }, { 0 }, {} },
        { "a click outside the panel cancels", [] (DialogFixture& f) { f.bench.click ({ 2, 2 }); }, { 0 }, {} },
        { "the panel's empty area does nothing",
          [] (DialogFixture& f) { f.bench.click ((f.dialog.panelBounds().getTopLeft() + juce::Point<float> (4.0f, 4.0f)).toInt()); },
          {},
          {} },
        { "Cancel", [] (DialogFixture& f) { f.bench.click (f.centreOf (f.dialog.cancelBounds())); }, { 0 }, {} },
        { "toggles flip, then an option delivers them, and a second click is ignored",
          [] (DialogFixture& f) {
              // Toggle 0 is flipped once and toggle 1 three times (on, off, on), so both stand at
              // true when the option delivers them.
              f.bench.click (f.centreOf (f.dialog.toggleBounds (0)));
              f.bench.click (f.centreOf (f.dialog.toggleBounds (1)));
              f.bench.click (f.centreOf (f.dialog.toggleBounds (1)));
              f.bench.click (f.centreOf (f.dialog.toggleBounds (1)));
              // An option delivers its index plus one, as 0 means cancel: index 2 gives 3. The
              // click after it would add a 2 if it still counted.
              f.bench.click (f.centreOf (f.dialog.optionBounds (2)));
              f.bench.click (f.centreOf (f.dialog.optionBounds (1)));
          },
          { 3 },
          { true, true } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A fresh dialog for each row, since one that has delivered a choice ignores later clicks.
        DialogFixture f;
        c.act (f);
        EXPECT_EQ (f.choices, c.choices);
        // Rows without a choice leave the list empty, and toggles[0] would then read past its end.
        if (! f.toggles.empty())
        {
            EXPECT_EQ (f.toggles[0], c.toggles);
        }
    }
}

TEST (SketchOpenDialog, HoverAndToggleShowInThePicture)
{
    DialogFixture f;
    const auto option = f.dialog.optionBounds (1);
    const auto inside = f.centreOf (option) + juce::Point<int> (60, 12);
    const auto before = f.bench.render();

    f.bench.mouseMove (f.centreOf (option));
    EXPECT_EQ (f.dialog.hoveredItem(), 1);
    const auto hovered = f.bench.render();
    // The hovered option's fill is lighter at its lower half.
    EXPECT_GT (ComponentBench::pixel (hovered, inside).getBrightness(), ComponentBench::pixel (before, inside).getBrightness());

    // getBottom() is cut to a whole number before 3 is added, so the point still lies more than 2
    // pixels under the option.
    f.bench.mouseMove ({ f.centreOf (option).x, (int) option.getBottom() + 3 }); // the gap to the next option
    EXPECT_EQ (f.dialog.hoveredItem(), -1);

    // A 16 by 16 square at the toggle's left edge, centred on its height, so that the count leaves
    // out whatever is painted further right.
    const auto box = juce::Rectangle<float> (f.dialog.toggleBounds (0).getX(), f.dialog.toggleBounds (0).getCentreY() - 8.0f, 16.0f, 16.0f);
    const auto countLit = [&] (const juce::Image& image) {
        return ComponentBench::countPixels (image, box.toNearestInt(), [] (juce::Colour c) { return c.getBrightness() > 0.3f; });
    };
    const int litBefore = countLit (f.bench.render());
    f.bench.click (f.centreOf (f.dialog.toggleBounds (0)));
    const auto checked = f.bench.render();
    EXPECT_GT (countLit (checked), litBefore + 10); // the check mark and the accent fill
    glimmerkey::test::writeReviewPicture (checked, "sketch-open-dialog.png");
    // Outside the panel the window shows dimmed.
    EXPECT_LT (ComponentBench::pixel (before, { 2, 2 }).getBrightness(), 0.1f);
}
