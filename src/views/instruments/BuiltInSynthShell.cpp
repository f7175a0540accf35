#include "views/instruments/BuiltInSynthShell.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "views/instruments/shell/ShellCardPainter.h"

using glimmerkey::views::ShellCardLayout;
using glimmerkey::views::ShellCardPainter;
using Drag = glimmerkey::views::ShellCardState::Drag;

BuiltInSynthShell::BuiltInSynthShell (juce::Component& synth, juce::Component& sampler, juce::Component& soundFont,
                                      const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : panels { &synth, &sampler, &soundFont }, preferences (preferenceStore), themes (themeStore)
{
    for (auto* panel : panels)
        addChildComponent (panel);
}

BuiltInSynthShell::~BuiltInSynthShell()
{
    onFloat = nullptr;
    onClose = nullptr;
    onRedock = nullptr;
}

juce::String BuiltInSynthShell::tabTitle (int tab)
{
    return tab == 1 ? "Glimmerkey Sampler" : tab == 2 ? "Glimmerkey SF Loader" : "Glimmerkey Synth";
}

juce::Component& BuiltInSynthShell::currentPanel() noexcept
{
    // The clamp keeps the index inside the three panels whatever currentTab holds.
    return *panels[(std::size_t) juce::jlimit (0, 2, currentTab)];
}

float BuiltInSynthShell::scale() const
{
    return preferences.uiScaleFactor();
}

ShellCardLayout BuiltInSynthShell::layout() const
{
    return ShellCardLayout::compute ((float) getWidth(), (float) getHeight(), scale(), card);
}

juce::Rectangle<float> BuiltInSynthShell::cardBounds() const
{
    return ShellCardLayout::cardBounds ((float) getWidth(), (float) getHeight(), scale(), card);
}

void BuiltInSynthShell::showTab (int tab)
{
    currentTab = juce::jlimit (0, 2, tab);
    builtInViewActive = true;
    // While floating, this call and resized() return at once, so a tab change then alters only the
    // title painted.
    updatePanelVisibility();
    setVisible (true);
    resized();
    repaint();
}

void BuiltInSynthShell::updatePanelVisibility()
{
    if (isFloating)
        return;
    for (int i = 0; i < 3; ++i)
        panels[(std::size_t) i]->setVisible (i == currentTab);
}

void BuiltInSynthShell::setFloating (bool floating)
{
    // Set first, because updatePanelVisibility() and resized() both test it; docking again would
    // otherwise leave the panels hidden and unplaced.
    isFloating = floating;
    if (floating)
    {
        // The editor has already moved the floating panel into its window.
        for (auto* panel : panels)
            if (panel->getParentComponent() == this)
                panel->setVisible (false);
    }
    else
    {
        // A panel that went to another window has a different parent; adding it here takes it away
        // from that one.
        for (auto* panel : panels)
            if (panel->getParentComponent() != this)
                addChildComponent (panel);
        updatePanelVisibility();
    }
    resized();
    repaint();
}

void BuiltInSynthShell::resized()
{
    if (isFloating)
        return;
    updatePanelVisibility();
    const auto area = layout().panelArea;
    // Hidden panels get the same bounds, so each tab already has its size when it is shown.
    for (auto* panel : panels)
        panel->setBounds (area);
}

void BuiltInSynthShell::paint (juce::Graphics& g)
{
    const float s = scale();
    if (isFloating)
        ShellCardPainter::paintFloating (g, (float) getWidth(), (float) getHeight(), s, tabTitle (currentTab),
                                         ShellCardLayout::redockButton ((float) getWidth(), (float) getHeight(), s).contains (card.mouse),
                                         themes.accent());
    else
        ShellCardPainter::paintDocked (g, layout(), card, s, tabTitle (currentTab));
}

void BuiltInSynthShell::mouseMove (const juce::MouseEvent& e)
{
    // Kept for paint(), which tests it against the redock button.
    card.mouse = e.position;
    const auto l = layout();
    card.gripHovered = ! isFloating && l.grip.contains (e.position);
    card.popOutHovered = ! isFloating && l.popOut.contains (e.position);
    card.closeHovered = ! isFloating && l.close.contains (e.position);
    const bool overRedock = isFloating && ShellCardLayout::redockButton ((float) getWidth(), (float) getHeight(), scale()).contains (e.position);
    // The grip and the buttons come before the title bar, so they win wherever they overlap it.
    if (card.gripHovered)
        setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    else if (card.popOutHovered || card.closeHovered || overRedock)
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    else if (! isFloating && l.titleBar.contains (e.position))
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void BuiltInSynthShell::mouseDown (const juce::MouseEvent& e)
{
    card.mouse = e.position;
    if (isFloating)
    {
        if (ShellCardLayout::redockButton ((float) getWidth(), (float) getHeight(), scale()).contains (e.position) && onRedock)
            onRedock();
        return;
    }
    const auto l = layout();
    if (l.popOut.contains (e.position))
    {
        if (onFloat)
            onFloat();
        return;
    }
    if (l.close.contains (e.position))
    {
        if (onClose)
            onClose();
        return;
    }
    // The start values are stored for any press that reaches this point, but a drag begins only on
    // the grip or the title bar; elsewhere mouseDrag() does nothing.
    card.dragStart = e.position;
    card.dragStartOffset = { card.offsetX, card.offsetY };
    card.dragStartCard = l.card;
    if (l.grip.contains (e.position))
        card.drag = Drag::resize;
    else if (l.titleBar.contains (e.position))
        card.drag = Drag::move;
}

void BuiltInSynthShell::mouseDrag (const juce::MouseEvent& e)
{
    // Travel counts from the press, not from the last event, so a clamped drag follows the pointer
    // back: from offset 3900, a travel of 200 stops at 4000 and a travel of 50 gives 3950.
    const auto travel = e.position - card.dragStart;
    const float s = scale(), W = (float) getWidth(), H = (float) getHeight();
    if (card.drag == Drag::move)
    {
        card.offsetX = juce::jlimit (-4000.0f, 4000.0f, card.dragStartOffset.x + travel.x);
        card.offsetY = juce::jlimit (-4000.0f, 4000.0f, card.dragStartOffset.y + travel.y);
    }
    else if (card.drag == Drag::resize)
    {
        const auto& start = card.dragStartCard;
        // The inner jmin keeps the lower limit from passing the upper one in a small window. At
        // scale 1, W = 1000 allows 640 to 992, while W = 600 forces 592.
        card.cardWidth = juce::jlimit (juce::jmin (W - 8.0f * s, 640.0f * s), W - 8.0f * s, start.getWidth() + travel.x);
        card.cardHeight = juce::jlimit (juce::jmin (H - 8.0f * s, 420.0f * s), H - 8.0f * s, start.getHeight() + travel.y);
        // The top-left corner stays where it was at the press.
        card.offsetX = start.getX() - (W - card.cardWidth) / 2.0f;
        // (H - cardHeight) / 2 is the top of a centred card, and the offset makes up the rest.
        // With H = 800 and a card at y 100, growing from 600 to 650 moves the centred top to 75,
        // so the offset becomes 25.
        card.offsetY = start.getY() - (H - card.cardHeight) / 2.0f;
        setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    }
    else
    {
        return;
    }
    resized();
    repaint();
}

void BuiltInSynthShell::mouseUp (const juce::MouseEvent&)
{
    // mouseDown() does not reset the mode, so without this a later press beside the grip and title
    // bar would carry on the old drag.
    card.drag = Drag::none;
}
