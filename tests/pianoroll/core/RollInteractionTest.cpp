// What counts as the user being in the middle of something on the roll: a gesture, a press not
// yet released (a panel's slider or a flag drag is not a gesture of the slot), typing in one of
// the roll's own fields.
#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollInteraction.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollToast.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/gestures/SeekGesture.h"
#include "pianoroll/support/QuietRollHost.h"
#include "support/HostXErrorHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace glimmerkey::pianoroll;

namespace
{
/** A host whose button state and component the test sets. */
using InteractionHost = glimmerkey::test::QuietRollHost;

struct InteractionRoll
{
    RollState state;
    RollModelSync model;
    RollSurface surface { state };
    RollServices services = RollServices().withDefaults();
    RollToast toast;
    InteractionHost host;
    KeySpellingCache spelling;
    RollHooks hooks;
    RollGestureSlot gestures;
    RollRegistries tables { surface.layoutSteps() };
    RollContext context { state, model, surface, services, toast, host, spelling, hooks, gestures, tables };

    InteractionRoll() { surface.setSize (800, 500); }
};

struct HeldStill : RollGesture
{
    const RollGestureKind& kind() const noexcept override { return playStartDragKind; }
    void drag (const RollContext&, const RollPress&) override {}
    void end (const RollContext&, const RollPress&) override {}
    void cancel (const RollContext&) override {}
};
} // namespace

TEST (RollInteraction, AGestureOrAHeldPressCountsAndARestingRollDoesNot)
{
    InteractionRoll roll;
    EXPECT_FALSE (isInteracting (roll.context));

    roll.host.buttonDown = true; // a drag the panels handle in their own drag steps
    EXPECT_TRUE (isInteracting (roll.context));
    roll.host.buttonDown = false;

    roll.gestures.begin (roll.context, std::make_unique<HeldStill>());
    EXPECT_TRUE (isInteracting (roll.context));
    roll.gestures.cancel (roll.context);
    EXPECT_FALSE (isInteracting (roll.context));
}

TEST (RollInteraction, TypingInAFieldOfTheRollCountsButNotInAFieldElsewhere)
{
    InteractionRoll roll;
    juce::Component window, elsewhere;
    juce::TextEditor rename, other;
    window.setBounds (0, 0, 400, 300);
    window.addAndMakeVisible (rename);
    rename.setBounds (10, 10, 120, 24);
    elsewhere.setBounds (420, 0, 200, 100);
    elsewhere.addAndMakeVisible (other);
    other.setBounds (10, 10, 120, 24);
    roll.host.component = &window;
    // A bare X server has no window manager, and the atoms it would make are missing.
    glimmerkey::test::installHostXErrorHandler();
    window.addToDesktop (0);
    window.setVisible (true);
    elsewhere.addToDesktop (0);
    elsewhere.setVisible (true);
    if (window.getPeer() == nullptr)
        GTEST_SKIP() << "no X display";

    rename.grabKeyboardFocus();
    if (juce::Component::getCurrentlyFocusedComponent() != &rename)
        GTEST_SKIP() << "this display gives no keyboard focus";
    EXPECT_TRUE (isInteracting (roll.context));
    other.grabKeyboardFocus();
    if (juce::Component::getCurrentlyFocusedComponent() == &other)
    {
        EXPECT_FALSE (isInteracting (roll.context));
    }
    rename.setVisible (false);
    EXPECT_FALSE (isInteracting (roll.context)) << "a hidden field has let the keys go";
}
