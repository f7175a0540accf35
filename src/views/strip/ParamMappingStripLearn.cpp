// The strip's learn: the hosted synth and every loaded effect are watched together, the first knob
// the user moves is bound to the selected macro (or the first free one), and the Learn button
// counts down, then tells what happened.
#include "views/strip/ParamMappingStrip.h"

#include "hosting/FxChainControls.h"
#include "hosting/HostedSynthControls.h"
#include "hosting/MacroLearn.h"

#include <cmath>

namespace
{
constexpr int learnTimeoutTicks = 360, settleTicks = 8, boundMessageTicks = 60, noMoveMessageTicks = 45;
/** An effect parameter moving by more than this while learn settles moves by itself. */
constexpr float selfMovingThreshold = 0.0005f;
/** After settling, a change above this is the user's. */
constexpr float movedThreshold = 0.02f;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
} // namespace

void ParamMappingStrip::setLearnLook (bool green)
{
    learnButton.setLookAndFeel (green ? static_cast<juce::LookAndFeel*> (&greenLook) : &skyLook);
}

void ParamMappingStrip::learnClicked()
{
    if (! mappings.assign)
        return;
    if (! learnButton.getToggleState())
    {
        endLearn (false, -1, {}, -1, false); // a second click cancels
        return;
    }
    // The hosted synth and the effects are watched when there are any; the built-in synth's
    // knobs and the mixer's mix knobs report themselves (controlMoved).
    const bool plugins = mappings.host != nullptr && mappings.chain != nullptr
                         && glimmerkey::hosting::MacroLearn::start (*mappings.host, *mappings.chain);
    const bool own = mappings.ownControlsLearnable && mappings.ownControlsLearnable();
    if (! plugins && ! own)
    {
        learnButton.setToggleState (false, juce::dontSendNotification);
        learnButton.setButtonText (glimmerkey::hosting::MacroLearn::loadSynthFirst);
        messageTicks = boundMessageTicks;
        startTimer (33);
        return;
    }
    effectSettleTicks = 0;
    messageTicks = 0;
    learning = true;
    learnTicks = 0;
    pulsePhase = 0.0f;
    learnButton.setButtonText (glimmerkey::hosting::MacroLearn::moveAKnob);
    setLearnLook (true);
    startTimer (33);
}

bool ParamMappingStrip::effectValueTarget (int& slotOut, int& parameterOut, juce::String& nameOut)
{
    auto& chain = *mappings.chain;
    const bool settling = effectSettleTicks < settleTicks;
    if (settling)
        ++effectSettleTicks;
    for (int slot = 0; slot < glimmerkey::hosting::FxChainControls::numSlots; ++slot)
    {
        auto* effect = chain.slotPlugin (slot);
        if (effect == nullptr)
            continue;
        auto& baseline = chain.learnBaselines (slot);
        auto& selfMoving = chain.learnMovedFlags (slot);
        const auto& parameters = effect->getParameters();
        const int n = juce::jmin (parameters.size(), (int) baseline.size(), (int) selfMoving.size());
        for (int j = 0; j < n; ++j)
        {
            const float value = parameters[j]->getValue();
            auto& was = baseline[(size_t) j];
            if (settling)
            {
                // What moves while the user has not yet touched anything moves by itself.
                if (std::abs (value - was) > selfMovingThreshold)
                    selfMoving[(size_t) j] = true;
                was = value;
            }
            else if (selfMoving[(size_t) j])
                was = value;
            else if (std::abs (value - was) > movedThreshold)
            {
                slotOut = slot;
                parameterOut = j;
                nameOut = parameters[j]->getName (128);
                return true;
            }
        }
    }
    return false;
}

void ParamMappingStrip::tick()
{
    pulsePhase += 0.12f;
    if (pulsePhase > twoPi)
        pulsePhase -= twoPi;

    if (learning && mappings.assign && (mappings.host == nullptr || mappings.chain == nullptr))
    {
        // Only the plug-in's own controls are watched: they report themselves.
        if (learnTicks % 30 == 0)
            learnButton.setButtonText ("Move a knob  " + juce::String (12 - learnTicks / 30) + "s");
        if (++learnTicks > learnTimeoutTicks)
        {
            endLearn (false, -1, {}, -1, true);
            return;
        }
    }
    else if (learning && mappings.assign)
    {
        auto& host = *mappings.host;
        auto& chain = *mappings.chain;
        juce::String targetName;
        if (const int i = host.pollLearn (targetName); i >= 0)
        {
            chain.endLearn();
            endLearn (true, i, targetName, -1, false);
            return;
        }
        int slot = -1, parameter = -1;
        bool found = false;
        if (chain.isLearning())
        {
            // A gesture on an effect wins at once; else the values tell.
            const auto target = glimmerkey::hosting::MacroLearn::decodeEffectCell (chain.takeLearnCell(), chain);
            if (target.slot >= 0)
            {
                slot = target.slot;
                parameter = target.parameter;
                targetName = chain.slotPlugin (slot)->getParameters()[parameter]->getName (128);
                found = true;
            }
            else
                found = effectValueTarget (slot, parameter, targetName);
        }
        if (found)
        {
            chain.endLearn();
            juce::String ignored;
            host.finishLearn (ignored);
            endLearn (true, parameter, "FX" + juce::String (slot + 1) + ": " + targetName, slot, false);
            return;
        }
        if (learnTicks % 30 == 0)
            learnButton.setButtonText ("Move a knob  " + juce::String (12 - learnTicks / 30) + "s");
        if (++learnTicks > learnTimeoutTicks)
        {
            endLearn (false, -1, {}, -1, true);
            return;
        }
    }
    else if (! learning && messageTicks > 0)
    {
        if (--messageTicks == 0)
        {
            learnButton.setButtonText ("Learn");
            stopTimer();
        }
    }
    repaint();
    if (learning && learnButton.getParentComponent() != nullptr && learnButton.getParentComponent() != this)
        learnButton.getParentComponent()->repaint(); // the glow is drawn where the button is lent to
}

void ParamMappingStrip::controlMoved (int target, int owner, const juce::String& controlName)
{
    if (! learning)
        return;
    if (mappings.host != nullptr && mappings.chain != nullptr)
        glimmerkey::hosting::MacroLearn::cancel (*mappings.host, *mappings.chain);
    if (target == -1)
    {
        endLearn (false, -1, {}, -1, false);
        learnButton.setButtonText ("Can't bind " + controlName);
        messageTicks = noMoveMessageTicks;
        startTimer (33);
        return;
    }
    endLearn (true, target, controlName, owner, false);
}

void ParamMappingStrip::endLearn (bool bound, int targetIndex, const juce::String& targetName, int targetOwner, bool reportNoMove)
{
    stopTimer();
    learning = false;
    int target = targetIndex, owner = targetOwner;
    juce::String boundTo = targetName;
    if (! bound && mappings.host != nullptr && mappings.chain != nullptr)
    {
        juce::String name;
        const int i = mappings.host->finishLearn (name);
        mappings.chain->endLearn();
        // Time ran out but something did move: that is what the user meant.
        if (reportNoMove && i >= 0)
        {
            bound = true;
            target = i;
            boundTo = name;
            owner = -1;
        }
    }
    if (bound && mappings.assign)
    {
        int k = paramSelector.getSelectedId() - 1;
        if (k < 0)
        {
            k = 0;
            for (int slot = 0; slot < 128; ++slot)
                if (! (mappings.isBound && mappings.isBound (slot)))
                {
                    k = slot;
                    break;
                }
        }
        mappings.assign (k, target, boundTo, owner);
        refreshParamList();
        paramSelector.setSelectedId (k + 1, juce::dontSendNotification);
    }
    learnButton.setToggleState (false, juce::dontSendNotification);
    learnButton.setButtonText ("Learn");
    setLearnLook (false);
    if (bound)
    {
        learnButton.setButtonText ("Bound: " + boundTo);
        messageTicks = boundMessageTicks;
        startTimer (33);
    }
    else if (reportNoMove)
    {
        learnButton.setButtonText ("No knob move seen");
        messageTicks = noMoveMessageTicks;
        startTimer (33);
    }
    repaint();
}
