#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
/** Stand-in for the header's one-line notices (the view-switch tip) until the header's own work
    gives each its class: a strip with a text. */
class HeaderNotice : public juce::Component
{
public:
    explicit HeaderNotice (juce::String text);

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderNotice)
};

using ViewSwitchTip = HeaderNotice;
} // namespace glimmerkey::editor
