#pragma once

#include "uikit/MenuFitLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::editor
{
struct OnlineServices;

/** The "What's New" overlay of the window: it dims the whole window and shows a card with two
    tabs, the maker's news and the release notes, a footer with the "Show new items on startup"
    switch and a "Close" button. Closing records what the user has seen: the news items and the
    running version. */
class WhatsNewDialog : public juce::Component
{
public:
    /** Hover targets (values of `hoverTarget`). */
    enum Target
    {
        none = 0,
        closeButton = 1,
        startupSwitch = 3,
        closeIcon = 9,
        newsTab = 100,
        notesTab = 101
    };

    /** Opens on News when `preferNews` is set and there is news, else on Release Notes. What the
        user has seen and the startup switch are read from and saved to `preferences`; the card
        paints in the skin selected in `themes`. */
    WhatsNewDialog (bool preferNews, juce::String currentVersion, OnlineServices& online, prefs::Preferences& preferences,
                    const prefs::ThemeStore& themes);
    ~WhatsNewDialog() override;

    /** Called when the dialog closes; the window takes it away then. */
    std::function<void()> onClose;

    class NewsContent;
    class NotesContent;

    /** The look of both scroll bars: a faint track and a slim thumb. */
    struct SlimScrollLnF : glimmerkey::uikit::MenuFitLookAndFeel
    {
        /** The thumb lights in the accent of the skin selected in `themes`. */
        explicit SlimScrollLnF (const prefs::ThemeStore& themesToUse) : themes (themesToUse) {}
        void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                            int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
        const prefs::ThemeStore& themes;
    };

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

    juce::Rectangle<float> cardBounds() const;
    juce::Rectangle<float> tabBounds (int tab) const;
    juce::Rectangle<float> closeIconBounds() const;
    juce::Rectangle<float> closeButtonBounds() const;
    juce::Rectangle<float> startupToggleBounds() const;
    /** The part of the card under `p` (a Target). */
    int targetAt (juce::Point<float> p) const;
    /** Shows the active tab's list; News becoming active marks every item seen. */
    void showActiveTab();
    /** Marks the news seen, records the running version as seen, then calls onClose. */
    void close();

    int getActiveTab() const noexcept { return activeTab; }
    int getHoverTarget() const noexcept { return hoverTarget; }
    NewsContent& getNewsContent() noexcept { return *newsContent; }
    NotesContent& getNotesContent() noexcept { return *notesContent; }
    juce::Viewport& getNewsViewport() noexcept { return newsViewport; }
    juce::Viewport& getNotesViewport() noexcept { return notesViewport; }

private:
    void paintTabs (juce::Graphics& g, juce::Colour accent) const;
    void paintFeedState (juce::Graphics& g) const;
    void paintFooter (juce::Graphics& g, juce::Colour accent) const;
    OnlineServices& online;
    prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    const float scale;
    const float headerHeight, tabHeight, footerHeight;
    const juce::String currentVersion;
    int activeTab = 0;
    int hoverTarget = none;

    SlimScrollLnF scrollLookAndFeel;
    juce::Viewport newsViewport;
    juce::Viewport notesViewport;
    std::unique_ptr<NewsContent> newsContent;
    std::unique_ptr<NotesContent> notesContent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WhatsNewDialog)
};
} // namespace glimmerkey::editor
