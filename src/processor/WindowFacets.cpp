/*
 * Turns the whole processor into one of its facets by the implicit derived-to-base conversion,
 * which needs the full class definition, so callers that know only the forward declarations go
 * through these out-of-line functions.
 */
#include "processor/WindowFacets.h"

#include "processor/WindowFacingProcessor.h"

namespace glimmerkey::processor
{
// The facets are separate bases of one object, so the conversion may shift the address; a
// reinterpret_cast would not. Null stays null.
WindowFacingSettings* settingsFacet (WindowFacingProcessor* processor) noexcept { return processor; }
// The reference form has no null case, and its result is valid only while the processor lives.
WindowFacingSettings& settingsFacet (WindowFacingProcessor& processor) noexcept { return processor; }
WindowFacingSketch* sketchFacet (WindowFacingProcessor* processor) noexcept { return processor; }
WindowFacingSketch& sketchFacet (WindowFacingProcessor& processor) noexcept { return processor; }
WindowFacingTransport* transportFacet (WindowFacingProcessor* processor) noexcept { return processor; }
WindowFacingTransport& transportFacet (WindowFacingProcessor& processor) noexcept { return processor; }
WindowFacingMidi* midiFacet (WindowFacingProcessor* processor) noexcept { return processor; }
WindowFacingMidi& midiFacet (WindowFacingProcessor& processor) noexcept { return processor; }
WindowFacingFeeds* feedsFacet (WindowFacingProcessor* processor) noexcept { return processor; }
WindowFacingFeeds& feedsFacet (WindowFacingProcessor& processor) noexcept { return processor; }
WindowFacingInstruments* instrumentsFacet (WindowFacingProcessor* processor) noexcept { return processor; }
WindowFacingInstruments& instrumentsFacet (WindowFacingProcessor& processor) noexcept { return processor; }
// Compiles only while the facet stays a public, unambiguous base of WindowFacingProcessor.
WindowFacingVoice* voiceFacet (WindowFacingProcessor* processor) noexcept { return processor; }
WindowFacingVoice& voiceFacet (WindowFacingProcessor& processor) noexcept { return processor; }
} // namespace glimmerkey::processor
