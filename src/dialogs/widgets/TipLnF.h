#pragma once

#include "uikit/MenuFitLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::dialogs::VoridAzuze
{
/** The look of the dialogs' tooltip windows. The tip text is read line by line: "TIP: ..." lines
    are shown in yellow under a separator, "Label: value" lines (the colon at index 13 or earlier)
    as a grey label and a light value, every other line as a semi-bold heading. Paddings and widths
    follow the UI scale. A dialog gives its juce::TooltipWindow this look-and-feel. */
class TipLnF : public glimmerkey::uikit::MenuFitLookAndFeel
{
public:
    explicit TipLnF (const prefs::Preferences& preferencesToFollow) : preferences (preferencesToFollow) {}

    enum class LineKind
    {
        plain,
        label,
        tip
    };

    /** How a line of tip text is shown. */
    static LineKind kindOf (const juce::String& line);
    /** The line as it is laid out (fonts and colours of its kind). */
    static juce::AttributedString lineText (const juce::String& line);

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    /** The UI scale used for paddings and widths; the preferences' when not set (tests set it). */
    float scaleOverride = 0.0f;

private:
    const prefs::Preferences& preferences;
    float scale() const;
};
} // namespace glimmerkey::dialogs::VoridAzuze
