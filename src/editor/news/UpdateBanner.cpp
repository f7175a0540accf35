#include "editor/news/UpdateBanner.h"

#include "editor/ServiceClient.h"
#include "editor/services/OnlineServices.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
UpdateBanner::UpdateBanner (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse)
    : preferences (preferencesToUse), themes (themesToUse)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

UpdateBanner::~UpdateBanner() = default;

juce::String UpdateBanner::titleText() const
{
    const auto latest = online != nullptr ? online->client.latestVersion() : juce::String();
    return latest.isNotEmpty() ? "Update available: v" + latest : juce::String ("Update available");
}

void UpdateBanner::paint (juce::Graphics& g)
{
    const float s = preferences.uiScaleFactor();
    const auto& theme = themes.currentTheme();
    const auto accent = theme.accentColour();
    const bool bright = theme.isLight();
    const float W = (float) getWidth(), H = (float) getHeight();

    g.fillAll (juce::Colour (0xff0f172a));
    g.setColour (accent);
    g.fillRect (0, 0, (int) juce::jmax (2.0f, 3.0f * s), getHeight());

    const auto title = titleText();
    const auto titleFont = uikit::uiFontSemiBold (11.0f);
    const float titleW = titleFont.getStringWidthFloat (title);
    const int textY = (int) ((H - 14.0f * s) / 2.0f), textH = (int) (14.0f * s);
    g.setFont (titleFont);
    g.setColour (juce::Colour (bright ? 0xff111111 : 0xfff1f5f9));
    g.drawText (title, juce::Rectangle<int> ((int) (10.0f * s), textY, (int) juce::jmax (20.0f * s, W - 20.0f * s - 102.0f * s), textH),
                juce::Justification::centredLeft, true);

    const auto subtitle = "Download only at " + (online != nullptr ? online->client.settings().webDomain : juce::String());
    const auto subFont = uikit::uiFont (9.5f);
    const float subW = subFont.getStringWidthFloat (subtitle);
    float textEnd = titleW + 10.0f * s;
    if (W > titleW + subW + 20.0f * s + 14.0f * s + 88.0f * s + 8.0f * s)
    {
        g.setFont (subFont);
        g.setColour (juce::Colour (bright ? 0xff555555 : 0xffb0bec5));
        g.drawText (subtitle, juce::Rectangle<int> ((int) (titleW + 20.0f * s), textY, (int) (subW + 4.0f), textH),
                    juce::Justification::centredLeft, true);
        textEnd = titleW + subW + 20.0f * s;
    }

    button = { juce::jmin (W - 96.0f * s, textEnd + 14.0f * s), 4.0f * s, 88.0f * s, H - 8.0f * s };
    const float corner = 5.0f * s;
    if (hovered)
        g.setGradientFill (juce::ColourGradient::vertical (accent, button.getY(), accent.darker (0.42f), button.getBottom()));
    else
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1b2438), button.getY(), juce::Colour (0xff121a2b), button.getBottom()));
    g.fillRoundedRectangle (button, corner);
    if (hovered)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 56));
        g.fillRect (juce::Rectangle<float> (button.getX() + 5.0f * s, button.getY(), button.getWidth() - 10.0f * s, 1.0f));
    }
    g.setColour (hovered ? accent.darker (0.55f) : accent.withAlpha ((juce::uint8) 153));
    g.drawRoundedRectangle (button.getX() + 0.5f, button.getY() + 0.5f, juce::jmax (button.getWidth() - 1.0f, 0.0f),
                            juce::jmax (button.getHeight() - 1.0f, 0.0f), corner, 1.0f);
    g.setColour (hovered ? juce::Colours::white : accent);
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.drawText ("Get update", button.toNearestInt(), juce::Justification::centred, true);
}

void UpdateBanner::mouseMove (const juce::MouseEvent& e)
{
    const bool over = button.contains (e.position);
    if (over == hovered)
        return;
    hovered = over;
    setMouseCursor (hovered ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void UpdateBanner::mouseExit (const juce::MouseEvent&)
{
    if (! hovered)
        return;
    hovered = false;
    repaint();
}

void UpdateBanner::mouseDown (const juce::MouseEvent&)
{
    if (online != nullptr && online->openLink)
        online->openLink (online->client.downloadPageUrl());
}
} // namespace glimmerkey::editor
