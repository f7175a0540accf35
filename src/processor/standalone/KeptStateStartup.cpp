#include "processor/standalone/KeptStateStartup.h"

namespace glimmerkey::processor::standalone
{
namespace
{
struct Offered
{
    juce::MemoryBlock sketch;
    std::unique_ptr<juce::XmlElement> view;
};

std::unique_ptr<Offered>& offered()
{
    static std::unique_ptr<Offered> slot;
    return slot;
}
} // namespace

void offerKeptState (juce::MemoryBlock sketch, std::unique_ptr<juce::XmlElement> view)
{
    offered() = std::make_unique<Offered> (Offered { std::move (sketch), std::move (view) });
}

bool restoreOfferedKeptState (KeptStateSource& processor)
{
    const auto taken = std::move (offered());
    if (taken == nullptr)
        return false;
    processor.restoreKept (taken->sketch, taken->view.get());
    return true;
}
} // namespace glimmerkey::processor::standalone
