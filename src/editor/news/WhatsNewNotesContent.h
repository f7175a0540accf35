#pragma once

#include "editor/news/WhatsNewDialog.h"
#include "editor/services/NewsItems.h"

#include <map>
#include <tuple>
#include <vector>

namespace glimmerkey::editor
{
/** The Release Notes tab: every version with its changes, versions and titled groups folding
    open and shut, and an "Update to" button on versions newer than the running one. */
class WhatsNewDialog::NotesContent : public juce::Component
{
public:
    /** A clickable header row: a version's (section -1) or a section's. */
    struct Row
    {
        juce::Rectangle<float> bounds;
        int version = 0;
        int section = -1;
    };

    /** The running version's notes and the first newer version's start unfolded, and every
        version's first section; laid out at the dialog's UI scale. */
    NotesContent (juce::String currentVersion, std::vector<ReleaseNote> versions, OnlineServices& online,
                  const prefs::ThemeStore& themes, float uiScale);

    /** Lays out rows and buttons `width` wide, sizes the component and returns its height. */
    int layout (int width);
    /** The index of the "Update to" button under `p`, -1 for none. */
    int updateButtonAt (juce::Point<float> p) const;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;

    const std::vector<ReleaseNote>& getVersions() const noexcept { return versions; }
    bool isVersionExpanded (int i) const { return versionExpanded[(size_t) i]; }
    bool isSectionExpanded (int i, int j) const { return sectionExpanded[(size_t) i][(size_t) j]; }
    const std::vector<Row>& getRows() const noexcept { return rows; }
    const std::vector<juce::Rectangle<float>>& getUpdateButtons() const noexcept { return updateButtons; }

private:
    OnlineServices& online;
    const prefs::ThemeStore& themes;

    const float scale;
    const float bulletIndent, versionHeaderHeight, expandedGap, itemGap;
    const juce::String currentVersion;
    std::vector<ReleaseNote> versions;
    std::vector<bool> versionExpanded;
    std::vector<std::vector<bool>> sectionExpanded;
    std::vector<Row> rows;
    int hoveredRow = -1;
    std::vector<juce::Rectangle<float>> updateButtons;
    int hoveredUpdateButton = -1;
    const float updateButtonWidth;
    int layoutWidth = 0;

    /** A change text laid out at `lineWidth`, kept so that folding and unfolding lays out only
        the texts never shown before at this width. */
    const juce::TextLayout& lineLayout (int version, int section, int item);
    std::map<std::tuple<int, int, int>, juce::TextLayout> lines;
    float lineWidth = -1.0f;
};
} // namespace glimmerkey::editor
