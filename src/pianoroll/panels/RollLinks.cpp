/*
 * Opens pages and folders through the hooks in the shared RollLinks record, or through the
 * platform opener where a hook is empty, and switches the window's renderer. The record is looked
 * up at each call, so a hook filled later serves the next request.
 */
#include "pianoroll/panels/RollLinks.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "platform/ExternalOpener.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll::rolllinks
{
RollLinks& linksOf (const RollContext& context)
{
    return context.registries.folderStates.get<RollLinks>();
}

void openAddress (const RollContext& context, const juce::String& address)
{
    const auto& links = linksOf (context);
    if (links.openAddress)
        links.openAddress (address);
    else
        platform::ExternalOpener::openUrl (address);
}

void revealFolder (const RollContext& context, const juce::File& folder)
{
    const auto& links = linksOf (context);
    if (links.revealFolder)
        links.revealFolder (folder);
    else
        platform::ExternalOpener::openFolder (folder);
}

void setSoftwareRenderer (const RollContext& context, bool on)
{
    if (auto* preferences = context.services.preferences)
        prefs::PreferenceAccessors (*preferences).setUseSoftwareRenderer (on);
    // The choice is already stored by now, so it is kept even when the roll has no native window
    // to switch.
    auto* roll = context.hooks.rollComponent();
    auto* peer = roll != nullptr ? roll->getTopLevelComponent()->getPeer() : nullptr;
    if (peer == nullptr)
        return;
    // The Linux peer offers the software renderer only; asking for an engine it lacks asserts.
    const int engine = on ? 0 : 1;
    // With a single engine on offer, switching to engine 1 fails this test (1 < 1) and the
    // renderer stays as it is.
    if (engine < peer->getAvailableRenderingEngines().size())
        peer->setCurrentRenderingEngine (engine);
}
} // namespace glimmerkey::pianoroll::rolllinks
