#include "views/routing/MpeCheckDialog.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int cardWidth = 520;
constexpr int lineHeight = 40;
constexpr int titleHeight = 44;
constexpr int buttonRowHeight = 48;
constexpr int padding = 18;

juce::Colour markerColour (MpeCheckDialog::Kind kind)
{
    switch (kind)
    {
        case MpeCheckDialog::Kind::good: return juce::Colour (0xff34d399);
        case MpeCheckDialog::Kind::problem: return juce::Colour (0xfff87171);
        case MpeCheckDialog::Kind::hint: return juce::Colour (0xfffbbf24);
        case MpeCheckDialog::Kind::working: break;
    }
    return juce::Colour (0xff60a5fa);
}
} // namespace

MpeCheckDialog::MpeCheckDialog()
{
    setWantsKeyboardFocus (true);
    closeButton.setTooltip ("Close");
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);
}

MpeCheckDialog::~MpeCheckDialog()
{
    stopTimer();
}

void MpeCheckDialog::setContent (const juce::String& newTitle, std::vector<Line> newLines, const juce::StringArray& labels)
{
    title = newTitle;
    lines = std::move (newLines);
    // A button's own action may set new content: the old buttons go on a later message.
    auto retired = std::make_shared<std::vector<std::unique_ptr<juce::TextButton>>> (std::move (buttons));
    for (auto& b : *retired)
        removeChildComponent (b.get());
    buttons.clear();
    if (! retired->empty())
        juce::MessageManager::callAsync ([retired] {});
    for (int i = 0; i < labels.size(); ++i)
    {
        auto button = std::make_unique<juce::TextButton> (labels[i]);
        button->onClick = [this, i] {
            if (onButton)
                onButton (i);
        };
        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }
    const bool working = std::any_of (lines.begin(), lines.end(), [] (const Line& l) { return l.kind == Kind::working; });
    if (working && ! closed)
        startTimer (33);
    else
        stopTimer();
    resized();
    repaint();
}

juce::StringArray MpeCheckDialog::getButtonLabels() const
{
    juce::StringArray labels;
    for (const auto& b : buttons)
        labels.add (b->getButtonText());
    return labels;
}

juce::Button* MpeCheckDialog::findButton (const juce::String& label) const
{
    for (const auto& b : buttons)
        if (b->getButtonText() == label)
            return b.get();
    return nullptr;
}

void MpeCheckDialog::close()
{
    if (closed)
        return;
    closed = true;
    stopTimer();
    if (onClose)
        onClose();
}

void MpeCheckDialog::timerCallback()
{
    pulse = std::fmod (pulse + 0.12f, juce::MathConstants<float>::twoPi);
    repaint (cardBounds());
}

bool MpeCheckDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    return false;
}

juce::Rectangle<int> MpeCheckDialog::cardBounds() const
{
    const int height = titleHeight + (int) lines.size() * lineHeight + buttonRowHeight + 2 * padding;
    return getLocalBounds().withSizeKeepingCentre (juce::jmin (cardWidth, getWidth() - 20), juce::jmin (height, getHeight() - 20));
}

void MpeCheckDialog::resized()
{
    const auto card = cardBounds().reduced (padding);
    closeButton.setBounds (card.getRight() - 26, card.getY(), 26, 26);
    auto row = card.withTop (card.getBottom() - buttonRowHeight + 12);
    const int gap = 8;
    for (auto& b : buttons)
    {
        const int width = juce::jmax (90, b->getBestWidthForHeight (row.getHeight()) + 16);
        b->setBounds (row.removeFromLeft (width));
        row.removeFromLeft (gap);
    }
}

void MpeCheckDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    const auto card = cardBounds();
    g.setColour (juce::Colour (0xff111827));
    g.fillRoundedRectangle (card.toFloat(), 10.0f);
    g.setColour (juce::Colours::white.withAlpha (0.15f));
    g.drawRoundedRectangle (card.toFloat(), 10.0f, 1.0f);

    auto area = card.reduced (padding);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (17.0f, juce::Font::bold));
    g.drawFittedText (title, area.removeFromTop (titleHeight).withTrimmedRight (32), juce::Justification::centredLeft, 1);

    g.setFont (juce::Font (14.0f));
    for (const auto& line : lines)
    {
        auto row = area.removeFromTop (lineHeight);
        auto dot = row.removeFromLeft (18).withSizeKeepingCentre (10, 10).toFloat();
        auto colour = markerColour (line.kind);
        if (line.kind == Kind::working)
            colour = colour.withAlpha (0.45f + 0.55f * (0.5f + 0.5f * std::sin (pulse)));
        g.setColour (colour);
        g.fillEllipse (dot);
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        g.drawFittedText (line.text, row.withTrimmedLeft (6), juce::Justification::centredLeft, 2);
    }
}
