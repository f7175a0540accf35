// Finding the dialog a window test's twin has open.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::test
{
/** The first visible `Dialog` among `parent`'s children, at any depth; null when none shows. */
template <typename Dialog>
Dialog* shownDialog (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* d = dynamic_cast<Dialog*> (child); d != nullptr && d->isVisible())
            return d;
        if (auto* d = shownDialog<Dialog> (*child))
            return d;
    }
    return nullptr;
}
} // namespace glimmerkey::test
