#pragma once

#include "uikit/MenuFitLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::uikit
{
/** The process-wide default look-and-feel: JUCE's own, except that a font whose typeface
    cannot be found is drawn in the embedded Jura Medium instead of not at all, and that pop-up
    menus (which draw with the default look-and-feel) follow the UI scale. It goes when JUCE
    shuts down, after the last window, and not at the end of the process: what it made on the way
    (the file chooser's folder and file pictures) would be left for the leak check otherwise. */
class SafeFontLookAndFeel : public MenuFitLookAndFeel, private juce::DeletedAtShutdown
{
public:
    /** Makes the one instance the default look-and-feel (the editor calls this when it is
        built). Returns false, and sends no change, when it already was the default. */
    static bool installFor (juce::Component* editor = nullptr);

    /** The one instance (created on first use, kept until JUCE shuts down; a plug-in loaded again
        afterwards gets a new one). */
    static SafeFontLookAndFeel& instance();

    ~SafeFontLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    /** JUCE's menu font at the UI scale: rows, ticks and arrows grow with it. */
    juce::Font getPopupMenuFont() override;
    /** JUCE's menu row, except that a sign no menu font can show (`menusigns`) is drawn as a
        picture where a tick would go, in the row's text colour, and the words follow as usual. */
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    /** Measures a row's words without the sign drawn in the tick's place. */
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    /** JUCE's folder and file pictures of a file chooser's list, held by an object that goes when
        JUCE shuts down: this instance lives until the process ends, after JUCE's leak checks. */
    const juce::Drawable* getDefaultFolderImage() override;
    const juce::Drawable* getDefaultDocumentFileImage() override;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (SafeFontLookAndFeel)

private:
    SafeFontLookAndFeel() = default;
};

/** Destroys a look-and-feel of any of the kit's classes through its base. */
void destroyLookAndFeelV4 (juce::LookAndFeel_V4* lookAndFeel);
} // namespace glimmerkey::uikit
