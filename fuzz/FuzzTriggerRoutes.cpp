// Trigger modulation routes read from a state's root element.
#include "support/FuzzJuce.h"

#include "model/XmlInput.h"
#include "processor/state/TriggerRouteXml.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey;
    // Bytes that give no tree end the run here with 0. A tree goes through the reader, then
    // through both writers, which fill the same element from the same list of routes, attributes
    // first and curves after them.
    if (auto root = model::xml::XmlInput::parse (reinterpret_cast<const char*> (data), size))
    {
        const auto routes = processor::state::readTriggerRoutes (*root, 64);
        juce::XmlElement out ("Glimmerkey");
        processor::state::writeTriggerRouteAttributes (routes, out);
        processor::state::writeTriggerRouteCurves (routes, out);
    }
    return 0;
}
