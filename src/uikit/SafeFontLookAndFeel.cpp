#include "uikit/SafeFontLookAndFeel.h"

#include "uikit/MenuSigns.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::uikit
{
namespace
{
/** JUCE's own menu font size, at 100 %. */
constexpr float menuFontSize = 17.0f;

/** The file chooser's pictures, made by a plain look-and-feel of JUCE's that JUCE deletes at its
    shutdown (with the drawables it made), not at the process's end. */
class FileListPictures : public juce::DeletedAtShutdown
{
public:
    ~FileListPictures() override { clearSingletonInstance(); }
    juce::LookAndFeel_V4 source;
    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (FileListPictures)
};
JUCE_IMPLEMENT_SINGLETON (FileListPictures)
} // namespace

JUCE_IMPLEMENT_SINGLETON (SafeFontLookAndFeel)

SafeFontLookAndFeel& SafeFontLookAndFeel::instance()
{
    return *getInstance();
}

SafeFontLookAndFeel::~SafeFontLookAndFeel()
{
    // The desktop holds the default look-and-feel by a weak reference: it falls back to its own.
    clearSingletonInstance();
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

const juce::Drawable* SafeFontLookAndFeel::getDefaultFolderImage()
{
    return FileListPictures::getInstance()->source.getDefaultFolderImage();
}

const juce::Drawable* SafeFontLookAndFeel::getDefaultDocumentFileImage()
{
    return FileListPictures::getInstance()->source.getDefaultDocumentFileImage();
}

juce::Font SafeFontLookAndFeel::getPopupMenuFont()
{
    return uiScaled (LookAndFeel_V4::getPopupMenuFont(), menuFontSize);
}

void SafeFontLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                             bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                             const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto split = menusigns::splitLeadingSign (text);
    if (isSeparator || split.sign == 0)
    {
        LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText, icon,
                                           textColour);
        return;
    }
    LookAndFeel_V4::drawPopupMenuItem (g, area, false, isActive, isHighlighted, isTicked, hasSubMenu, split.rest, shortcutKeyText, icon,
                                       textColour);
    // A tick or the item's own picture keeps the place; otherwise the sign takes it, in the box
    // and colour JUCE's row gives its tick.
    if (isTicked || icon != nullptr)
        return;
    auto r = area.reduced (1);
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);
    const float signSize = (float) r.getHeight() / 1.3f;
    const auto colour = isHighlighted && isActive ? findColour (juce::PopupMenu::highlightedTextColourId)
                                                  : (textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId))
                                                        .withMultipliedAlpha (isActive ? 1.0f : 0.5f);
    g.setColour (colour);
    // A little smaller than the square, so it stands apart from the words that follow.
    menusigns::draw (g, split.sign, r.removeFromLeft (juce::roundToInt (signSize)).toFloat().reduced (signSize * 0.14f));
}

void SafeFontLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                     int& idealWidth, int& idealHeight)
{
    LookAndFeel_V4::getIdealPopupMenuItemSize (isSeparator ? text : menusigns::splitLeadingSign (text).rest, isSeparator,
                                               standardMenuItemHeight, idealWidth, idealHeight);
}

void destroyLookAndFeelV4 (juce::LookAndFeel_V4* lookAndFeel)
{
    delete lookAndFeel;
}
} // namespace glimmerkey::uikit
