#include "editor/news/WhatsNewDialog.h"

#include "editor/news/WhatsNewNewsContent.h"
#include "editor/news/WhatsNewNotesContent.h"
#include "editor/services/NewsFeed.h"
#include "editor/services/OnlineServices.h"
#include "editor/services/ServiceSettings.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiStyleKit.h"

namespace glimmerkey::editor
{
namespace
{
constexpr const char* syncedCloudIcon = "M17.5 19H9a7 7 0 1 1 6.71-9h1.79a4.5 4.5 0 1 1 0 9Z";
constexpr const char* offlineCloudIcon = "M10.94 5.274A7 7 0 0 1 15.71 10h1.79a4.5 4.5 0 0 1 4.222 6.057 "
                                         "M18.796 18.81A4.5 4.5 0 0 1 17.5 19H9A7 7 0 0 1 5.79 5.78 M2 2 22 22";

void setUpListViewport (juce::Viewport& viewport, juce::Component& content, juce::LookAndFeel& lookAndFeel)
{
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollBarThickness (9);
    viewport.setLookAndFeel (&lookAndFeel);
    viewport.getVerticalScrollBar().setLookAndFeel (&lookAndFeel);
}
} // namespace

WhatsNewDialog::WhatsNewDialog (bool preferNews, juce::String version, OnlineServices& services, prefs::Preferences& preferencesToUse,
                                const prefs::ThemeStore& themesToUse)
    : online (services),
      preferences (preferencesToUse),
      themes (themesToUse),
      scale (preferencesToUse.uiScaleFactor()),
      headerHeight (46.0f * scale),
      tabHeight (27.0f * scale),
      footerHeight (62.0f * scale),
      currentVersion (std::move (version)),
      scrollLookAndFeel (themes)
{
    setWantsKeyboardFocus (true);

    newsContent = std::make_unique<NewsContent> (online.news.entries(), preferences.seenNewsIds, online, themes);
    notesContent = std::make_unique<NotesContent> (currentVersion, online.news.releaseNotes (currentVersion), online, themes,
                                                   scale);

    setUpListViewport (newsViewport, *newsContent, scrollLookAndFeel);
    setUpListViewport (notesViewport, *notesContent, scrollLookAndFeel);
    addAndMakeVisible (newsViewport);
    addAndMakeVisible (notesViewport);

    activeTab = preferNews && ! newsContent->getEntries().empty() ? 0 : 1;
    showActiveTab();
}

WhatsNewDialog::~WhatsNewDialog()
{
    for (auto* viewport : { &newsViewport, &notesViewport })
    {
        viewport->setViewedComponent (nullptr, false);
        viewport->getVerticalScrollBar().setLookAndFeel (nullptr);
        viewport->setLookAndFeel (nullptr);
    }
}

//==============================================================================
juce::Rectangle<float> WhatsNewDialog::cardBounds() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float cw = juce::jmin (680.0f * scale, 0.92f * w), ch = juce::jmin (560.0f * scale, 0.92f * h);
    return { (w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch };
}

juce::Rectangle<float> WhatsNewDialog::tabBounds (int tab) const
{
    const auto card = cardBounds();
    return { card.getX() + 20.0f * scale + (float) tab * (116.0f * scale + 6.0f * scale), card.getY() + headerHeight - 5.0f * scale,
             116.0f * scale, tabHeight };
}

juce::Rectangle<float> WhatsNewDialog::closeIconBounds() const
{
    const auto card = cardBounds();
    return { card.getRight() - 38.0f * scale, card.getY() + 11.0f * scale, 27.0f * scale, 27.0f * scale };
}

juce::Rectangle<float> WhatsNewDialog::closeButtonBounds() const
{
    const auto card = cardBounds();
    return { card.getRight() - 96.0f * scale, card.getBottom() - 46.0f * scale, 78.0f * scale, 28.0f * scale };
}

juce::Rectangle<float> WhatsNewDialog::startupToggleBounds() const
{
    const auto card = cardBounds();
    return { card.getX() + 20.0f * scale, card.getBottom() - 44.0f * scale, 13.0f * scale, 13.0f * scale };
}

int WhatsNewDialog::targetAt (juce::Point<float> p) const
{
    if (closeIconBounds().contains (p))
        return closeIcon;
    if (closeButtonBounds().contains (p))
        return closeButton;
    const auto box = startupToggleBounds();
    if (juce::Rectangle<float> (box.getX() - 4.0f, box.getY() - 4.0f, 240.0f * scale, box.getHeight() + 8.0f).contains (p))
        return startupSwitch;
    if (tabBounds (0).contains (p))
        return newsTab;
    if (tabBounds (1).contains (p))
        return notesTab;
    return none;
}

//==============================================================================
void WhatsNewDialog::resized()
{
    const auto card = cardBounds();
    const float top = card.getY() + headerHeight + tabHeight + 12.0f;
    const int x = (int) (card.getX() + 20.0f), y = (int) top, w = (int) (card.getWidth() - 40.0f);
    const int h = (int) juce::jmax (40.0f, card.getBottom() - footerHeight - top);
    newsViewport.setBounds (x, y, w, h);
    notesViewport.setBounds (x, y, w, h);

    const int contentWidth = w - 10;
    newsContent->layout (contentWidth);
    notesContent->layout (contentWidth);
}

void WhatsNewDialog::showActiveTab()
{
    newsViewport.setVisible (activeTab == 0);
    notesViewport.setVisible (activeTab == 1);
    if (activeTab == 0)
        online.news.markAllSeen();
}

void WhatsNewDialog::close()
{
    online.news.markAllSeen();
    rememberWhatsNewVersion (currentVersion, preferences);
    if (onClose)
        onClose();
}

//==============================================================================
void WhatsNewDialog::mouseMove (const juce::MouseEvent& e)
{
    const int target = targetAt (e.position);
    if (target == hoverTarget)
        return;
    hoverTarget = target;
    setMouseCursor (target != none ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void WhatsNewDialog::mouseExit (const juce::MouseEvent&)
{
    if (hoverTarget == none)
        return;
    hoverTarget = none;
    repaint();
}

void WhatsNewDialog::mouseDown (const juce::MouseEvent& e)
{
    const int target = targetAt (e.position);
    if (target == newsTab || target == notesTab)
    {
        activeTab = target - newsTab;
        showActiveTab();
        repaint();
    }
    else if (target == startupSwitch)
    {
        preferences.showWhatsNewOnStartup = ! preferences.showWhatsNewOnStartup;
        preferences.save();
        repaint();
    }
    else if (target == closeIcon || target == closeButton)
    {
        close();
    }
    else if (! cardBounds().contains (e.position))
    {
        close();
    }
}

bool WhatsNewDialog::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

//==============================================================================
void WhatsNewDialog::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();
    const auto card = cardBounds();

    g.fillAll (juce::Colour (0xb8060a12));
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf20e1220), card.getY(), juce::Colour (0xf2060a12), card.getBottom()));
    g.fillRoundedRectangle (card, 6.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (card.reduced (0.5f), 6.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (juce::Rectangle<float> (card.getX() + 6.0f, card.getY(), card.getWidth() - 12.0f, 1.0f));

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (17.0f));
    g.drawText ("What's New", juce::Rectangle<float> (card.getX() + 20.0f, card.getY() + 13.0f, card.getWidth() - 70.0f, 22.0f),
                juce::Justification::centredLeft, true);
    uikit::drawCloseIcon (g, closeIconBounds(), hoverTarget == closeIcon);

    paintTabs (g, accent);
    paintFeedState (g);
    const auto tab = tabBounds (0);
    g.setColour (juce::Colour (0x14ffffff));
    g.fillRect (juce::Rectangle<float> (card.getX() + 20.0f, tab.getBottom() + 5.0f, card.getWidth() - 40.0f, 1.0f));
    paintFooter (g, accent);
}

void WhatsNewDialog::paintTabs (juce::Graphics& g, juce::Colour accent) const
{
    const char* labels[] = { "News", "Release Notes" };
    for (int i = 0; i < 2; ++i)
    {
        const auto r = tabBounds (i);
        if (i == activeTab)
        {
            g.setColour (accent.withAlpha (0.14f));
            g.fillRoundedRectangle (r, 4.0f);
            g.setColour (accent.withAlpha (0.55f));
            g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);
            g.setColour (juce::Colours::white);
            g.setFont (uikit::uiFontSemiBold (12.5f));
        }
        else
        {
            const bool hovered = hoverTarget == newsTab + i;
            if (hovered)
            {
                g.setColour (juce::Colour (0x0bffffff));
                g.fillRoundedRectangle (r, 4.0f);
            }
            g.setColour (juce::Colour (hovered ? 0xffcbd5e1 : 0xff64748b));
            g.setFont (uikit::uiFont (12.5f));
        }
        g.drawText (labels[i], r, juce::Justification::centred, true);
    }

    if (activeTab != 0 && online.news.unseenCount() > 0)
    {
        const auto news = tabBounds (0);
        g.setColour (accent);
        g.fillEllipse (news.getRight() - 15.0f, news.getY() + 6.0f, 7.0f, 7.0f);
    }
}

void WhatsNewDialog::paintFeedState (juce::Graphics& g) const
{
    const bool synced = online.news.hasReleaseNotes();
    const auto card = cardBounds();
    const auto tab = tabBounds (0);
    const juce::Rectangle<float> icon (card.getRight() - 34.0f * scale, tab.getY() + 5.0f * scale, 16.0f * scale, 16.0f * scale);
    uikit::drawSvgPathIcon (g, synced ? syncedCloudIcon : offlineCloudIcon, icon, juce::Colour (synced ? 0xff5b6b82 : 0xff47566d), 2.0f);
    g.setColour (juce::Colour (0xff44536b));
    g.setFont (uikit::uiFont (10.0f));
    g.drawText (synced ? "Synced" : "Offline", juce::Rectangle<float> (icon.getX() - 62.0f, icon.getY(), 56.0f, 16.0f * scale),
                juce::Justification::centredRight, true);
}

void WhatsNewDialog::paintFooter (juce::Graphics& g, juce::Colour accent) const
{
    const auto card = cardBounds();
    const bool startupOn = preferences.showWhatsNewOnStartup;
    const auto b = startupToggleBounds();
    g.setColour (startupOn ? accent : juce::Colour (0xff3d4a5c));
    g.drawRoundedRectangle (b.reduced (0.5f), 3.0f, 1.0f);
    if (startupOn)
    {
        g.setColour (accent);
        g.fillRoundedRectangle (b.reduced (3.5f), 1.5f);
    }
    g.setColour (juce::Colour (hoverTarget == startupSwitch ? 0xffcbd5e1 : 0xff6b7c94));
    g.setFont (uikit::uiFont (11.5f));
    g.drawText ("Show new items on startup", juce::Rectangle<float> (b.getRight() + 7.0f, b.getY() - 3.0f, 220.0f * scale, 20.0f * scale),
                juce::Justification::centredLeft, true);

    const auto close = closeButtonBounds();
    const float left = card.getX() + 20.0f * scale, line = card.getBottom() - 24.0f * scale;
    g.setColour (juce::Colour (0xff44536b));
    g.setFont (uikit::uiFont (10.5f));
    g.drawText ("Reopen any time from  File  >  What's New", juce::Rectangle<float> (left, line, card.getWidth() - 40.0f * scale, 16.0f * scale),
                juce::Justification::centredLeft, true);
    g.drawText (makerCopyrightLine(), juce::Rectangle<float> (left, line, juce::jmax (0.0f, close.getX() - 12.0f * scale - left), 16.0f * scale),
                juce::Justification::centredRight, true);

    const bool hovered = hoverTarget == closeButton;
    g.setColour (juce::Colour (hovered ? 0x18ffffff : 0x0cffffff));
    g.fillRoundedRectangle (close, 4.0f);
    g.setColour (juce::Colour (hovered ? 0xff4a5a70 : 0xff33415a));
    g.drawRoundedRectangle (close.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (hovered ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (12.5f));
    g.drawText ("Close", close, juce::Justification::centred, true);
}

void WhatsNewDialog::paintOverChildren (juce::Graphics& g)
{
    auto& viewport = activeTab == 0 ? newsViewport : notesViewport;
    auto* content = viewport.getViewedComponent();
    if (viewport.getWidth() < 1 || viewport.getHeight() < 1 || content == nullptr || content->getHeight() <= viewport.getViewHeight())
        return;
    const auto v = viewport.getBounds().toFloat();
    const juce::Rectangle<float> band (v.getX(), v.getBottom() - 26.0f, v.getWidth(), 26.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0x00060a12), band.getY(), juce::Colour (0xf2060a12), band.getBottom()));
    g.fillRect (band);
}

//==============================================================================
void WhatsNewDialog::SlimScrollLnF::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                                    bool vertical, int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    if (thumbSize < 1)
        return;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;
    g.setColour (juce::Colour (0x0affffff));
    if (vertical)
        g.fillRoundedRectangle (fx + 2.0f, fy, fw - 4.0f, fh, fw / 2.0f);
    else
        g.fillRoundedRectangle (fx, fy + 2.0f, fw, fh - 4.0f, fh / 2.0f);

    const auto accent = themes.accent();
    g.setColour (isMouseDown ? accent : isMouseOver ? accent.withAlpha ((juce::uint8) 0xbf) : juce::Colour (0xff3d4a5c));
    juce::ignoreUnused (bar);
    const auto thumb = vertical ? juce::Rectangle<float> (fx + 2.0f, (float) thumbStart, fw - 4.0f, (float) thumbSize)
                                : juce::Rectangle<float> ((float) thumbStart, fy + 2.0f, (float) thumbSize, fh - 4.0f);
    g.fillRoundedRectangle (thumb, juce::jmin (thumb.getWidth(), thumb.getHeight()) / 2.0f);
}
} // namespace glimmerkey::editor
