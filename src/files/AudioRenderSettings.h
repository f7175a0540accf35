#pragma once

class FxChain;

namespace glimmerkey::files
{
/** Stand-in until the file commands land: the render settings record the offline render (audio
    export and scan-layer render) copies from the export settings before it starts, with only what
    the instrument callbacks read of it. */
struct AudioRenderSettings
{
    /** "Include effects and master level"; always on for a scan-layer render. */
    bool includeEffects = true;
    /** The processor's effect chain; null when the render has none. */
    FxChain* effectChain = nullptr;
};
} // namespace glimmerkey::files
