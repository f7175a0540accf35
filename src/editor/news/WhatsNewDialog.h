#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::editor
{
/** Stand-in for the what's-new dialog until the news work replaces this file: a card over the
    window naming the version, closed by a click. */
class WhatsNewDialog : public juce::Component
{
public:
    WhatsNewDialog (bool hasUnseenNews, juce::String version);

    std::function<void()> onClose;
    bool showsUnseenNews() const noexcept { return unseen; }

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    bool unseen;
    juce::String version;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WhatsNewDialog)
};
} // namespace glimmerkey::editor
