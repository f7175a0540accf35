#include "views/synth/FloatContentHost.h"

#include "prefs/Preferences.h"

FloatContentHost::FloatContentHost()
{
    redock.onClick = [this] {
        if (onRedock)
            onRedock();
    };
    pin.onClick = [this] {
        if (onPin)
            onPin();
        refreshLabels();
    };
    spaceLock.onClick = [this] {
        auto& prefs = glimmerkey::prefs::Preferences::instance();
        prefs.synthSpaceLock = ! prefs.synthSpaceLock;
        prefs.save();
        refreshLabels();
        if (onSpaceLock)
            onSpaceLock();
    };
    for (auto* b : { &redock, &pin, &spaceLock })
        addAndMakeVisible (b);
    refreshLabels();
}

FloatContentHost::~FloatContentHost()
{
    stopTimer();
}

void FloatContentHost::refreshLabels()
{
    const auto& prefs = glimmerkey::prefs::Preferences::instance();
    pin.setButtonText (prefs.detachedSynthOnTop ? "PINNED" : "AUTO");
    spaceLock.setButtonText (prefs.synthSpaceLock ? "SPACE: SYNTH" : "SPACE: ROLL");
}

void FloatContentHost::setPanel (juce::Component* newPanel)
{
    if (panel != nullptr && panel->getParentComponent() == this)
        removeChildComponent (panel);
    panel = newPanel;
    if (panel != nullptr)
        addAndMakeVisible (panel);
    resized();
}

void FloatContentHost::timerCallback()
{
    const int wanted = juce::jlimit (75, 200, glimmerkey::prefs::Preferences::instance().uiScalePercent());
    if (wanted == uiScalePercent)
        return;
    // The window keeps its content's size in unscaled units: it grows and shrinks with the scale.
    const double ratio = wanted / (double) uiScalePercent;
    uiScalePercent = wanted;
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        window->setSize (juce::roundToInt (window->getWidth() * ratio), juce::roundToInt (window->getHeight() * ratio));
    else
        setSize (juce::roundToInt (getWidth() * ratio), juce::roundToInt (getHeight() * ratio));
}

void FloatContentHost::resized()
{
    auto bar = getLocalBounds().removeFromTop (barHeight).reduced (4, 3);
    redock.setBounds (bar.removeFromLeft (80));
    bar.removeFromLeft (6);
    pin.setBounds (bar.removeFromLeft (80));
    spaceLock.setBounds (bar.removeFromRight (110));
    if (panel != nullptr)
        panel->setBounds (getLocalBounds().withTrimmedTop (barHeight));
}

void FloatContentHost::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0b1120));
}
