#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::editor
{
/** Transport controls that act on a release inside; those with a right-click callback route a
    right-button release there instead. */
class ReleaseButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    std::function<void()> onClick, onRightClick;
    bool flat = false; ///< the header draws only the icon on its own background
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    explicit ReleaseButton (const juce::String& tooltip);
    /** The background rounded square of the non-flat look. */
    void paintPlate (juce::Graphics& g, juce::Colour fill);
    juce::Point<float> iconCentre() const;
};

class RecordButton : public ReleaseButton
{
public:
    RecordButton();
    bool armed = false, recording = false, hovered = false;
    float pulsePhase = 0.0f;
    /** One tick of the recording pulse: 0.25 rad, wrapped once past a full turn. */
    static float advancePulse (float phase) noexcept;
    void paint (juce::Graphics& g) override;
};

class MicButton : public ReleaseButton
{
public:
    MicButton();
    bool active = false, recording = false;
    void paint (juce::Graphics& g) override;
};

class PlayButton : public ReleaseButton
{
public:
    PlayButton();
    bool playing = false;
    void paint (juce::Graphics& g) override;
};

class SoundButton : public ReleaseButton
{
public:
    SoundButton();
    bool outputOn = true, signalLit = false;
    /** The signal lamp: lights above 0.004 and, once lit, stays lit while the level is above 0.0008. */
    static bool nextSignalLit (bool lit, float level) noexcept;
    void paint (juce::Graphics& g) override;
};

/** The loop switch; it acts on the press. */
class LoopButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    LoopButton();
    bool loopOn = false, selectionLoopAvailable = false, hostLoopInCharge = false;
    std::function<void()> onClick;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
};
} // namespace glimmerkey::editor
