#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

/** The MIDI port settings window over the whole editor, with its three pages ("MPE & PITCH",
    "MIDI IN", "MIDI OUT"): the input ports to open and the output port to choose, as the owner
    lists them every 100 ms. It owns no settings: every click is reported at once. The MPE and
    pitch page's controls are still to come. */
class RoutingDialog : public juce::Component, private juce::Timer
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
    /** An input row was clicked (its port name, and whether it should now be open). */
    std::function<void (const juce::String& name, bool enable)> onInputToggled;
    /** An output row was clicked (its port name; the "None" row gives an empty name). */
    std::function<void (const juce::String& name)> onOutputChosen;
    /** Every 100 ms while open, and once at opening: the owner refreshes the lists below. */
    std::function<void()> onRefresh;

    /** The owner is going: the refresh stops and the port and page callbacks are dropped. */
    void stopCallingBack();

    // The ports as the owner last gave them (names, in the system's order).
    juce::StringArray inputNames, enabledInputs, failedInputs, outputNames;
    juce::String outputName;
    bool outputOpenFailed = false;
    /** The input most recently connected, highlighted for a moment (-1: none), and when. */
    int newInputIndex = -1;
    juce::uint32 newInputTime = 0;
    int inputScroll = 0;
    static constexpr int visibleInputRows = 4;

    /** Where an input row (of the MIDI IN page) and an output row (of the MIDI OUT page, row 0
        "None") lie; the rows below the visible ones are empty. */
    juce::Rectangle<int> inputRowBounds (int index) const;
    juce::Rectangle<int> outputRowBounds (int row) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void choosePage (int index);
    void timerCallback() override;

    int page = 0;
    std::array<std::unique_ptr<juce::TextButton>, pageCount> pageButtons;
    juce::TextButton closeButton { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingDialog)
};
