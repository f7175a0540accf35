/*
 * Presents release notes as one hand-painted, foldable list without child components. layout()
 * walks the versions, records the rectangles of header rows and update buttons, and sizes the
 * component; paint() walks the same data again with the same vertical steps, and the mouse
 * handlers look the pointer up in the recorded rectangles. A click on a header flips a fold flag
 * and runs layout() again. A spacing changed in one walk must be changed in the other, or clicks
 * miss what is drawn.
 */
#include "editor/news/WhatsNewNotesContent.h"

#include "editor/ServiceClient.h"
#include "editor/news/WhatsNewText.h"
#include "editor/services/DottedVersion.h"
#include "editor/services/OnlineServices.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
// The sizes are computed from scale, which has to stay declared ahead of them in the class:
// members are initialised in declaration order, not in the order written here.
WhatsNewDialog::NotesContent::NotesContent (juce::String version, std::vector<ReleaseNote> notes, OnlineServices& services,
                                            const prefs::ThemeStore& themesToUse, float uiScale)
    : online (services),
      themes (themesToUse),
      scale (uiScale),
      bulletIndent (18.0f * scale),
      versionHeaderHeight (30.0f * scale),
      expandedGap (22.0f * scale),
      itemGap (13.0f * scale),
      currentVersion (std::move (version)),
      versions (std::move (notes)),
      updateButtonWidth (132.0f * scale)
{
    for (const auto& v : versions)
    {
        versionExpanded.push_back (v.version == currentVersion);
        std::vector<bool> sections (v.sections.size(), false);
        // front() on an empty vector is undefined, and a version may come without sections.
        if (! sections.empty())
            sections.front() = true;
        sectionExpanded.push_back (std::move (sections));
    }
    if (versions.size() == 1)
        versionExpanded.front() = true;
    // Opens just the first newer version in list order. With 1.2 running and the list 1.4, 1.3,
    // 1.2, the versions 1.4 and 1.2 start open and 1.3 stays folded.
    for (size_t i = 0; i < versions.size(); ++i)
        if (isNewerVersion (versions[i].version, currentVersion))
        {
            versionExpanded[i] = true;
            break;
        }
}

// The key is the item's position, which works because versions is never changed after
// construction. A std::map does not move its elements, so the returned reference survives later
// insertions, but not the lines.clear() in layout(). The indices are not checked.
const juce::TextLayout& WhatsNewDialog::NotesContent::lineLayout (int version, int section, int item)
{
    const auto key = std::make_tuple (version, section, item);
    auto found = lines.find (key);
    if (found == lines.end())
        found = lines.emplace (key, layoutReleaseLine (versions[(size_t) version].sections[(size_t) section].items[item], lineWidth)).first;
    return found->second;
}

int WhatsNewDialog::NotesContent::layout (int width)
{
    layoutWidth = width;
    rows.clear();
    updateButtons.clear();
    const float e = (float) width - 6.0f;
    const float textWidth = (float) width - 4.0f - bulletIndent;
    // Wrapped heights change with the width, so a new width drops the cached texts. lineWidth must
    // be set before the lineLayout() calls below, which read it.
    if (textWidth != lineWidth)
    {
        lines.clear();
        lineWidth = textWidth;
    }
    float y = 4.0f;

    for (size_t i = 0; i < versions.size(); ++i)
    {
        const auto& v = versions[i];
        // Each version gets an entry, an empty rectangle if it is not newer, so that an index into
        // updateButtons is also an index into versions.
        updateButtons.push_back (isNewerVersion (v.version, currentVersion)
                                     ? juce::Rectangle<float> (e - updateButtonWidth, y + 1.0f, updateButtonWidth, versionHeaderHeight - 8.0f)
                                     : juce::Rectangle<float>());
        // Rows are added from top to bottom, the order in which paint() counts them. At scale 1
        // the row is 24 high and the content after it starts 30 below its top.
        rows.push_back ({ { 2.0f, y, e, versionHeaderHeight - 6.0f }, (int) i, -1 });
        y += versionHeaderHeight;

        if (versionExpanded[i])
        {
            for (size_t j = 0; j < v.sections.size(); ++j)
            {
                const auto& section = v.sections[j];
                // A section without a heading has no row to click, so its items are shown whatever
                // its flag says.
                if (section.heading.isNotEmpty())
                {
                    rows.push_back ({ { 2.0f, y, e, 18.0f }, (int) i, (int) j });
                    y += 24.0f;
                    // Skips the items and also the gap of 10 after them, as paint() does.
                    if (! sectionExpanded[i][j])
                        continue;
                }
                for (int k = 0; k < section.items.size(); ++k)
                    y += lineLayout ((int) i, (int) j, k).getHeight() + itemGap;
                y += 10.0f;
            }
        }
        // One folded version at scale 1: 4 + 30 + 12 = 46, where the next would start; 8 more
        // below gives a height of 54.
        y += versionExpanded[i] ? expandedGap : 12.0f;
    }

    const int height = (int) (y + 8.0f);
    setSize (width, juce::jmax (10, height));
    return height;
}

int WhatsNewDialog::NotesContent::updateButtonAt (juce::Point<float> p) const
{
    return buttonIndexAt (updateButtons, p);
}

void WhatsNewDialog::NotesContent::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();
    const float w4 = (float) getWidth() - 4.0f;
    float y = 4.0f;
    int row = 0;

    for (size_t i = 0; i < versions.size(); ++i)
    {
        const auto& v = versions[i];
        if (i > 0)
        {
            g.setColour (juce::Colour (0x14ffffff));
            g.fillRect (juce::Rectangle<float> (2.0f, y - 8.0f, w4, 1.0f));
        }

        const bool current = v.version == currentVersion;
        const bool newer = isNewerVersion (v.version, currentVersion);
        // row counts the headers painted so far, so it equals this header's index in rows. It must
        // advance for each header, hovered or not.
        const bool hovered = row++ == hoveredRow;
        const bool expanded = versionExpanded[i];
        drawDisclosureTriangle (g, 8.0f, y + 10.0f, expanded,
                                hovered ? juce::Colours::white
                                        : (current ? juce::Colours::white.withAlpha (0.8f) : juce::Colour (0xff7385a0).withAlpha (0.8f)));

        const auto titleFont = uikit::uiFontSemiBold (newer || current ? 15.0f : 13.5f);
        const auto title = "Version " + v.version;
        g.setFont (titleFont);
        g.setColour (newer ? accent : (current || hovered ? juce::Colours::white : juce::Colour (0xff8a99ad)));
        g.drawText (title, juce::Rectangle<float> (20.0f, y, (float) ((int) w4 - 220), 20.0f), juce::Justification::centredLeft, true);
        if (newer)
        {
            // The title is drawn from x = 20, so 28 past its width leaves a gap of 8 before the
            // badge.
            const juce::Rectangle<float> badge (titleFont.getStringWidthFloat (title) + 28.0f, y + 2.0f, 38.0f, 16.0f);
            g.setColour (accent);
            g.fillRoundedRectangle (badge, 2.5f);
            g.setColour (juce::Colour (0xff07101c));
            g.setFont (uikit::uiFontSemiBold (9.5f));
            g.drawText ("NEW", badge, juce::Justification::centred, true);
        }

        juce::String side = v.releasedOn;
        if (! expanded)
        {
            int changes = 0;
            for (const auto& s : v.sections)
                changes += s.items.size();
            side = juce::String (changes) + " changes" + (v.releasedOn.isNotEmpty() ? "   " + v.releasedOn : juce::String());
        }
        juce::Rectangle<float> sideBox (w4 - 212.0f, y, 210.0f, 20.0f);
        // updateButtons is empty until the first layout(), so the index is checked and no button
        // is painted before then.
        const auto button = i < updateButtons.size() ? updateButtons[i] : juce::Rectangle<float>();
        if (newer && ! button.isEmpty())
        {
            drawAccentButton (g, button, "Update to " + v.version, accent, hoveredUpdateButton == (int) i);
            sideBox = { button.getX() - 222.0f, y, 212.0f, 20.0f };
        }
        if (side.isNotEmpty())
        {
            g.setColour (juce::Colour (0xff7385a0));
            g.setFont (uikit::uiFont (12.5f));
            g.drawText (side, sideBox, juce::Justification::centredRight, true);
        }
        y += versionHeaderHeight;

        if (! expanded)
        {
            y += 12.0f;
            continue;
        }
        for (size_t j = 0; j < v.sections.size(); ++j)
        {
            const auto& section = v.sections[j];
            const bool open = sectionExpanded[i][j];
            if (section.heading.isNotEmpty())
            {
                const bool rowHovered = row++ == hoveredRow;
                drawDisclosureTriangle (g, 8.0f, y + 8.0f, open, accent.withAlpha (rowHovered ? 1.0f : 0.75f));
                auto heading = section.heading.toUpperCase();
                if (! open)
                    heading << juce::String::fromUTF8 ("  \xc2\xb7  ") << section.items.size();
                g.setFont (uikit::uiFontSemiBold (10.5f).withExtraKerningFactor (0.01f));
                g.setColour (rowHovered || current ? accent : accent.withAlpha (0.62f));
                g.drawText (heading, juce::Rectangle<float> (20.0f, (float) (int) y, (float) ((int) w4 - 20), 16.0f),
                            juce::Justification::centredLeft, true);
                y += 24.0f;
                if (! open)
                    continue;
            }
            for (int k = 0; k < section.items.size(); ++k)
            {
                g.setColour (accent.withAlpha ((juce::uint8) 140));
                g.fillEllipse (6.0f, y + 6.5f, 3.5f, 3.5f);
                // The text was wrapped at layout()'s width - 4 - bulletIndent, which equals w4 -
                // bulletIndent while the component keeps the width layout() gave it.
                const auto& text = lineLayout ((int) i, (int) j, k);
                text.draw (g, { bulletIndent, y, w4 - bulletIndent, text.getHeight() });
                y += text.getHeight() + itemGap;
            }
            y += 10.0f;
        }
        y += expandedGap;
    }
}

void WhatsNewDialog::NotesContent::mouseMove (const juce::MouseEvent& e)
{
    // Buttons are tested first because they lie within their version's header row; over a button
    // no row counts as hovered.
    const int button = updateButtonAt (e.position);
    int row = -1;
    if (button < 0)
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].bounds.contains (e.position))
            {
                row = (int) i;
                break;
            }
    if (button == hoveredUpdateButton && row == hoveredRow)
        return;
    hoveredUpdateButton = button;
    hoveredRow = row;
    setMouseCursor (button >= 0 || row >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void WhatsNewDialog::NotesContent::mouseExit (const juce::MouseEvent&)
{
    if (hoveredUpdateButton < 0 && hoveredRow < 0)
        return;
    hoveredUpdateButton = -1;
    hoveredRow = -1;
    repaint();
}

void WhatsNewDialog::NotesContent::mouseDown (const juce::MouseEvent& e)
{
    // The early return keeps a click on a button from also folding the header under it.
    if (updateButtonAt (e.position) >= 0)
    {
        if (online.openLink)
            online.openLink (online.client.downloadPageUrl());
        return;
    }
    for (const auto& r : rows)
    {
        if (! r.bounds.contains (e.position))
            continue;
        if (r.section < 0)
            versionExpanded[(size_t) r.version] = ! versionExpanded[(size_t) r.version];
        else
            sectionExpanded[(size_t) r.version][(size_t) r.section] = ! sectionExpanded[(size_t) r.version][(size_t) r.section];
        // Folding renumbers the rows below, so the old index could light up another header; the
        // next mouse move finds the right one.
        hoveredRow = -1;
        // layout() clears and refills rows, which leaves r dangling and the loop's iterators
        // invalid. So the flag is flipped before it and the function returns right after.
        layout (layoutWidth);
        repaint();
        return;
    }
}
} // namespace glimmerkey::editor
