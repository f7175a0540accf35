#include "views/instruments/BuiltInSynthShell.h"

BuiltInSynthShell::BuiltInSynthShell (BuiltInSynthPanel& s, BuiltInSamplerPanel& sm, BuiltInSoundFontPanel& sf)
    : synth (s), sampler (sm), soundFont (sf)
{
    for (auto* panel : { (juce::Component*) &synth, (juce::Component*) &sampler, (juce::Component*) &soundFont })
        addChildComponent (panel);
    showPanel (0);
}

juce::Component& BuiltInSynthShell::currentPanel() noexcept
{
    return kind == 1 ? (juce::Component&) sampler : kind == 2 ? (juce::Component&) soundFont : (juce::Component&) synth;
}

void BuiltInSynthShell::showPanel (int newKind)
{
    kind = juce::jlimit (0, 2, newKind);
    if (floatingPanel)
        return;
    synth.setVisible (kind == 0);
    sampler.setVisible (kind == 1);
    soundFont.setVisible (kind == 2);
    resized();
}

void BuiltInSynthShell::setPanelFloating (bool floating)
{
    floatingPanel = floating;
    if (! floating)
    {
        auto& panel = currentPanel();
        if (panel.getParentComponent() != this)
            addChildComponent (panel);
        showPanel (kind);
    }
}

void BuiltInSynthShell::resized()
{
    if (! floatingPanel)
        currentPanel().setBounds (getLocalBounds());
}
