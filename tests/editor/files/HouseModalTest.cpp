/*
 * Checks the modal frame that is put around a content component: where the card and its buttons
 * lie, what closes it, and which button lights under the mouse. Each test builds a fixture that
 * owns the modal and collects what its close callback reports, true for confirm and false for
 * dismiss. The input bench then sends keys and clicks to that modal. Since the fixture keeps the
 * modal alive after it has closed, further input can be sent to prove that a second close is not
 * reported.
 */
#include "editor/files/HouseModal.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using glimmerkey::editor::HouseModal;
using glimmerkey::test::ComponentBench;

namespace
{
// The close callback captures this fixture's address, so a fixture has to stay where it was built
// and must not be copied or moved.
struct ModalFixture
{
    std::unique_ptr<HouseModal> modal;
    // A list rather than a single flag, so that closing twice shows up as a second entry and not
    // closing as an empty list.
    std::vector<bool> results;

    // An empty confirm text gives a modal without a confirm button.
    explicit ModalFixture (const juce::String& confirm, bool outsideCloses = true)
    {
        auto content = std::make_unique<juce::Component>();
        content->setSize (300, 100);
        modal = std::make_unique<HouseModal> ("Export Audio", std::move (content), confirm, "Cancel", glimmerkey::prefs::ThemeStore::instance());
        modal->closeOnOutsideClick = outsideCloses;
        modal->onClose = [this] (bool r) { results.push_back (r); };
        modal->setBounds (0, 0, 800, 600);
    }
    juce::Point<int> centre (juce::Rectangle<float> r) const { return r.getCentre().toInt(); }
};
} // namespace

TEST (HouseModal, CardAndButtonsAreLaidOutAroundTheContent)
{
    ModalFixture with ("Render");
    // The card is the 300 x 100 content plus 18 at each side, 44 above and 52 below, which makes
    // 336 x 196. Centred in 800 x 600 it starts at (800 - 336) / 2 = 232 and (600 - 196) / 2 =
    // 202.
    EXPECT_EQ (with.modal->cardBounds(), juce::Rectangle<float> (232.0f, 202.0f, 336.0f, 196.0f));
    EXPECT_EQ (with.modal->getContent()->getBounds(), juce::Rectangle<int> (250, 246, 300, 100));
    // This comes to x 440 and y 354: 18 in from the card's right edge, and 8 below the content,
    // which ends at 346.
    EXPECT_EQ (with.modal->confirmBounds(), juce::Rectangle<float> (568.0f - 18.0f - 110.0f, 398.0f - 44.0f, 110.0f, 30.0f));
    EXPECT_EQ (with.modal->dismissBounds().getRight(), with.modal->confirmBounds().getX() - 8.0f);

    // Without a confirm button the dismiss button takes its place at the right edge.
    ModalFixture without ("");
    EXPECT_TRUE (without.modal->confirmBounds().isEmpty());
    EXPECT_EQ (without.modal->dismissBounds().getRight(), 568.0f - 18.0f);
}

TEST (HouseModal, ClosesOnceByButtonKeyOrBackdrop)
{
    const struct
    {
        const char* label;
        const char* confirm;
        bool outside;
        std::function<void (ModalFixture&, ComponentBench&)> act;
        std::vector<bool> results;
    } cases[] = {
        { "Escape, then Escape and Return again", "Render", true,
          [] (ModalFixture&, ComponentBench& b) {
              b.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
              // The modal has already reported false, so neither this Escape nor the Return after
              // it may add an entry.
              b.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
              b.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
          },
          { false } },
        { "Return confirms", "Render", true, [] (ModalFixture&, ComponentBench& b) { b.pressKey (juce::KeyPress (juce::KeyPress::returnKey)); }, { true } },
        { "Return without a confirm button", "", true, [] (ModalFixture&, ComponentBench& b) { EXPECT_TRUE (b.pressKey (juce::KeyPress (juce::KeyPress::returnKey))); }, {} },
        { "Shift+Escape and Ctrl+Return are swallowed", "Render", true,
          [] (ModalFixture&, ComponentBench& b) {
              // With a modifier the keys neither close nor confirm, yet they count as handled, so
              // they cannot pass through to what lies behind the modal.
              EXPECT_TRUE (b.pressKey (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
              EXPECT_TRUE (b.pressKey (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
          },
          {} },
        { "double click on confirm", "Render", true,
          [] (ModalFixture& f, ComponentBench& b) {
              b.click (f.centre (f.modal->confirmBounds()));
              // The second click reaches a modal that has already closed; a single true is
              // expected.
              b.click (f.centre (f.modal->confirmBounds()));
          },
          { true } },
        { "dismiss button", "Render", false, [] (ModalFixture& f, ComponentBench& b) { b.click (f.centre (f.modal->dismissBounds())); }, { false } },
        { "backdrop", "Render", true, [] (ModalFixture&, ComponentBench& b) { b.click ({ 5, 5 }); }, { false } },
        { "backdrop while outside clicks are off", "", false, [] (ModalFixture&, ComponentBench& b) { b.click ({ 5, 5 }); }, {} },
        { "inside the card", "Render", true,
          [] (ModalFixture& f, ComponentBench& b) { b.click ((f.modal->cardBounds().getTopLeft() + juce::Point<float> (3.0f, 3.0f)).toInt()); },
          {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A new fixture for each case keeps the results of one from leaking into the next.
        ModalFixture f (c.confirm, c.outside);
        ComponentBench bench (*f.modal);
        c.act (f, bench);
        EXPECT_EQ (f.results, c.results);
    }
}

TEST (HouseModal, HoverLightsTheButtonUnderTheMouse)
{
    ModalFixture f ("Render");
    ComponentBench bench (*f.modal);
    const auto dismiss = f.modal->dismissBounds().toNearestInt();
    // Renders anew at each call and counts the bright pixels inside the dismiss button, so it sees
    // the hover state of that moment.
    const auto lit = [&] {
        return ComponentBench::countPixels (bench.render(), dismiss, [] (juce::Colour c) { return c.getBrightness() > 0.8f; });
    };
    // Has to be taken before the first mouse move, as the unlit value to compare with.
    const int before = lit();
    bench.mouseMove (f.centre (f.modal->dismissBounds()));
    EXPECT_EQ (f.modal->hoveredButton(), 1);
    EXPECT_GT (lit(), before);
    bench.mouseMove (f.centre (f.modal->confirmBounds()));
    EXPECT_EQ (f.modal->hoveredButton(), 2);
    // The point (5, 5) is outside the card, which starts at (232, 202), so the hover has to fall
    // back to 0, no button.
    bench.mouseMove ({ 5, 5 });
    EXPECT_EQ (f.modal->hoveredButton(), 0);
}
