/*
 * Picks one parameter index from two sources: a gesture that the listener drops into an atomic
 * cell, and value changes measured against stored baselines. A learn begins with start, then poll
 * runs once per tick until it returns an index or finish closes the learn. Both read the cell
 * first, so a gesture beats a value change. The instrument is held by raw pointer, so detach has
 * to run while it still exists.
 */
#include "hosting/HostedParameterLearn.h"

#include <cmath>

namespace glimmerkey::hosting
{
namespace
{
const juce::Array<juce::AudioProcessorParameter*>& parametersOf (juce::AudioProcessor& p)
{
    return p.getParameters();
}

float valueOf (juce::AudioProcessor& p, int index)
{
    return parametersOf (p)[index]->getValue();
}
} // namespace

void HostedParameterLearn::GestureListener::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*,
                                                                                       int parameterIndex)
{
    // Only a cell still at -1 takes the index: with gestures on 5 and then 9 before the next poll,
    // 5 stays.
    int expected = -1;
    gestureCell->compare_exchange_strong (expected, parameterIndex);
}

HostedParameterLearn::~HostedParameterLearn()
{
    stopListening();
}

void HostedParameterLearn::stopListening()
{
    if (listenedInstance != nullptr)
        listenedInstance->removeListener (&gestureListener);
    listenedInstance = nullptr;
}

void HostedParameterLearn::forget()
{
    learnBaselines.clear();
    learnMask.clear();
    learnMoved.clear();
}

void HostedParameterLearn::detach()
{
    stopListening();
    learnActive = false;
}

void HostedParameterLearn::start (juce::AudioProcessor* instrument)
{
    learnActive = true;
    forget();
    learnTicks = 0;
    if (instrument == nullptr)
        return;

    for (auto* parameter : parametersOf (*instrument))
        learnBaselines.push_back (parameter->getValue());
    learnMoved.resize (learnBaselines.size(), 0);

    // Emptied before the listener is added, so that a gesture reported from then on is not wiped.
    gestureCell.store (-1);
    stopListening();
    instrument->addListener (&gestureListener);
    listenedInstance = instrument;
}

// The index is used unchecked, so the caller must have tested it against the parameter count, as
// poll does.
int HostedParameterLearn::finishWith (juce::AudioProcessor* instrument, int index, juce::String& nameOut)
{
    if (instrument != nullptr)
        nameOut = parametersOf (*instrument)[index]->getName (128);
    learnActive = false;
    forget();
    stopListening();
    return index;
}

int HostedParameterLearn::poll (juce::AudioProcessor* instrument, juce::String& nameOut)
{
    if (! learnActive || instrument == nullptr || learnBaselines.empty())
        return -1;

    const int count = parametersOf (*instrument).size();
    // The count may differ from the one at start; the smaller of the two keeps both lookups in
    // range.
    const int c = juce::jmin (count, (int) learnBaselines.size());
    if ((int) learnMask.size() != c)
        learnMask.assign ((size_t) c, false);
    if ((int) learnMoved.size() != c)
        learnMoved.resize ((size_t) c, 0);

    const int gesture = gestureCell.exchange (-1);
    if (gesture >= 0 && gesture < count)
        return finishWith (instrument, gesture, nameOut);

    if (learnTicks < calibrationTicks)
    {
        ++learnTicks;
        for (int i = 0; i < c; ++i)
        {
            const float value = valueOf (*instrument, i);
            const bool moved = std::abs (value - learnBaselines[(size_t) i]) > movedThreshold;
            // Masking takes movement on two ticks running: 0.10, 0.15, 0.20 masks at the second
            // step, while one jump followed by rest does not.
            if (moved && learnMoved[(size_t) i] != 0)
                learnMask[(size_t) i] = true;
            learnMoved[(size_t) i] = moved ? 1 : 0;
            learnBaselines[(size_t) i] = value;
        }
        return -1;
    }

    for (int i = 0; i < c; ++i)
    {
        const float value = valueOf (*instrument, i);
        const float change = std::abs (value - learnBaselines[(size_t) i]);
        // A masked parameter is measured from tick to tick. An unmasked one keeps its last
        // calibration baseline, so a slow turn adds up: 0.50, 0.51, 0.521 wins at a change of
        // 0.021.
        if (learnMask[(size_t) i])
        {
            if (change > jitterJump)
                return finishWith (instrument, i, nameOut);
            learnBaselines[(size_t) i] = value;
        }
        else if (change > changeThreshold)
            return finishWith (instrument, i, nameOut);
    }
    return -1;
}

int HostedParameterLearn::finish (juce::AudioProcessor* instrument, juce::String& nameOut)
{
    learnActive = false;
    stopListening();

    if (instrument == nullptr || learnBaselines.empty())
    {
        forget();
        gestureCell.store (-1);
        return -1;
    }

    const int count = parametersOf (*instrument).size();
    const int gesture = gestureCell.exchange (-1);
    if (gesture >= 0 && gesture < count)
    {
        nameOut = parametersOf (*instrument)[gesture]->getName (128);
        forget();
        return gesture;
    }

    int best = -1;
    float bestChange = 0.0f;
    const int c = juce::jmin (count, (int) learnBaselines.size());
    for (int i = 0; i < c; ++i)
    {
        // The mask is still empty when no poll has run since start.
        if ((size_t) i < learnMask.size() && learnMask[(size_t) i])
            continue;
        const float change = std::abs (valueOf (*instrument, i) - learnBaselines[(size_t) i]);
        // Strictly greater, so the lowest index wins a tie. Changes of 0.0004, 0.008 and 0.003
        // pick index 1, although 0.008 is too small for poll.
        if (best < 0 || change > bestChange)
        {
            best = i;
            bestChange = change;
        }
    }
    forget();
    if (best < 0 || bestChange <= finishThreshold)
        return -1;
    nameOut = parametersOf (*instrument)[best]->getName (128);
    return best;
}
} // namespace glimmerkey::hosting
