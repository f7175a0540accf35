// The effect side of parameter learn: every loaded effect reports its first change gesture into
// one learn cell, and the parameter-mapping strip reads the baselines to see what moved.
#include "hosting/FxChain.h"

void FxChain::FxLearnGesture::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    if (learnCell == nullptr)
        return;
    int expected = -1;
    // The exchange succeeds only while the cell holds -1, so later gestures leave the first one's
    // value alone: parameter 17 on slot 2 stores 200017.
    learnCell->compare_exchange_strong (expected, slot * 100000 + parameterIndex);
}

void FxChain::startLearn()
{
    learnActive = true;
    learnCell.store (-1);
    for (int index = 0; index < numSlots; ++index)
    {
        // Detaches the listener a previous start may have left, before its record is overwritten
        // below.
        endSlotLearn (index);
        auto& values = baselines[(size_t) index];
        auto& moved = movedFlags[(size_t) index];
        // Emptied before the null check, so an empty slot keeps no values from an earlier learn.
        values.clear();
        moved.clear();
        auto* effect = slots[(size_t) index].plugin.get();
        if (effect == nullptr)
            continue;
        for (auto* parameter : effect->getParameters())
            values.push_back (parameter->getValue());
        moved.assign (values.size(), false);
        auto& gesture = gestures[(size_t) index];
        // Cell and slot are set before registering, since a gesture may arrive as soon as the
        // listener is added.
        gesture.learnCell = &learnCell;
        gesture.slot = index;
        listenedPlugins[(size_t) index] = effect;
        effect->addListener (&gesture);
    }
}

void FxChain::endSlotLearn (int slot)
{
    // Works from the recorded effect, which must still be alive here; a second call finds null and
    // does nothing.
    if (auto*& listened = listenedPlugins[(size_t) slot]; listened != nullptr)
    {
        listened->removeListener (&gestures[(size_t) slot]);
        listened = nullptr;
    }
}

void FxChain::endLearn()
{
    for (int index = 0; index < numSlots; ++index)
        endSlotLearn (index);
    learnCell.store (-1);
    learnActive = false;
}
