/*
 * Draws a collapsible side panel and lays out four controls lent to it. The open state lives in
 * the preferences, and layout, painting and hit testing all read it from there, so a click in the
 * toggle area flips and saves it before anything is laid out again. Layout and the hint text both
 * depend on the lent selector. A timer keeps the panel repainting while the glow callback reports
 * a level of zero or more.
 */
#include "views/automation/AutomationSidePanel.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

AutomationSidePanel::AutomationSidePanel (glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : preferences (preferenceStore), themes (themeStore)
{
    // 33 ms gives about 30 ticks a second, the frame rate of the glow.
    startTimer (33);
}

AutomationSidePanel::~AutomationSidePanel()
{
    // The timer is a base class and would outlive the members its callback reads, so it stops
    // while they still exist.
    stopTimer();
}

bool AutomationSidePanel::panelOpen() const
{
    return preferences.automationPanelOpen;
}

int AutomationSidePanel::widthFor (bool open, float s)
{
    // At a scale of 1.5 this gives 294 pixels open and 45 collapsed.
    return juce::roundToInt ((open ? 196.0f : 30.0f) * s);
}

void AutomationSidePanel::lendControls (juce::Component* help, juce::Component* selector, juce::Component* clear, juce::Component* learn)
{
    learnHelpButton = help;
    paramSelector = selector;
    clearButton = clear;
    learnButton = learn;
    // addChildComponent leaves the visible flag alone, so a control its owner has hidden stays
    // hidden here.
    for (auto* c : { help, selector, clear, learn })
        if (c != nullptr)
            addChildComponent (c);
    // Lending does not change the panel's size, so no resize would follow by itself to place the
    // new children.
    resized();
    repaint();
}

void AutomationSidePanel::clearBorrowedControls()
{
    // A null selector also makes resized() return early and paint() show its hint text.
    learnHelpButton = paramSelector = clearButton = learnButton = nullptr;
    repaint();
}

juce::Rectangle<float> AutomationSidePanel::toggleArea() const
{
    const float s = preferences.uiScaleFactor();
    // Open, the tab is 30 by 28 units and ends 6 units short of the right edge; collapsed, the
    // whole panel is the button.
    if (panelOpen())
        return { (float) getWidth() - 36.0f * s, 5.0f * s, 30.0f * s, 28.0f * s };
    return getLocalBounds().toFloat();
}

void AutomationSidePanel::resized()
{
    if (paramSelector == nullptr)
        return;
    if (! panelOpen())
    {
        // Collapsed, the controls cannot be reached at all.
        for (auto* c : { learnHelpButton, paramSelector, clearButton, learnButton })
            if (c != nullptr)
                c->setBounds ({});
        return;
    }
    const float s = preferences.uiScaleFactor();
    const int w = getWidth(), h = getHeight();
    const int pad = juce::roundToInt (12.0f * s), top = juce::jmin (h, juce::roundToInt (66.0f * s));
    // `free` is the width still unclaimed in the lower row, used up from the right. At scale 1 and
    // width 196 it starts at 172: help sits at x 156, clear at 124, and learn gets 108 from x 12,
    // which leaves gaps of 4.
    int free = juce::jmax (0, w - 2 * pad);
    const int row = juce::roundToInt (28.0f * s), gap = juce::roundToInt (8.0f * s), small = juce::roundToInt (4.0f * s);

    // `top` is at most h, and each height or gap is cut to what is left, so a very low panel
    // yields zero heights, not negative ones.
    const int h1 = juce::jmin (h - top, row);
    paramSelector->setBounds (pad, top, free, h1);
    int left = h - top - h1;
    const int g = juce::jmin (left, gap);
    left -= g;
    const int y2 = top + h1 + g, h2 = juce::jmin (left, row);
    if (learnHelpButton != nullptr)
    {
        const int bw = juce::jmin (free, row);
        learnHelpButton->setBounds (pad + free - bw, y2, bw, h2);
        free -= bw;
    }
    free -= juce::jmin (free, small);
    if (clearButton != nullptr)
    {
        const int bw = juce::jmin (free, row);
        clearButton->setBounds (pad + free - bw, y2, bw, h2);
        free -= bw;
    }
    if (learnButton != nullptr)
        learnButton->setBounds (pad, y2, free - juce::jmin (free, small), h2);
}

void AutomationSidePanel::paint (juce::Graphics& g)
{
    const float s = preferences.uiScaleFactor();
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto accent = themes.accent();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff121824), 0.0f, 0.0f, juce::Colour (0xff0a0e16), 0.0f, h, false));
    g.fillRect (getLocalBounds());
    g.setColour (juce::Colour (0xff263243));
    g.fillRect (juce::Rectangle<float> (w - 1.0f, 0.0f, 1.0f, h));

    const auto toggle = toggleArea();
    // The pointer is read afresh here; hoverToggle only decides when a hover change needs a
    // repaint.
    const bool hovered = toggle.contains (getMouseXYRelative().toFloat()) && isMouseOver (true);
    if (! panelOpen())
    {
        if (hovered)
        {
            g.setColour (juce::Colour (0x14ffffff));
            g.fillRect (getLocalBounds());
        }
        // The text box is h wide and w high around the panel's centre, so the quarter turn
        // anticlockwise makes it cover the panel exactly. For 30 by 400 it is at (-185, 185),
        // sized 400 by 30. The saved state undoes the rotation on return.
        juce::Graphics::ScopedSaveState rotated (g);
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, w / 2.0f, h / 2.0f));
        g.setColour (accent);
        g.setFont (glimmerkey::uikit::uiCondensedFontSemiBold (12.0f));
        g.drawText (juce::String::fromUTF8 ("\xe2\x80\xba") + "  AUTOMATION",
                    juce::Rectangle<int> (juce::roundToInt (w / 2.0f - h / 2.0f), juce::roundToInt (h / 2.0f - w / 2.0f), juce::roundToInt (h),
                                          juce::roundToInt (w)),
                    juce::Justification::centred, true);
        return;
    }

    g.setColour (accent);
    g.setFont (glimmerkey::uikit::uiCondensedFontSemiBold (12.0f));
    // Starting at 12 and w - 48 wide, the title ends at w - 36, just where the toggle tab begins.
    g.drawText ("AUTOMATION", juce::roundToInt (12.0f * s), juce::roundToInt (8.0f * s), juce::roundToInt (w - 48.0f * s),
                juce::roundToInt (22.0f * s), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff8a99ad));
    g.setFont (glimmerkey::uikit::uiFont (10.0f));
    g.drawFittedText ("Map the synth's knobs to DAW automation", juce::roundToInt (12.0f * s), juce::roundToInt (30.0f * s),
                      juce::roundToInt (w - 24.0f * s), juce::roundToInt (28.0f * s), juce::Justification::topLeft, 2, 1.0f);
    if (hovered)
    {
        g.setColour (juce::Colour (0x18ffffff));
        g.fillRoundedRectangle (toggle, 3.0f * s);
    }
    g.setColour (hovered ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (glimmerkey::uikit::uiFontSemiBold (22.0f));
    g.drawText (juce::String::fromUTF8 ("\xe2\x80\xb9"), toggle.toNearestInt(), juce::Justification::centred, false);

    if (paramSelector == nullptr || ! paramSelector->isVisible())
    {
        g.setColour (juce::Colour (0xff8a99ad));
        g.setFont (glimmerkey::uikit::uiFont (11.0f));
        g.drawFittedText ("Load a synth to map its parameters.", juce::roundToInt (12.0f * s), juce::roundToInt (66.0f * s),
                          juce::roundToInt (w - 24.0f * s), juce::roundToInt (40.0f * s), juce::Justification::topLeft, 3, 1.0f);
    }
    if (glowStrength && learnButton != nullptr)
        if (const float level = glowStrength(); level >= 0.0f)
        {
            // Children paint over their parent, so the ring has to lie outside the button to be
            // seen. Its 2.5 unit stroke is centred 3 units out, which leaves 1.75 units clear.
            const auto b = learnButton->getBounds().toFloat().expanded (3.0f * s);
            const auto alpha = (juce::uint8) (level <= 0.0f ? 0 : level >= 1.0f ? 255 : juce::roundToInt (level * 255.0f));
            g.setColour (juce::Colour (0xff22c55e).withAlpha (alpha));
            g.drawRoundedRectangle (b.withWidth (juce::jmax (0.0f, b.getWidth())).withHeight (juce::jmax (0.0f, b.getHeight())), 6.0f * s,
                                    2.5f * s);
        }
}

void AutomationSidePanel::mouseDown (const juce::MouseEvent& e)
{
    if (! toggleArea().contains (e.position))
        return;
    auto& prefs = preferences;
    prefs.automationPanelOpen = ! prefs.automationPanelOpen;
    prefs.save();
    // This runs at the old width, but already by the new state: collapsing empties the controls'
    // bounds at once. onToggled comes last, so its receiver finds the new state stored.
    resized();
    repaint();
    if (onToggled)
        onToggled();
}

void AutomationSidePanel::mouseMove (const juce::MouseEvent& e)
{
    const bool over = toggleArea().contains (e.position);
    setMouseCursor (over ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    // Only a change of hover repaints, not every mouse move.
    if (over != hoverToggle)
    {
        hoverToggle = over;
        repaint();
    }
}

void AutomationSidePanel::mouseExit (const juce::MouseEvent&)
{
    if (! hoverToggle)
        return;
    hoverToggle = false;
    repaint();
}

void AutomationSidePanel::timerCallback()
{
    // With no callback set, or a negative level, a tick costs no repaint.
    if (glowStrength && glowStrength() >= 0.0f)
        repaint();
}
