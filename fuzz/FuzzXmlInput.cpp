// Any outside XML into the element tree the readers take, and the tree written out again.
#include "support/FuzzJuce.h"

#include "model/XmlInput.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (auto tree = glimmerkey::model::xml::XmlInput::parse (reinterpret_cast<const char*> (data), size))
        tree->toString (juce::XmlElement::TextFormat().withoutHeader());
    return 0;
}
