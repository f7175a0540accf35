/*
 * Offers the roll's time signature as a choice between following the host and twelve fixed meters.
 * The settings and the host's meter are reached through processor facets that may be null, and
 * each helper then gives a neutral answer. Building only reads state, while choosing toggles the
 * follow setting or applies a signature.
 */
#include "pianoroll/menus/TimeSignatureMenu.h"

#include "model/TimeSignature.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TimeSignatures.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::pianoroll::timesignaturemenu
{
namespace
{
struct Signature
{
    int numerator, denominator;
};
// The position sets the item id, from 701 for 4/4 to 712 for 12/8, so reordering changes what an
// id means.
constexpr Signature fixedSignatures[12] = { { 4, 4 }, { 3, 4 }, { 2, 4 }, { 5, 4 }, { 6, 4 }, { 7, 4 },
                                            { 3, 8 }, { 5, 8 }, { 6, 8 }, { 7, 8 }, { 9, 8 }, { 12, 8 } };

juce::String text (int numerator, int denominator)
{
    return juce::String (numerator) + "/" + juce::String (denominator);
}

bool following (const RollContext& context)
{
    auto* p = processor::settingsFacet (context.services.processor);
    return p != nullptr && p->processorSettings().timeSigFollowHost.load();
}

// Zero stands for no host meter, and is also the answer without a transport facet.
std::uint32_t hostSignature (const RollContext& context)
{
    auto* p = processor::transportFacet (context.services.processor);
    return p != nullptr ? (std::uint32_t) p->hostTimeSignature() : 0u;
}
} // namespace

juce::String title (const RollContext& context)
{
    return "Time Signature  (" + text (context.state.time.numerator, context.state.time.denominator) + ")";
}

juce::PopupMenu build (const RollContext& context)
{
    juce::PopupMenu menu;
    const auto host = hostSignature (context);
    const auto sig = model::unpackTimeSignature (host);
    menu.addItem (followHostItem,
                  "Auto (follow host)" + (host != 0 ? "  -  host is " + text (sig.numerator, sig.denominator) : juce::String ("  -  no host meter")),
                  true, following (context));
    menu.addSeparator();
    const bool follows = following (context);
    for (int i = 0; i < 12; ++i)
    {
        const auto& s = fixedSignatures[i];
        // With the roll at 7/8 and not following, item 710 is ticked; a signature outside the
        // table ticks none.
        const bool current = s.numerator == context.state.time.numerator && s.denominator == context.state.time.denominator;
        menu.addItem (firstSignatureItem + i, text (s.numerator, s.denominator), true, ! follows && current);
    }
    return menu;
}

bool choose (const RollContext& context, int itemId)
{
    if (itemId == followHostItem)
    {
        if (auto* p = processor::settingsFacet (context.services.processor))
        {
            auto& follow = p->processorSettings().timeSigFollowHost;
            // Choosing Auto again switches following off and leaves the roll's signature as it is.
            follow.store (! follow.load());
            // Switching on takes over the host's meter at once; without one the present signature
            // stays.
            if (follow.load() && hostSignature (context) != 0)
                applyTimeSignature (context, hostSignature (context), true);
            context.host.repaintRoll();
        }
        // The id belongs to this submenu, so it counts as handled even without a settings facet.
        return true;
    }
    const int index = itemId - firstSignatureItem;
    // Id 705 gives index 4, which is 6/4.
    if (index < 0 || index >= 12)
        return false;
    const auto& s = fixedSignatures[index];
    applyTimeSignature (context, model::packTimeSignature (s.numerator, s.denominator), false);
    return true;
}
} // namespace glimmerkey::pianoroll::timesignaturemenu
