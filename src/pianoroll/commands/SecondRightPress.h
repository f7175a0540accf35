#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
/** A menu opened at a right click's release is modal: the second press of a right double press
    lands on the roll while the menu is up, and JUCE hands it to no-one but the desktop's mouse
    listeners. This one listens for as long as a double press can last: a right press the menu
    kept from the roll that JUCE counts as a second click closes the menu and reaches the roll
    as its own press (the right double press then paints ghosts, as it does without a menu). */
class SecondRightPress final : private juce::MouseListener, private juce::Timer
{
public:
    explicit SecondRightPress (juce::Component& roll);
    ~SecondRightPress() override;

    SecondRightPress (const SecondRightPress&) = delete;
    SecondRightPress& operator= (const SecondRightPress&) = delete;

    /** Still listening (the double-click time has not run out and no press was handed over). */
    bool listening() const noexcept { return active; }

private:
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;
    void stop();

    juce::Component::SafePointer<juce::Component> roll;
    bool active = true;
};
} // namespace glimmerkey::pianoroll
