/*
 * Builds context menus from named sections: declare fixes their order, add sets the callback that
 * supplies a section's items, and build runs those callbacks afresh on each call. A menu must be
 * declared before add can fill it, since add creates no menus or sections.
 */
#include "pianoroll/core/RollMenuSections.h"

#include "pianoroll/core/NamedSteps.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
bool RollMenuSections::declare (const char* menu, std::vector<const char*> sections)
{
    // A repeated declaration leaves the first one and its fills untouched and records the name as
    // bound twice.
    if (find (menu) != nullptr)
    {
        namedStepsBoundTwice().push_back (menu);
        return false;
    }
    Menu m { menu, {} };
    // Section names are kept as pointers and must outlive this object, whereas the menu's name is
    // copied into a std::string.
    for (const auto* name : sections)
        m.sections.push_back ({ name, {} });
    declared.push_back (std::move (m));
    return true;
}

const RollMenuSections::Menu* RollMenuSections::find (const char* menu) const
{
    for (const auto& m : declared)
        if (m.name == menu)
            return &m;
    return nullptr;
}

bool RollMenuSections::add (const char* menu, const char* section, Fill fill)
{
    auto* m = const_cast<Menu*> (find (menu));
    if (! knownOrReported (m != nullptr, "menu", menu))
        return false;
    for (auto& s : m->sections)
        if (std::strcmp (s.name, section) == 0)
        {
            // The later fill wins, and the replacement is recorded.
            if (s.fill)
                namedStepsBoundTwice().push_back (section);
            s.fill = std::move (fill);
            return true;
        }
    return knownOrReported (false, "menuSection", section);
}

bool RollMenuSections::isFilled (const char* menu, const char* section) const
{
    if (const auto* m = find (menu))
        for (const auto& s : m->sections)
            if (std::strcmp (s.name, section) == 0)
                return static_cast<bool> (s.fill);
    return false;
}

juce::PopupMenu RollMenuSections::build (const char* menu, const RollContext& context, const RollMenuRequest& request) const
{
    juce::PopupMenu out;
    const auto* m = find (menu);
    if (m == nullptr)
        return out;
    for (const auto& s : m->sections)
    {
        if (! s.fill)
            continue;
        // The section fills a menu of its own first, so a separator is added only once it is known
        // to have items. If A and C add items and B adds none, the result is A, one separator, C.
        juce::PopupMenu part;
        s.fill (context, request, part);
        if (part.getNumItems() == 0)
            continue;
        if (out.getNumItems() > 0)
            out.addSeparator();
        // Only top-level items are walked; a submenu comes along inside its item.
        for (juce::PopupMenu::MenuItemIterator it (part); it.next();)
            out.addItem (it.getItem());
    }
    return out;
}

std::vector<const char*> RollMenuSections::sections (const char* menu) const
{
    std::vector<const char*> names;
    if (const auto* m = find (menu))
        for (const auto& s : m->sections)
            names.push_back (s.name);
    return names;
}

std::vector<std::string> RollMenuSections::menus() const
{
    std::vector<std::string> names;
    for (const auto& m : declared)
        names.push_back (m.name);
    return names;
}
} // namespace glimmerkey::pianoroll
