#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

/** Stand-in for the MIDI port settings window until its own work replaces this file: the frame the
    editor opens over its whole area, with its three pages ("MPE & PITCH", "MIDI IN", "MIDI OUT"),
    a close button, and the two callbacks the editor installs. The ports, their activity and the
    output settings are not shown yet. */
class RoutingDialog : public juce::Component
{
public:
    static constexpr int pageCount = 3;

    RoutingDialog();

    /** Shows a page (clamped to 0..2) without calling `onTabChanged`. */
    void setPage (int page);
    int getPage() const noexcept { return page; }
    static juce::String pageName (int page);

    juce::Button& getPageButton (int index) { return *pageButtons[(size_t) juce::jlimit (0, pageCount - 1, index)]; }
    juce::Button& getCloseButton() noexcept { return closeButton; }

    /** The user switched pages. */
    std::function<void (int page)> onTabChanged;
    /** The user closed the window (the close button or Escape). */
    std::function<void()> onClose;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void choosePage (int index);

    int page = 0;
    std::array<std::unique_ptr<juce::TextButton>, pageCount> pageButtons;
    juce::TextButton closeButton { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingDialog)
};
