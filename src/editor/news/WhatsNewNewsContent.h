#pragma once

#include "editor/news/WhatsNewDialog.h"
#include "editor/services/NewsItems.h"

#include <set>
#include <utility>
#include <vector>

namespace glimmerkey::editor
{
/** The News tab's list: the feed's items as they were when the dialog opened, each a card with
    its date, picture, title, body and call-to-action button. Items the user had not seen then
    keep their "NEW" badge while the dialog stays open. */
class WhatsNewDialog::NewsContent : public juce::Component
{
public:
    NewsContent (std::vector<NewsEntry> entries, const juce::StringArray& seenIds, OnlineServices& online,
                 const prefs::ThemeStore& themes);

    /** Lays the list out `width` wide and sizes the component to it. */
    void layout (int width);
    /** The index of the call-to-action button under `p`, -1 for none. */
    int ctaIndexAt (juce::Point<float> p) const;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;

    const std::vector<NewsEntry>& getEntries() const noexcept { return entries; }
    bool isNew (const NewsEntry& e) const { return newEntryIds.count (e.id) != 0; }
    /** (top, height) of each item from the last layout. */
    const std::vector<std::pair<float, float>>& getEntryBounds() const noexcept { return entryBounds; }
    const std::vector<juce::Rectangle<float>>& getCtaBounds() const noexcept { return ctaBounds; }

private:
    /** The title and body of one item, laid out at the last layout's width. */
    struct ItemText
    {
        juce::TextLayout title, body;
    };

    OnlineServices& online;
    const prefs::ThemeStore& themes;
    std::vector<NewsEntry> entries;
    std::set<juce::String> newEntryIds;
    std::vector<std::pair<float, float>> entryBounds;
    std::vector<juce::Rectangle<float>> ctaBounds;
    std::vector<ItemText> texts;
    int contentWidth = 0;
    int hoveredCta = -1;
};
} // namespace glimmerkey::editor
