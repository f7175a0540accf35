#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::model::xml
{
/** The first child whose tag equals `name` with case ignored (JUCE's own lookup asserts on a
    case mismatch, which outside files are free to have). */
inline juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& name)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (name))
            return child;
    return nullptr;
}
} // namespace glimmerkey::model::xml
