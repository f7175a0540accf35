/*
 * Carries parameter values between a CLAP host and the processor in both directions. Host ids are
 * checked by find, and values pass through toClap and fromClap, so the other methods share one
 * rule for stepped and continuous ranges. A host change goes straight to the parameter in
 * applyHostValue, while a change from the processor arrives as a listener callback and is
 * collected per parameter in atomic bits and values. writeChanges later empties that store into
 * the host's event list. The processor must outlive this object, because the destructor still
 * unregisters from it.
 */
#include "clap/ClapParameters.h"

#include "platform/CheckedNumbers.h"
#include "platform/Utf8Text.h"

#include <cmath>
#include <cstring>

namespace
{
// Text that doesn't fit is cut. A capacity of 0 has to leave early, since capacity - 1 would wrap
// round to a huge index.
void copyText (const juce::String& text, char* buffer, uint32_t capacity)
{
    if (capacity == 0)
        return;
    text.copyToUTF8 (buffer, capacity);
    buffer[capacity - 1] = 0;
}
} // namespace

ClapParameters::ClapParameters (juce::AudioProcessor& p, std::function<void()> flush)
    : processor (p), parameters (p.getParameters()), requestFlush (std::move (flush))
{
    const auto n = (size_t) parameters.size();
    pendingBits = std::make_unique<std::atomic<uint32_t>[]> (n);
    pendingValues = std::make_unique<std::atomic<float>[]> (n);
    for (size_t i = 0; i < n; ++i)
    {
        pendingBits[i].store (0);
        pendingValues[i].store (0.0f);
    }
    // Registration comes last because a callback may arrive at once, from another thread, and
    // index the two arrays.
    processor.addListener (this);
}

ClapParameters::~ClapParameters()
{
    processor.removeListener (this);
}

juce::AudioProcessorParameter* ClapParameters::find (uint32_t id) const noexcept
{
    // The unsigned comparison refuses ids past the end, 0xffffffff included, before the cast to
    // int and the unchecked read.
    return id < (uint32_t) parameters.size() ? parameters.getUnchecked ((int) id) : nullptr;
}

// Returns 0 for a parameter that is treated as continuous. JUCE's default step count means no real
// steps, and a single step is turned away because fromClap divides by steps - 1.
int ClapParameters::stepsOf (const juce::AudioProcessorParameter& p) const noexcept
{
    const int steps = p.getNumSteps();
    const bool stepped = p.isDiscrete() || p.isBoolean();
    return stepped && steps > 1 && steps < juce::AudioProcessor::getDefaultNumParameterSteps() ? steps : 0;
}

double ClapParameters::toClap (const juce::AudioProcessorParameter& p, float normalised) const noexcept
{
    const int steps = stepsOf (p);
    // With 5 steps, a normalised 0.3 becomes 1.2 and rounds to step 1.
    return steps > 0 ? std::round (normalised * (steps - 1)) : (double) normalised;
}

float ClapParameters::fromClap (const juce::AudioProcessorParameter& p, double value) const noexcept
{
    // A NaN or infinity falls back to the parameter's current value, as it has no place in either
    // range.
    if (! std::isfinite (value))
        return p.getValue();
    const int steps = stepsOf (p);
    // With 5 steps, 2.6 rounds to 3 and gives 0.75, while 9 is limited to 4 and gives 1.0.
    if (steps > 0)
        return (float) (juce::jlimit (0.0, (double) (steps - 1), std::round (value)) / (steps - 1));
    return (float) juce::jlimit (0.0, 1.0, value);
}

bool ClapParameters::getInfo (uint32_t index, clapabi::ParamInfo* info) const
{
    auto* p = find (index);
    if (p == nullptr || info == nullptr)
        return false;

    std::memset (info, 0, sizeof (*info));
    info->id = index;
    const int steps = stepsOf (*p);
    info->flags = (steps > 0 ? clapabi::paramIsStepped : 0u) | (p->isAutomatable() ? clapabi::paramIsAutomatable : 0u);
    copyText (p->getName ((int) clapabi::nameSize - 1), info->name, clapabi::nameSize);
    info->minValue = 0.0;
    info->maxValue = steps > 0 ? steps - 1 : 1.0;
    info->defaultValue = toClap (*p, p->getDefaultValue());
    return true;
}

bool ClapParameters::getValue (uint32_t id, double* value) const
{
    auto* p = find (id);
    if (p == nullptr || value == nullptr)
        return false;
    *value = toClap (*p, p->getValue());
    return true;
}

bool ClapParameters::valueToText (uint32_t id, double value, char* buffer, uint32_t capacity) const
{
    auto* p = find (id);
    if (p == nullptr || buffer == nullptr || capacity == 0)
        return false;
    // The label is added after getText has kept to the length, so the joined text can still be too
    // long and copyText makes the final cut.
    auto text = p->getText (fromClap (*p, value), (int) capacity - 1);
    const auto label = p->getLabel();
    if (label.isNotEmpty())
        text << " " << label;
    copyText (text, buffer, capacity);
    return true;
}

bool ClapParameters::textToValue (uint32_t id, const char* text, double* value) const
{
    auto* p = find (id);
    if (p == nullptr || text == nullptr || value == nullptr)
        return false;
    // The host's text: checked UTF-8, and refused where the library's number reading would
    // overflow its exponent.
    const auto checked = glimmerkey::platform::Utf8Text::fromCString (text, 4096);
    if (glimmerkey::platform::CheckedNumbers::overflowsLibraryExponent (checked))
        return false;
    *value = toClap (*p, p->getValueForText (checked));
    return true;
}

void ClapParameters::applyHostValue (uint32_t id, double value) noexcept
{
    auto* p = find (id);
    if (p == nullptr)
        return;
    const float normalised = fromClap (*p, value);
    // Telling the listeners also calls this object back. The stored index lets
    // audioProcessorParameterChanged drop that echo, while other parameters that change as a
    // consequence are still queued for the host.
    indexBeingSetByHost.store ((int) id);
    p->setValue (normalised);
    p->sendValueChangedMessageToListeners (normalised);
    indexBeingSetByHost.store (-1);
}

void ClapParameters::markPending (int index, uint32_t bits, float value)
{
    if (index < 0 || index >= parameters.size())
        return;
    // The value is stored before its bit is set, because writeChanges takes the bits first and
    // then reads the value. Two changes before the next send leave one event with the later value.
    if ((bits & pendingValue) != 0)
        pendingValues[(size_t) index].store (value);
    pendingBits[(size_t) index].fetch_or (bits);
    // On the audio thread no request is needed: process calls writeChanges at the end of the
    // block.
    if (requestFlush != nullptr && std::this_thread::get_id() != audioThread.load())
        requestFlush();
}

void ClapParameters::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    if (index != indexBeingSetByHost.load())
        markPending (index, pendingValue, newValue);
}

void ClapParameters::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    markPending (index, pendingBegin, 0.0f);
}

void ClapParameters::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    markPending (index, pendingEnd, 0.0f);
}

void ClapParameters::writeChanges (const clapabi::OutputEvents* out) noexcept
{
    // Leaving before the loop keeps the pending bits for a later call that has somewhere to send
    // them.
    if (out == nullptr || out->tryPush == nullptr)
        return;

    for (int i = 0; i < parameters.size(); ++i)
    {
        // Reading and clearing in one step means a change that arrives from now on sets its bit
        // again and goes out next time.
        const auto bits = pendingBits[(size_t) i].exchange (0);
        if (bits == 0)
            continue;

        clapabi::ParamGestureEvent gesture {};
        gesture.header = { sizeof (gesture), 0, clapabi::coreEventSpace, clapabi::eventParamGestureBegin, 0 };
        gesture.paramId = (uint32_t) i;
        if ((bits & pendingBegin) != 0)
            out->tryPush (out, &gesture.header);

        if ((bits & pendingValue) != 0)
        {
            clapabi::ParamValueEvent event {};
            event.header = { sizeof (event), 0, clapabi::coreEventSpace, clapabi::eventParamValue, 0 };
            event.paramId = (uint32_t) i;
            // In CLAP, -1 is a wildcard, so the value applies to the whole parameter and not to
            // one note, channel or key.
            event.noteId = -1;
            event.portIndex = event.channel = event.key = -1;
            event.value = toClap (*parameters.getUnchecked (i), pendingValues[(size_t) i].load());
            out->tryPush (out, &event.header);
        }

        if ((bits & pendingEnd) != 0)
        {
            gesture.header.type = clapabi::eventParamGestureEnd;
            out->tryPush (out, &gesture.header);
        }
    }
}
