/*
 * Binds paint passes and a timer step under fixed names in the roll's registries, then calls three
 * hover modules to register themselves.
 */
#include "pianoroll/tips/TipsRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/tips/ChromeHover.h"
#include "pianoroll/tips/HeaderTip.h"
#include "pianoroll/tips/HintStripFollow.h"
#include "pianoroll/tips/LoopFlagHover.h"
#include "pianoroll/tips/ModifierTip.h"

namespace glimmerkey::pianoroll
{
void registerTips (RollRegistries& r)
{
    auto* modifier = &r.folderStates.get<ModifierTipState>();
    r.paintPasses.bind ("drawHeaderTip", drawHeaderTip);
    r.timerSteps.bind ("modifierTipPoll", pollModifierTipKeys);
    // The pass keeps a raw pointer into folderStates, so that state must stay in place while the
    // pass is bound.
    r.paintPasses.bind ("modifierTip", [modifier] (const RollPaintContext& c) { return drawModifierTip (c, *modifier); });
    registerChromeHover (r);
    registerLoopFlagHover (r);
    registerHintStripFollow (r);
}
} // namespace glimmerkey::pianoroll
