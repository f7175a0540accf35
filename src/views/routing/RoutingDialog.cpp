#include "views/routing/RoutingDialog.h"

RoutingDialog::RoutingDialog()
{
    setWantsKeyboardFocus (true);
    for (int i = 0; i < pageCount; ++i)
    {
        pageButtons[(size_t) i] = std::make_unique<juce::TextButton> (pageName (i));
        pageButtons[(size_t) i]->setClickingTogglesState (false);
        pageButtons[(size_t) i]->onClick = [this, i] { choosePage (i); };
        addAndMakeVisible (*pageButtons[(size_t) i]);
    }
    closeButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
    setPage (0);
    startTimer (100);
}

void RoutingDialog::stopCallingBack()
{
    stopTimer();
    onRefresh = nullptr;
    onInputToggled = nullptr;
    onOutputChosen = nullptr;
    onTabChanged = nullptr; // onClose stays: it may be the call running now
}

void RoutingDialog::timerCallback()
{
    if (onRefresh)
        onRefresh();
    repaint();
}

juce::Rectangle<int> RoutingDialog::inputRowBounds (int index) const
{
    const int shown = index - inputScroll;
    if (shown < 0 || shown >= visibleInputRows || index >= inputNames.size())
        return {};
    return { 16, 100 + shown * 30, juce::jmax (0, getWidth() - 32), 28 };
}

juce::Rectangle<int> RoutingDialog::outputRowBounds (int row) const
{
    if (row < 0 || row > outputNames.size())
        return {};
    return { 16, 100 + row * 30, juce::jmax (0, getWidth() - 32), 28 };
}

void RoutingDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    if (page == 1)
    {
        for (int i = 0; i < inputNames.size(); ++i)
            if (inputRowBounds (i).contains (at))
            {
                // The name is copied: the callback may refresh the list it came from.
                const auto name = inputNames[i];
                if (onInputToggled)
                    onInputToggled (name, ! enabledInputs.contains (name));
                break;
            }
    }
    else if (page == 2)
    {
        for (int row = 0; row <= outputNames.size(); ++row)
            if (outputRowBounds (row).contains (at))
            {
                const auto name = row == 0 ? juce::String() : outputNames[row - 1];
                if (onOutputChosen)
                    onOutputChosen (name);
                break;
            }
    }
    repaint();
}

void RoutingDialog::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (page != 1 || wheel.deltaY == 0.0f)
        return;
    const int last = juce::jmax (0, inputNames.size() - visibleInputRows);
    inputScroll = juce::jlimit (0, last, inputScroll + (wheel.deltaY < 0.0f ? 1 : -1));
    repaint();
}

juce::String RoutingDialog::pageName (int index)
{
    static const char* const names[] = { "MPE & PITCH", "MIDI IN", "MIDI OUT" };
    return names[juce::jlimit (0, pageCount - 1, index)];
}

void RoutingDialog::setPage (int index)
{
    page = juce::jlimit (0, pageCount - 1, index);
    for (int i = 0; i < pageCount; ++i)
        pageButtons[(size_t) i]->setToggleState (i == page, juce::dontSendNotification);
    repaint();
}

void RoutingDialog::choosePage (int index)
{
    if (index == page)
        return;
    setPage (index);
    if (onTabChanged)
        onTabChanged (page);
}

void RoutingDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xf00a0e1a));
    g.setColour (juce::Colours::white);
    g.setFont (18.0f);
    g.drawText ("MIDI Settings - " + pageName (page), getLocalBounds().removeFromTop (48).reduced (16, 0),
                juce::Justification::centredLeft);
    g.setFont (14.0f);
    const auto now = juce::Time::getMillisecondCounter();
    if (page == 1)
    {
        if (inputNames.isEmpty())
            g.drawText ("No MIDI inputs found", juce::Rectangle<int> (16, 100, getWidth() - 32, 28), juce::Justification::centredLeft);
        for (int i = 0; i < inputNames.size(); ++i)
        {
            const auto row = inputRowBounds (i);
            if (row.isEmpty())
                continue;
            const bool on = enabledInputs.contains (inputNames[i]);
            const bool fresh = i == newInputIndex && now - newInputTime < 2600;
            g.setColour (juce::Colour (fresh ? 0xff1f3b2d : on ? 0xff1e293b : 0xff111827));
            g.fillRoundedRectangle (row.toFloat(), 4.0f);
            g.setColour (failedInputs.contains (inputNames[i]) ? juce::Colour (0xfff87171) : juce::Colours::white.withAlpha (on ? 1.0f : 0.6f));
            g.drawText ((on ? "ON   " : "OFF  ") + inputNames[i] + (failedInputs.contains (inputNames[i]) ? "  (in use elsewhere)" : ""),
                        row.reduced (10, 0), juce::Justification::centredLeft, true);
        }
    }
    else if (page == 2)
    {
        for (int r = 0; r <= outputNames.size(); ++r)
        {
            const auto row = outputRowBounds (r);
            const auto name = r == 0 ? juce::String() : outputNames[r - 1];
            const bool chosen = name == outputName;
            g.setColour (juce::Colour (chosen ? 0xff1e293b : 0xff111827));
            g.fillRoundedRectangle (row.toFloat(), 4.0f);
            g.setColour (juce::Colours::white.withAlpha (chosen ? 1.0f : 0.6f));
            g.drawText ((chosen ? "> " : "  ") + (r == 0 ? juce::String ("None") : name), row.reduced (10, 0), juce::Justification::centredLeft, true);
        }
        if (outputOpenFailed)
        {
            g.setColour (juce::Colour (0xfff87171));
            g.drawText ("The port could not be opened", outputRowBounds (outputNames.size()).translated (0, 34), juce::Justification::centredLeft);
        }
    }
}

void RoutingDialog::resized()
{
    auto row = getLocalBounds().reduced (16, 0).withTrimmedTop (52).removeFromTop (28);
    closeButton.setBounds (row.removeFromRight (80));
    for (auto& button : pageButtons)
        button->setBounds (row.removeFromLeft (120).reduced (2, 0));
}

bool RoutingDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey && onClose)
    {
        onClose();
        return true;
    }
    return false;
}
