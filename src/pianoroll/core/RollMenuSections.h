#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What a menu was opened on: the press point and the note or point under it (-1: none). */
struct RollMenuRequest
{
    float x = 0.0f, y = 0.0f;
    int noteId = -1;
    int pointIndex = -1;
};

/** The roll's context menus as ordered sections. The folder that shows a menu declares it with its
    sections' order; any folder fills a section from its registration. A menu is built from the
    sections that add items, with a separator between two sections that both did. */
class RollMenuSections
{
public:
    /** Adds the items of one section (each item carries its own action). */
    using Fill = std::function<void (const RollContext&, const RollMenuRequest&, juce::PopupMenu&)>;

    /** Declares a menu and the order of its sections; false (nothing changes) when the menu is
        declared already. */
    bool declare (const char* menu, std::vector<const char*> sections);
    /** Fills a declared section (replacing an earlier fill); false when the menu or the section was
        not declared. */
    bool add (const char* menu, const char* section, Fill fill);
    bool isFilled (const char* menu, const char* section) const;

    /** The menu with every filled section's items; empty for an undeclared menu. */
    juce::PopupMenu build (const char* menu, const RollContext& context, const RollMenuRequest& request) const;
    /** The section names of a menu in order (empty: not declared). */
    std::vector<const char*> sections (const char* menu) const;
    std::vector<std::string> menus() const;

private:
    struct Section
    {
        const char* name;
        Fill fill;
    };
    struct Menu
    {
        std::string name;
        std::vector<Section> sections;
    };
    const Menu* find (const char* menu) const;
    std::vector<Menu> declared;
};
} // namespace glimmerkey::pianoroll
