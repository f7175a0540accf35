#include "uikit/SafeFontLookAndFeel.h"

#include "uikit/UiFonts.h"

namespace glimmerkey::uikit
{
namespace
{
/** JUCE's own menu font size, at 100 %. */
constexpr float menuFontSize = 17.0f;
} // namespace

SafeFontLookAndFeel& SafeFontLookAndFeel::instance()
{
    static SafeFontLookAndFeel lookAndFeel;
    return lookAndFeel;
}

bool SafeFontLookAndFeel::installFor (juce::Component* editor)
{
    auto& lookAndFeel = instance();
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        return false;

    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i))
            window->sendLookAndFeelChange();

    // An editor still being built is not on the desktop yet.
    if (editor != nullptr && ! editor->isOnDesktop())
        editor->sendLookAndFeelChange();
    return true;
}

juce::Typeface::Ptr SafeFontLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    auto face = LookAndFeel_V4::getTypefaceForFont (font);

    // On Linux a family that is not installed still gives a typeface object, but one without a
    // face: it has no name and draws nothing.
    if (face == nullptr || face->getName().isEmpty())
        if (auto jura = juraTypeface())
            return jura;
    return face;
}

juce::Font SafeFontLookAndFeel::getPopupMenuFont()
{
    return uiScaled (LookAndFeel_V4::getPopupMenuFont(), menuFontSize);
}

void destroyLookAndFeelV4 (juce::LookAndFeel_V4* lookAndFeel)
{
    delete lookAndFeel;
}
} // namespace glimmerkey::uikit
