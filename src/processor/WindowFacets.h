#pragma once

namespace glimmerkey::processor
{
class WindowFacingFeeds;
class WindowFacingInstruments;
class WindowFacingMidi;
class WindowFacingProcessor;
class WindowFacingSettings;
class WindowFacingSketch;
class WindowFacingTransport;
class WindowFacingVoice;

/** One facet of the window-facing processor, for a part that holds the whole one through the
    window's services but uses only that facet: the part includes this and the facet's header, not
    the whole interface. A null processor (a roll with none linked) gives a null facet. */
WindowFacingSettings* settingsFacet (WindowFacingProcessor* processor) noexcept;
WindowFacingSettings& settingsFacet (WindowFacingProcessor& processor) noexcept;
WindowFacingSketch* sketchFacet (WindowFacingProcessor* processor) noexcept;
WindowFacingSketch& sketchFacet (WindowFacingProcessor& processor) noexcept;
WindowFacingTransport* transportFacet (WindowFacingProcessor* processor) noexcept;
WindowFacingTransport& transportFacet (WindowFacingProcessor& processor) noexcept;
WindowFacingMidi* midiFacet (WindowFacingProcessor* processor) noexcept;
WindowFacingMidi& midiFacet (WindowFacingProcessor& processor) noexcept;
WindowFacingFeeds* feedsFacet (WindowFacingProcessor* processor) noexcept;
WindowFacingFeeds& feedsFacet (WindowFacingProcessor& processor) noexcept;
WindowFacingInstruments* instrumentsFacet (WindowFacingProcessor* processor) noexcept;
WindowFacingInstruments& instrumentsFacet (WindowFacingProcessor& processor) noexcept;
WindowFacingVoice* voiceFacet (WindowFacingProcessor* processor) noexcept;
WindowFacingVoice& voiceFacet (WindowFacingProcessor& processor) noexcept;
} // namespace glimmerkey::processor
