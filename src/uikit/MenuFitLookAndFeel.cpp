#include "uikit/MenuFitLookAndFeel.h"

#include "uikit/MenuPlacement.h"
#include "uikit/ShapeBoxRenderer.h"
#include "uikit/FrameRoom.h"

namespace glimmerkey::uikit
{
juce::PopupMenu::Options MenuFitLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    return menuPlacement::forComboBox (box, LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label));
}

juce::Component* MenuFitLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // Notes the target or parent item that keepSubMenuInWindow later uses up for this menu.
    menuPlacement::menuWindowOpening (options);
    return LookAndFeel_V4::getParentComponentForMenuOptions (options);
}

void MenuFitLookAndFeel::preparePopupMenuWindow (juce::Component& menuWindow)
{
    LookAndFeel_V4::preparePopupMenuWindow (menuWindow);
    menuPlacement::keepSubMenuInWindow (menuWindow);
}
std::unique_ptr<juce::LowLevelGraphicsContext> MenuFitLookAndFeel::createGraphicsContext (const juce::Image& imageToRenderOn,
                                                                                    juce::Point<int> origin,
                                                                                    const juce::RectangleList<int>& initialClip)
{
    auto renderer = std::make_unique<ShapeBoxRenderer> (LookAndFeel_V4::createGraphicsContext (imageToRenderOn, origin, initialClip));
    frameRoom::keepRoomForTheScreen();
    // Asked once a frame: the probe costs a mapping, too much for every fill.
    if (! frameRoom::roomLeftFor (frameRoom::roomForAWindowFrame (imageToRenderOn.getBounds(), initialClip.getBounds())))
    {
        // A second, smaller probe: a frame refused at its full size may still have the 2 MiB for
        // the plain one.
        if (frameRoom::roomLeftFor (frameRoom::roomForAPlainFrame))
            renderer->paintPlainFrameInstead (findColour (juce::ResizableWindow::backgroundColourId), findColour (juce::Label::textColourId));
        else
            renderer->drawNothing();
        frameRoom::windowFrameRefused();
    }
    return renderer;
}
} // namespace glimmerkey::uikit
