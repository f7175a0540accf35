#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::editor
{
/** The "Some settings were reset" notice: a card across the foot of the window, in front of
    everything the window shows (a first-run dialog included), that stays until the user has read
    it and pressed OK. What it covers outside its card stays usable. */
class SettingsResetNotice : public juce::Component
{
public:
    static constexpr const char* title = "Some settings were reset";

    /** `detail` says what was reset and why; `scale` is the window's UI scale. */
    SettingsResetNotice (const juce::String& detail, float scale);

    /** Called when OK is pressed: the owner takes the notice away. */
    std::function<void()> onRead;

    /** Where the card lies in a window of this size (across its foot). */
    static juce::Rectangle<int> boundsIn (juce::Rectangle<int> window, float scale);

    const juce::String& detailText() const noexcept { return detail; }
    juce::TextButton& okButton() noexcept { return ok; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String detail;
    float scale;
    juce::TextButton ok { "OK" };

    JUCE_DECLARE_NON_COPYABLE (SettingsResetNotice)
};
} // namespace glimmerkey::editor
