#include "views/synth/EditorRetirement.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plugin_window
{
namespace
{
void releaseEmbeddedWindows (juce::Component& component)
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* embedded = dynamic_cast<juce::XEmbedComponent*> (&component))
        embedded->removeClient();
   #endif
    for (auto* child : component.getChildren())
        releaseEmbeddedWindows (*child);
}

struct RetiredEditor
{
    std::uint64_t serial = 0; // not the address: a later editor may be given the same one
    std::unique_ptr<juce::Component> editor;
};

std::vector<RetiredEditor>& retiredEditors()
{
    static std::vector<RetiredEditor> editors; // message thread only
    return editors;
}

void deleteRetired (std::uint64_t serial)
{
    auto& editors = retiredEditors();
    const auto it = std::find_if (editors.begin(), editors.end(), [serial] (const auto& e) { return e.serial == serial; });
    if (it == editors.end())
        return; // deleted already, before its plug-in was unloaded
    auto doomed = std::move (*it);
    editors.erase (it);
}
} // namespace

void retireHostedEditor (std::unique_ptr<juce::Component> editor)
{
    if (editor == nullptr)
        return;
    releaseEmbeddedWindows (*editor);
    editor->setVisible (false);
    if (editor->isOnDesktop())
        editor->removeFromDesktop();
    else if (auto* parent = editor->getParentComponent())
        parent->removeChildComponent (editor.get());

    static std::uint64_t nextSerial = 0;
    const auto serial = ++nextSerial;
    retiredEditors().push_back ({ serial, std::move (editor) });
    if (! juce::MessageManager::callAsync ([serial] { deleteRetired (serial); }))
        deleteRetired (serial);
}

void deleteRetiredEditorsNow()
{
    auto doomed = std::move (retiredEditors());
    retiredEditors().clear();
    doomed.clear();
}
} // namespace plugin_window
