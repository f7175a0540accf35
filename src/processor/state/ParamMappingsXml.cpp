/*
 * Saves macro mappings as XML slots and restores them through the same attribute names. Reading
 * changes just the macros that valid slots name, and if two slots share an index, the later one
 * wins.
 */
#include "processor/state/ParamMappingsXml.h"

#include "processor/ProcessorParameters.h"
#include "processor/state/SavedRootAttributesValues.h"


namespace glimmerkey::processor::state
{
namespace
{
/** Target of a macro mapped to an effect slot's mix. */
constexpr int mixTarget = -2;
} // namespace

std::unique_ptr<juce::XmlElement> writeParamMappings (const ProcessorParameters& parameters)
{
    auto e = std::make_unique<juce::XmlElement> ("ParamMappings");
    for (int i = 0; i < ProcessorParameters::numMacros; ++i)
    {
        const auto* macro = parameters.macro (i);
        // Skipped macros leave gaps, hence the stored index: with macros 0 and 5 mapped, the
        // second slot says 5.
        if (macro == nullptr || ! (macro->isMapped() || macro->isMixMapping()))
            continue;
        auto* slot = e->createNewChildElement ("Slot");
        slot->setAttribute ("index", i);
        slot->setAttribute ("hostedParam", macro->getTarget());
        slot->setAttribute ("fxSlot", macro->getKind());
        slot->setAttribute ("name", macro->getMappedName());
        slot->setAttribute ("value", (double) macro->get());
    }
    return e;
}

void readParamMappings (const juce::XmlElement& element, ProcessorParameters& parameters)
{
    for (auto* slot : element.getChildIterator())
    {
        const int index = values::readInt (*slot, "index", -1);
        // A missing target reads as -1 and is skipped below, while -2 passes as a mix mapping.
        const int target = values::readInt (*slot, "hostedParam", -1);
        // An effect slot's mix is mapped with its own target, which a save writes like any other.
        if (index < 0 || index >= ProcessorParameters::numMacros || (target < 0 && target != mixTarget))
            continue;
        auto* macro = parameters.macro (index);
        if (macro == nullptr)
            continue;

        macro->assign (target, slot->getStringAttribute ("name"), values::readInt (*slot, "fxSlot", -1));

        // Clamped to the 0 to 1 range that a host parameter takes: a stored 1.7 becomes 1.0.
        const double value = juce::jlimit (0.0, 1.0, values::readDouble (*slot, "value", 0.0));
        // The callback is detached while the value is set, so the host hears of the change but
        // onChange does not run; it must be put back afterwards.
        auto callback = std::move (macro->onChange);
        macro->onChange = nullptr;
        macro->setValueNotifyingHost ((float) value);
        macro->onChange = std::move (callback);
    }
}
} // namespace glimmerkey::processor::state
