#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

namespace glimmerkey::model::xml
{
/** A tag or attribute name, made once, in both forms the writers need: the library's pooled
    identifier for element trees and the plain characters for text. */
struct XmlName
{
    explicit XmlName (const char* name) : id (name), text (name), length ((int) std::strlen (name)) {}

    /** For the readers' attribute and tag look-ups. */
    operator juce::StringRef() const noexcept { return id; }

    juce::Identifier id;
    const char* text;
    int length;
};
} // namespace glimmerkey::model::xml
