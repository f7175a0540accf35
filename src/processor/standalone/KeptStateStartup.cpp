/*
 * Holds one offered state in a function-local slot until a processor takes it; a second offer
 * before that replaces the first.
 */
#include "processor/standalone/KeptStateStartup.h"

namespace glimmerkey::processor::standalone
{
namespace
{
struct OfferedKeptState
{
    juce::MemoryBlock sketch;
    std::unique_ptr<juce::XmlElement> view;
};

std::unique_ptr<OfferedKeptState>& offeredKeptState()
{
    static std::unique_ptr<OfferedKeptState> slot;
    return slot;
}
} // namespace

void offerKeptState (juce::MemoryBlock sketch, std::unique_ptr<juce::XmlElement> view)
{
    offeredKeptState() = std::make_unique<OfferedKeptState> (OfferedKeptState { std::move (sketch), std::move (view) });
}

bool restoreOfferedKeptState (KeptStateSource& processor)
{
    // Moving out leaves the slot null before restoreKept runs, so a second call returns false;
    // `taken` keeps the sketch and view alive until the restore returns.
    const auto taken = std::move (offeredKeptState());
    if (taken == nullptr)
        return false;
    processor.restoreKept (taken->sketch, taken->view.get());
    return true;
}
} // namespace glimmerkey::processor::standalone
