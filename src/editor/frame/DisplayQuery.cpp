/*
 * Reports the displays and the pointer position from JUCE's desktop, unless a list put in place
 * for tests stands in for the system's.
 */
#include "editor/frame/DisplayQuery.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace glimmerkey::editor
{
namespace
{
std::optional<DisplayList>& overridden()
{
    static std::optional<DisplayList> list;
    return list;
}
} // namespace

bool DisplayQuery::windowingAvailable()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}

DisplayList DisplayQuery::current()
{
    // An override holding an empty list still counts as set, so a test can stand for a system with
    // no displays.
    if (overridden().has_value())
        return *overridden();

    DisplayList list;
    if (! windowingAvailable())
        return list;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        list.push_back ({ d.userArea, d.totalArea, d.scale, d.isMain });
    return list;
}

std::optional<juce::Point<int>> DisplayQuery::mousePosition()
{
    // With replaced displays the real pointer is withheld, since its position belongs to the
    // system's screens.
    if (overridden().has_value() || ! windowingAvailable())
        return std::nullopt;
    return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
}

void DisplayQuery::overrideForTesting (std::optional<DisplayList> displays)
{
    overridden() = std::move (displays);
}
} // namespace glimmerkey::editor
