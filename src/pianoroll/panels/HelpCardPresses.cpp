/*
 * Opens, closes and fades the help card and turns presses and pointer moves on it into actions.
 * registerCard binds the handlers into the roll's registries, and the press, hover, paint and fade
 * slots all depend on isOpen, which reads one flag in the roll state. Pressing and hovering ask
 * currentBoxes for the same hit boxes. The card opens by itself only after passing a pending flag
 * set at registration, the user's preference and a flag shared by the whole process.
 */
#include "pianoroll/panels/HelpCard.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/panels/RollLinks.h"
#include "pianoroll/panels/ShortcutsPanel.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/core/RollPress.h"
#include "platform/TimeSource.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <algorithm>
#include <atomic>

namespace glimmerkey::pianoroll::helpcard
{
namespace
{
// Shared by all rolls of the process, hence atomic. Only openIfPending sets it, so opening the
// card by hand does not use up the automatic showing.
std::atomic<bool> openedByItself { false };

// The opening time and the fade must be measured on the same clock, so both are read through here.
std::uint32_t nowOf (const RollContext& context)
{
    return context.services.clock != nullptr ? context.services.clock->nowMs() : juce::Time::getMillisecondCounter();
}

void repaintCard (const RollContext& context)
{
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

/** Dark when the theme's background is dark, and the other way round: the built-in light theme
    (1) from a dark one, the built-in dark theme (0) from a light one. The Custom theme takes the
    chosen theme's colours, so the Design panel's colour fields start from what the user sees. */
void switchDarkLight (const RollContext& context)
{
    auto* themes = context.services.themes;
    if (themes == nullptr)
        return;
    // A background brightness of 0.2 gives 1 (light); exactly 0.5 already counts as light and
    // gives 0.
    const int chosen = themes->background().getBrightness() < 0.5f ? 1 : 0;
    themes->copyToCustomTheme (chosen);
    designactions::chooseTheme (context, chosen);
}

// Returns true for any point on the card, also between its controls; a closed card or a point
// outside it returns false before the cursor is set.
bool hoverCard (const RollContext& context, const RollPress& pointer)
{
    if (! isOpen (context.state))
        return false;
    const auto b = currentBoxes (context);
    const auto at = pointer.point();
    if (! b.card.contains (at))
        return false;
    auto& card = cardOf (context);
    // Only the two links have a hover state of their own; over any other control the value is 0,
    // though the cursor still becomes a hand.
    const int hover = b.askDocs.contains (at) ? 1 : b.allShortcuts.contains (at) ? 2 : 0;
    if (hover != card.hover)
    {
        card.hover = hover;
        context.host.repaintRollArea (b.card.getSmallestIntegerContainer());
    }
    // This list mirrors the boxes tested in press, so a new control has to be added in both
    // places.
    bool onControl = b.askDocs.contains (at) || b.allShortcuts.contains (at) || b.close.contains (at) || b.showOnStartup.contains (at)
                     || b.themeSwitch.contains (at) || b.laggy.contains (at) || b.compatibility.contains (at);
    for (const auto& r : b.tabs)
        onControl = onControl || r.contains (at);
    for (const auto& r : b.scales)
        onControl = onControl || r.contains (at);
    context.host.setRollCursor (onControl ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    return true;
}

// Asks for repaints only while the card is open and still fading. Stopping at 0.999 keeps a
// rounding error just below 1 from repainting the roll forever.
TickResult fadeStep (const RollContext& context)
{
    if (! isOpen (context.state))
        return {};
    if (fadeOpacity (context.state.overlays.quickStartShownMs, nowOf (context)) >= 0.999f)
        return {};
    context.host.repaintRoll();
    return { true, false };
}
} // namespace

bool shownThisProcess() noexcept
{
    return openedByItself.load();
}

// The page is reset as well, because setCurrentPage takes no roll and its value is therefore not
// tied to one.
void resetProcessForTesting() noexcept
{
    openedByItself.store (false);
    setCurrentPage (0);
}

bool isOpen (const RollState& state) noexcept
{
    return state.panels.quickStartShown;
}

void open (const RollContext& context)
{
    auto& state = context.state;
    // An already open card keeps its time, so the fade does not restart. 0 is what close stores,
    // so a clock reading of 0 is stored as 1.
    if (! state.panels.quickStartShown)
        state.overlays.quickStartShownMs = juce::jmax (1u, nowOf (context)); // each opening fades in
    state.panels.quickStartShown = true;
    // The fade advances on the roll timer, so an idle roll has to start it; a running timer keeps
    // its interval.
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
    repaintCard (context);
}

void close (const RollContext& context)
{
    context.state.panels.quickStartShown = false;
    context.state.overlays.quickStartShownMs = 0;
    cardOf (context).hover = 0;
    repaintCard (context);
}

bool openIfPending (const RollContext& context)
{
    auto& card = cardOf (context);
    if (! card.pending)
        return false;
    // Cleared before the preference is read: each registration gets one chance, and switching the
    // preference on later does not open the card.
    card.pending = false;
    if (! context.services.preferences->showQuickStartOnOpen)
        return false;
    // exchange sets the flag and returns its old value in one step, so only one of several rolls
    // can see false. It comes after the preference test so that a refusal leaves the flag unset.
    if (openedByItself.exchange (true))
        return false; // another window of this process showed it already
    open (context);
    return true;
}

bool isOnCard (const RollContext& context, juce::Point<float> at)
{
    return isOpen (context.state) && currentBoxes (context).card.contains (at);
}

bool press (const RollContext& context, const RollPress& press)
{
    if (! isOpen (context.state))
        return false;
    const auto b = currentBoxes (context);
    const auto at = press.point();
    if (! b.card.contains (at))
        return false;
    // May be null: the start-up switch then does nothing, while the compatibility switch treats
    // the software renderer as off and asks for it to be turned on.
    auto* preferences = context.services.preferences;
    auto& card = cardOf (context);
    if (b.askDocs.contains (at))
        rolllinks::openAddress (context, rolllinks::linksOf (context).docsAddress);
    else if (b.allShortcuts.contains (at))
    {
        close (context);
        shortcutspanel::openReference (context.state);
    }
    else if (b.close.contains (at))
        close (context);
    else if (const auto tab = std::find_if (b.tabs.begin(), b.tabs.end(), [at] (const auto& r) { return r.contains (at); });
             tab != b.tabs.end())
        setCurrentPage ((int) (tab - b.tabs.begin()));
    else if (b.showOnStartup.contains (at))
    {
        if (preferences != nullptr)
            prefs::PreferenceAccessors (*preferences).setShowQuickStartOnOpen (! preferences->showQuickStartOnOpen);
    }
    else if (b.themeSwitch.contains (at))
        switchDarkLight (context);
    else if (b.laggy.contains (at))
        card.expanded = ! card.expanded;
    else if (b.compatibility.contains (at))
        rolllinks::setSoftwareRenderer (context, preferences == nullptr || ! preferences->useSoftwareRenderer);
    else
    {
        // Scale boxes and scalePercents are matched by index, so both must keep the same order and
        // length.
        for (size_t i = 0; i < b.scales.size(); ++i)
            if (b.scales[i].contains (at))
                designactions::chooseUiScale (context, scalePercents[i]);
    }
    repaintCard (context);
    return true;
}

void registerCard (RollRegistries& r)
{
    auto& card = r.folderStates.get<HelpCardState>();
    // Made with the roll: the card opens by itself once per process while the user wants it (the
    // roll's preferences say so at start-up).
    card.pending = ! shownThisProcess();
    r.presses.bind ("helpOverlay", press);
    r.presses.setHelpCardTest (isOnCard);
    // The paint pass holds a reference to the card state, so that object must stay in place as
    // long as the pass is bound.
    r.paintPasses.bind ("quickStartGuide", [&card] (const RollPaintContext& c) { return paint (c, card); },
                        [] (const RollPaintContext& c) { return isOpen (c.state); });
    r.hover.bindMove ("helpCard", hoverCard);
    r.timerSteps.bind ("helpCardFade", fadeStep);
    r.folderStates.get<HeaderControlsState>().toggleHelpCard = [] (const RollContext& context) {
        if (isOpen (context.state))
            close (context);
        else
            open (context);
    };
}
} // namespace glimmerkey::pianoroll::helpcard
