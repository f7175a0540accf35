#pragma once

#include "theory/TuningDefinition.h"

#include <gtest/gtest.h>

/** The built-in tuning of that name; a test that asks for one that does not exist fails. */
inline glimmerkey::theory::TuningDefinition builtIn (const juce::String& name)
{
    for (auto& t : glimmerkey::theory::builtInTunings())
        if (t.name == name)
            return t;
    ADD_FAILURE() << "no built-in tuning " << name;
    return {};
}
