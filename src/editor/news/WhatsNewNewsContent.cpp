#include "editor/news/WhatsNewNewsContent.h"

#include "editor/news/WhatsNewText.h"
#include "editor/services/LinkRules.h"
#include "editor/services/OnlineServices.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
WhatsNewDialog::NewsContent::NewsContent (std::vector<NewsEntry> items, const juce::StringArray& seenIds, OnlineServices& services,
                                          const prefs::ThemeStore& themesToUse)
    : online (services), themes (themesToUse), entries (std::move (items))
{
    for (const auto& e : entries)
        if (! seenIds.contains (e.id))
            newEntryIds.insert (e.id);
}

void WhatsNewDialog::NewsContent::layout (int width)
{
    contentWidth = width;
    const float t = (float) width - 32.0f;
    float y = 2.0f;
    entryBounds.clear();
    ctaBounds.clear();
    texts.clear();

    for (const auto& e : entries)
    {
        float top = 35.0f;
        if (e.hasPicture())
            top += newsImageHeight (*e.image, t) + 10.0f;
        ItemText text;
        text.title = layoutNewsText (e.title, uikit::uiFontSemiBold (14.5f), juce::Colours::white, t);
        if (e.body.isNotEmpty())
            text.body = layoutNewsText (e.body, uikit::uiFont (12.5f), juce::Colour (0xffb6c2d4), t);
        const float bodyHeight = e.body.isNotEmpty() ? text.body.getHeight() : 0.0f;
        float h = top + text.title.getHeight() + 6.0f + bodyHeight + 14.0f;
        if (e.ctaLabel.isNotEmpty())
            h += 40.0f;

        entryBounds.emplace_back (y, h);
        ctaBounds.push_back (e.ctaLabel.isNotEmpty() ? juce::Rectangle<float> (16.0f, y + h - 42.0f, juce::jmin (t, 190.0f), 28.0f)
                                                     : juce::Rectangle<float>());
        texts.push_back (std::move (text));
        y += h + 10.0f;
    }
    setSize (width, entries.empty() ? 140 : juce::jmax (10, (int) (y + 2.0f)));
}

int WhatsNewDialog::NewsContent::ctaIndexAt (juce::Point<float> p) const
{
    return buttonIndexAt (ctaBounds, p);
}

void WhatsNewDialog::NewsContent::paint (juce::Graphics& g)
{
    const float width = (float) contentWidth;
    if (entries.empty())
    {
        g.setColour (juce::Colour (0xff5b6b82));
        g.setFont (uikit::uiFont (13.0f));
        g.drawText ("No news right now.", juce::Rectangle<float> (0.0f, 34.0f, width, 20.0f), juce::Justification::centred, true);
        g.setColour (juce::Colour (0xff44536b));
        g.setFont (uikit::uiFont (11.5f));
        g.drawText ("Anything worth knowing will show up here.", juce::Rectangle<float> (0.0f, 56.0f, width, 18.0f),
                    juce::Justification::centred, true);
        return;
    }

    const auto accent = themes.accent();
    const float cw = width - 4.0f, t = width - 32.0f;
    for (size_t i = 0; i < entries.size() && i < entryBounds.size(); ++i)
    {
        const auto& e = entries[i];
        const auto [y, h] = entryBounds[i];
        const bool fresh = isNew (e);
        const juce::Rectangle<float> card (2.0f, y, cw, h);
        g.setColour (juce::Colour (0x59000000));
        g.fillRoundedRectangle (card, 5.0f);
        g.setColour (fresh ? accent.withAlpha (0.45f) : juce::Colour (0x24ffffff));
        g.drawRoundedRectangle (card.reduced (0.5f), 5.0f, 1.0f);

        float dateX = 16.0f;
        if (fresh)
        {
            g.setColour (accent);
            g.fillRoundedRectangle (2.0f, y + 8.0f, 2.5f, h - 16.0f, 1.25f);
            const juce::Rectangle<float> badge (16.0f, y + 14.0f, 38.0f, 15.0f);
            g.fillRoundedRectangle (badge, 2.5f);
            g.setColour (juce::Colour (0xff07101c));
            g.setFont (uikit::uiFontSemiBold (9.5f));
            g.drawText ("NEW", badge, juce::Justification::centred, true);
            dateX = 62.0f;
        }
        if (e.dateLabel.isNotEmpty())
        {
            g.setColour (juce::Colour (0xff6b7c94));
            g.setFont (uikit::uiFont (11.0f));
            g.drawText (e.dateLabel, juce::Rectangle<float> (dateX, y + 14.0f, t - (dateX - 16.0f), 15.0f), juce::Justification::centredLeft,
                        true);
        }

        float line = y + 35.0f;
        if (e.hasPicture())
        {
            const juce::Rectangle<float> frame (16.0f, line, t, newsImageHeight (*e.image, t));
            {
                const juce::Graphics::ScopedSaveState saved (g);
                juce::Path clip;
                clip.addRoundedRectangle (frame, 4.0f);
                g.reduceClipRegion (clip);
                g.drawImage (*e.image, frame, juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination);
            }
            g.setColour (juce::Colour (0x33ffffff));
            g.drawRoundedRectangle (frame.reduced (0.5f), 4.0f, 1.0f);
            line += frame.getHeight() + 10.0f;
        }

        const auto& text = texts[i];
        text.title.draw (g, { 16.0f, line, t, text.title.getHeight() });
        if (e.body.isNotEmpty())
            text.body.draw (g, { 16.0f, line + text.title.getHeight() + 6.0f, t, text.body.getHeight() });

        if (e.ctaLabel.isNotEmpty())
        {
            const auto r = ctaBounds[i];
            drawAccentButton (g, r, e.ctaLabel, accent, hoveredCta == (int) i);
            if (e.ctaDestLabel.isNotEmpty())
            {
                g.setColour (juce::Colour (0xff5b6b82));
                g.setFont (uikit::uiFont (10.5f));
                g.drawText ("opens " + e.ctaDestLabel, juce::Rectangle<float> ((float) (int) (r.getRight() + 10.0f), r.getY(), 150.0f, r.getHeight()),
                            juce::Justification::centredLeft, true);
            }
        }
    }
}

void WhatsNewDialog::NewsContent::mouseMove (const juce::MouseEvent& e)
{
    const int hit = ctaIndexAt (e.position);
    if (hit == hoveredCta)
        return;
    hoveredCta = hit;
    setMouseCursor (hit >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void WhatsNewDialog::NewsContent::mouseExit (const juce::MouseEvent&)
{
    if (hoveredCta < 0)
        return;
    hoveredCta = -1;
    repaint();
}

void WhatsNewDialog::NewsContent::mouseDown (const juce::MouseEvent& e)
{
    const int hit = ctaIndexAt (e.position);
    if (hit < 0)
        return;
    const auto& address = entries[(size_t) hit].ctaUrl;
    if (isAllowedLinkUrl (address) && online.openLink)
        online.openLink (address);
}
} // namespace glimmerkey::editor
