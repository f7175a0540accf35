#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Stand-in for the synth view until the instrument views' own work replaces this file: it holds
    the hosted plug-in's editor (docked, or marked detached), hides and shows it under overlays,
    and shows a plain placeholder for the synth browser. The editor shell uses only what is
    declared here. */
class HostedPluginEditor : public juce::Component
{
public:
    HostedPluginEditor();
    ~HostedPluginEditor() override;

    /** Takes the plug-in's editor (may be null) and its name; replaces any previous one. */
    void setEditor (std::unique_ptr<juce::Component> editor, const juce::String& pluginName);
    void removePluginEditor();
    juce::Component* getPluginEditor() const noexcept { return pluginEditor.get(); }
    const juce::String& getPluginName() const noexcept { return pluginName; }

    bool isDetached() const noexcept { return detached; }
    void setDetached (bool shouldDetach);

    /** While an overlay covers the window the plug-in's native view is hidden. */
    void hidePluginView();
    void restorePluginView();
    bool isPluginViewHidden() const noexcept { return viewHidden; }

    void setBrowserVisible (bool shouldShow);
    bool isBrowserVisible() const noexcept { return browserVisible; }
    void setLoadState (bool loading, const juce::String& statusText);
    bool isLoading() const noexcept { return loading; }
    /** The header margin m that the synth view keeps above the plug-in's editor. */
    void setHeaderMargin (int margin);
    int getHeaderMargin() const noexcept { return headerMargin; }

    /** Raised by the view's own controls. */
    std::function<void()> onQuickStartRequest;
    std::function<void (bool detached)> onDetachedStateChanged;
    /** The hosted plug-in's parameter list changed (the strip rebuilds its names). */
    std::function<void()> onParamListChanged;
    /** Fit the window around the view (set by the editor). */
    std::function<void()> onFitWindow;

    /** The status badge's kind, which the editor writes: 0 none, 1 amber, 2 red, other grey. */
    int badgeKind = 0;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::Component> pluginEditor;
    juce::String pluginName, loadText;
    bool detached = false, viewHidden = false, browserVisible = true, loading = false;
    int headerMargin = 28;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostedPluginEditor)
};
