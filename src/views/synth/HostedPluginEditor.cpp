#include "views/synth/HostedPluginEditor.h"

HostedPluginEditor::HostedPluginEditor() = default;

HostedPluginEditor::~HostedPluginEditor()
{
    removePluginEditor();
}

void HostedPluginEditor::setEditor (std::unique_ptr<juce::Component> editor, const juce::String& name)
{
    removePluginEditor();
    pluginName = name;
    pluginEditor = std::move (editor);
    if (pluginEditor != nullptr)
    {
        addChildComponent (*pluginEditor);
        pluginEditor->setVisible (! viewHidden && ! detached);
        browserVisible = false;
    }
    resized();
    repaint();
}

void HostedPluginEditor::removePluginEditor()
{
    if (pluginEditor != nullptr)
        removeChildComponent (pluginEditor.get());
    pluginEditor.reset();
    pluginName.clear();
    browserVisible = true;
    repaint();
}

void HostedPluginEditor::setDetached (bool shouldDetach)
{
    if (detached == shouldDetach)
        return;
    detached = shouldDetach;
    if (pluginEditor != nullptr)
        pluginEditor->setVisible (! viewHidden && ! detached);
    if (onDetachedStateChanged)
        onDetachedStateChanged (detached);
}

void HostedPluginEditor::hidePluginView()
{
    viewHidden = true;
    if (pluginEditor != nullptr)
        pluginEditor->setVisible (false);
}

void HostedPluginEditor::restorePluginView()
{
    viewHidden = false;
    if (pluginEditor != nullptr)
        pluginEditor->setVisible (! detached);
}

void HostedPluginEditor::setBrowserVisible (bool shouldShow)
{
    browserVisible = shouldShow;
    repaint();
}

void HostedPluginEditor::setLoadState (bool isLoading, const juce::String& statusText)
{
    loading = isLoading;
    loadText = statusText;
    browserVisible = ! isLoading;
    repaint();
}

void HostedPluginEditor::setHeaderMargin (int margin)
{
    headerMargin = margin;
    resized();
}

void HostedPluginEditor::resized()
{
    if (pluginEditor != nullptr)
        pluginEditor->setTopLeftPosition (0, headerMargin);
}

void HostedPluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0b1120));
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    const auto text = loading ? loadText : (pluginName.isNotEmpty() ? pluginName : juce::String ("Synth browser"));
    g.drawText (text, getLocalBounds().removeFromTop (juce::jmax (20, headerMargin)), juce::Justification::centred);
}
