#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::uikit
{
/** JUCE's look, with the pop-ups it opens kept inside the window they open over: a combo box's
    drop-down list goes where `menuPlacement::forComboBox` puts it and a sub-menu stays inside its
    menu's window (`menuPlacement::keepSubMenuInWindow`). The framework keeps both inside the
    display only, so at a large UI scale they ran past a plug-in window's foot or side. Every look
    and feel of the app derives from this one: a box takes the look and feel of its nearest
    parent that has one, and a sub-menu its menu's, so any of them may be the one asked. A window
    paints through `ShapeBoxRenderer`, whichever of them its top component has. */
class MenuFitLookAndFeel : public juce::LookAndFeel_V4
{
public:
    using juce::LookAndFeel_V4::LookAndFeel_V4;

    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options& options) override;
    void preparePopupMenuWindow (juce::Component& menuWindow) override;
    std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext (const juce::Image& imageToRenderOn, juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip) override;
};
} // namespace glimmerkey::uikit
