#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::uikit
{
/** What JUCE's software renderer paints with at this moment: its transform, clip, font and fill. */
using SoftwareRendererState = juce::RenderingHelpers::SoftwareRendererSavedState;

/** Reaches the software renderer's state stack (JUCE keeps it protected; a member pointer named
    through a derived class may be applied to any renderer). */
// JUCE's renderer code here: this class is never made (its constructor is deleted), so no table of
// the renderer's calls, and no copy of its fillers, is made for it.
struct SoftwareRendererAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    SoftwareRendererAccess() = delete;

    static SoftwareRendererState& current (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        constexpr auto stackMember = &SoftwareRendererAccess::stack;
        return *(renderer.*stackMember).operator->();
    }
};
} // namespace glimmerkey::uikit
