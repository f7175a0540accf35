/*
 * Routes pointer events to the waveform, the controls or the surrounding component by testing the
 * layout's rectangles in a fixed order. A press records in the panel state what it grabbed, drag
 * steps act on that record wherever the pointer has gone, and release clears it. The sampler
 * pointer may be null, in which case tabs still respond but nothing reaches a sampler.
 */
#include "views/instruments/sampler/SamplerPanelInput.h"

#include "instruments/BuiltInSamplerControls.h"

namespace glimmerkey::views
{
bool SamplerPanelInput::press (instruments::BuiltInSamplerControls* sampler, SamplerPanelState& s, const SamplerPanelLayout& l, juce::Point<float> p,
                               SamplerPanelActions& actions)
{
    if (l.load.contains (p))
    {
        if (sampler != nullptr)
            actions.chooseSampleFile();
        return false;
    }
    if (l.tabs[0].contains (p) || l.tabs[2].contains (p))
    {
        actions.instrumentTab (l.tabs[0].contains (p) ? 0 : 2);
        return false;
    }
    // The middle tab swallows its press without an action. The null test here covers the sampler
    // uses further down.
    if (l.tabs[1].contains (p) || sampler == nullptr)
        return false;
    if (l.gear.contains (p))
    {
        actions.showGearMenu();
        return false;
    }
    if (l.root.contains (p))
    {
        actions.showRootMenu();
        return false;
    }
    if (l.filterToggle.contains (p))
    {
        sampler->setFilterEnabled (! sampler->isFilterEnabled());
        return true;
    }
    if (l.controlsLive)
    {
        const auto zone = sampler->currentZone();
        if (SampleWaveformView::press (zone.get(), l.waveform, s, p))
            return false;
    }
    // Grabbing a knob changes no value yet, so no repaint is asked for; the first drag step
    // measures from this height.
    if (const int knob = l.controlAt (p, true); knob >= 0)
    {
        s.activeControl = knob;
        s.lastDragY = p.y;
        return false;
    }
    if (const int selector = l.controlAt (p, false); selector >= 0)
    {
        SamplerControls::click (*sampler, selector);
        // A selector also becomes the active control, but adjust() has no step for it, so dragging
        // on after the click changes nothing.
        s.activeControl = selector;
        s.lastDragY = p.y;
        return true;
    }
    return false;
}

bool SamplerPanelInput::drag (instruments::BuiltInSamplerControls* sampler, SamplerPanelState& s, const SamplerPanelLayout& l, juce::Point<float> p, bool shift)
{
    if (sampler == nullptr)
        return false;
    if (SampleWaveformView::drag (*sampler, l.waveform, s, p, shift))
        return true;
    if (s.activeControl < 0)
        return false;
    // Upward is positive; steps under 2 units wait until the movement adds up.
    const float d = s.lastDragY - p.y;
    if (std::abs (d) < 2.0f)
        return false;
    s.lastDragY = p.y;
    // Moving from y 100 to 90 gives d = 10, which raises the level by 1.5 dB.
    return SamplerControls::adjust (*sampler, s.activeControl, d);
}

void SamplerPanelInput::release (SamplerPanelState& s)
{
    // All three must be cleared, or the next drag would go on moving what was held before.
    s.activeControl = -1;
    s.waveDrag = SamplerPanelState::WaveDrag::none;
    s.panning = false;
}

bool SamplerPanelInput::wheel (instruments::BuiltInSamplerControls* sampler, SamplerPanelState& s, const SamplerPanelLayout& l, juce::Point<float> p, float deltaY)
{
    if (sampler == nullptr)
        return false;
    if (l.waveform.contains (p))
    {
        const auto zone = sampler->currentZone();
        return SampleWaveformView::zoom (zone.get(), l.waveform, s, p.x, deltaY);
    }
    const int knob = l.controlAt (p, true);
    // The factor brings wheel deltas to the scale of drag units: 0.1 becomes 4, one semitone or
    // 0.6 dB.
    return knob >= 0 && SamplerControls::adjust (*sampler, knob, deltaY * 40.0f);
}

void SamplerPanelInput::loadFile (instruments::BuiltInSamplerControls* sampler, SamplerPanelState& s, const juce::File& file)
{
    if (sampler == nullptr)
        return;
    juce::String reason;
    // A successful load also clears the message of an earlier refusal.
    s.status = sampler->loadSample (file, &reason) ? juce::String() : "Could not load: " + reason;
}

bool SamplerPanelInput::isSampleFile (const juce::String& path)
{
    static const juce::StringArray accepted { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".mp3" };
    // The absolute path test comes first because juce::File asserts on relative paths in debug
    // builds.
    return juce::File::isAbsolutePath (path) && accepted.contains (juce::File (path).getFileExtension().toLowerCase());
}
} // namespace glimmerkey::views
