#include "uikit/MenuFitLookAndFeel.h"

#include "uikit/MenuPlacement.h"

namespace glimmerkey::uikit
{
juce::PopupMenu::Options MenuFitLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    return menuPlacement::forComboBox (box, LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label));
}

juce::Component* MenuFitLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    menuPlacement::menuWindowOpening (options);
    return LookAndFeel_V4::getParentComponentForMenuOptions (options);
}

void MenuFitLookAndFeel::preparePopupMenuWindow (juce::Component& menuWindow)
{
    LookAndFeel_V4::preparePopupMenuWindow (menuWindow);
    menuPlacement::keepSubMenuInWindow (menuWindow);
}
} // namespace glimmerkey::uikit
