#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor
{
/** A speech bubble pointing at the synth tab. Its stem lets clicks through to what lies below;
    a release on the close cross dismisses it, elsewhere on the bubble it returns to the roll. */
class ViewSwitchTip : public juce::Component
{
public:
    explicit ViewSwitchTip (const prefs::ThemeStore& themes);

    static constexpr const char* text = "Click here to switch between the synth and the piano roll";

    float arrowX = 0.0f, stemOffset = 0.0f;
    juce::Rectangle<float> closeBounds;
    std::function<void()> onClick, onDismiss;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void updateCloseBounds();

    const prefs::ThemeStore& themes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewSwitchTip)
};
} // namespace glimmerkey::editor
