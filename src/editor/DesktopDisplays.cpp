#include "editor/DesktopDisplays.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
processor::DefaultUiScale::Readings readDesktopDisplays()
{
    processor::DefaultUiScale::Readings readings;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
    {
        processor::DefaultUiScale::Display info;
        info.userArea = d.userArea;
        info.totalArea = d.totalArea;
        info.isMain = d.isMain;
        // The physical size follows from the physical pixels and their density.
        if (d.dpi > 0.0 && d.scale > 0.0)
        {
            info.widthMm = d.totalArea.getWidth() * d.scale / d.dpi * 25.4;
            info.heightMm = d.totalArea.getHeight() * d.scale / d.dpi * 25.4;
        }
        readings.displays.push_back (info);
    }
    readings.pointer = juce::Desktop::getMousePosition();
    return readings;
}
} // namespace glimmerkey::editor
