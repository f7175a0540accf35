#include "pianoroll/sessions/DialogStacking.h"

#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/sessions/RollSessions.h"

#include <vector>

namespace glimmerkey::pianoroll::dialogStacking
{
namespace
{
/** The dialogs hidden under an overlay opened after them. */
struct CoveredDialogs
{
    std::vector<juce::Component::SafePointer<juce::Component>> hidden;
    /** Set while Escape is being offered to a dialog (which may hand keys back to the roll). */
    bool offering = false;
};

bool plainEscape (const juce::KeyPress& key)
{
    return key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown();
}
} // namespace

juce::Component* topmostDialog (juce::Component& roll)
{
    juce::Component* top = nullptr;
    unsigned topStamp = 0;
    for (auto* child : roll.getChildren())
        if (const auto stamp = openStampOf (*child); stamp > topStamp && child->isVisible())
        {
            top = child;
            topStamp = stamp;
        }
    return top;
}

void coverDialogs (const RollContext& context, juce::Component& roll)
{
    auto& covered = context.registries.folderStates.get<CoveredDialogs>();
    const unsigned overlay = context.registries.modals.topmostStamp (context.state, true);
    // Shown again once no overlay opened after them is open (in the order they were hidden).
    for (auto it = covered.hidden.begin(); it != covered.hidden.end();)
    {
        auto* dialog = it->getComponent();
        if (dialog == nullptr || dialog->getParentComponent() != &roll)
            it = covered.hidden.erase (it);
        else if (openStampOf (*dialog) > overlay)
        {
            dialog->setVisible (true);
            it = covered.hidden.erase (it);
        }
        else
            ++it;
    }
    if (overlay == 0)
        return;
    for (auto* child : roll.getChildren())
        if (const auto stamp = openStampOf (*child); stamp != 0 && stamp < overlay && child->isVisible())
        {
            covered.hidden.emplace_back (child);
            child->setVisible (false);
        }
}

bool escapeTopmost (RollSessions& sessions, const RollContext& context, const juce::KeyPress& key)
{
    auto& covered = context.registries.folderStates.get<CoveredDialogs>();
    if (! plainEscape (key) || covered.offering)
        return false;
    auto& roll = sessions.rollComponent();
    auto& modals = context.registries.modals;
    const unsigned modal = modals.topmostStamp (context.state, false);
    auto* dialog = topmostDialog (roll);
    const unsigned dialogStamp = dialog != nullptr ? openStampOf (*dialog) : 0u;
    // A panel of the window's own (the effect mixer) opened after all of them closes first.
    const auto& panels = context.registries.folderStates.get<WindowPanelsOverRoll>();
    if (const unsigned panel = panels.topmostStamp ? panels.topmostStamp() : 0u;
        panel > modal && panel > dialogStamp && panels.closeTopmost)
    {
        panels.closeTopmost();
        return true;
    }
    if (dialog != nullptr && dialogStamp > modal)
    {
        // A session's dialog backs out as its Cancel does; another dialog keeps its own Escape.
        if (auto* session = sessions.findByDialog (dialog); session != nullptr && session->cancelByUser)
        {
            const auto cancel = session->cancelByUser; // the session's end lets go of it
            cancel();
            return true;
        }
        covered.offering = true;
        const juce::Component::SafePointer<juce::Component> offered (dialog);
        const bool taken = dialog->keyPressed (key);
        covered.offering = false;
        return taken || (offered != nullptr && closeRollDialog (*offered));
    }
    if (modal == 0 || ! modals.closeTopmost (context, key))
        return false;
    coverDialogs (context, roll);
    return true;
}

void registerDialogStacking (RollSessions& sessions)
{
    auto* all = &sessions;
    auto& registries = sessions.rollContext().registries;
    registries.commands.bindKeyRow ("escapeTopmost", [all] (const RollContext& c, const juce::KeyPress& key) {
        return escapeTopmost (*all, c, key);
    });
    // After every dialog's own Escape and before the tools': a save or an open under way stops.
    registries.commands.bindKeyRow ("windowJobEscape", [] (const RollContext& c, const juce::KeyPress& key) {
        const auto& panels = c.registries.folderStates.get<WindowPanelsOverRoll>();
        return plainEscape (key) && panels.cancelRunningJob && panels.cancelRunningJob();
    });
    registries.timerSteps.bind ("dialogStacking", [all] (const RollContext& c) {
        coverDialogs (c, all->rollComponent());
        return TickResult {};
    });
}
} // namespace glimmerkey::pianoroll::dialogStacking
