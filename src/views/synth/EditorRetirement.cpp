#include "views/synth/EditorRetirement.h"

#include "hosting/PluginDisposal.h"
#include "platform/LaterLoopRound.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plugin_window
{
namespace
{
using glimmerkey::hosting::PluginDisposal;

void releaseEmbeddedWindows (juce::Component& component)
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* embedded = dynamic_cast<juce::XEmbedComponent*> (&component))
        embedded->removeClient();
   #endif
    for (auto* child : component.getChildren())
        releaseEmbeddedWindows (*child);
}

void collectPlugins (juce::Component& component, std::vector<const juce::AudioProcessor*>& plugins)
{
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (&component))
        if (std::find (plugins.begin(), plugins.end(), &editor->processor) == plugins.end())
            plugins.push_back (&editor->processor);
    for (auto* child : component.getChildren())
        collectPlugins (*child, plugins);
}

struct RetiredEditor
{
    std::uint64_t serial = 0; // not the address: a later editor may be given the same one
    std::unique_ptr<juce::Component> editor; // null once deleted
    std::vector<const juce::AudioProcessor*> plugins; // held until a loop round after the editor's deletion
};

void letGoOfPlugins (const RetiredEditor& retired)
{
    for (auto* plugin : retired.plugins)
        PluginDisposal::editorDeleted (plugin);
}

/** The editors waiting for their posted deletion, and the deleted ones whose plug-ins wait for the
    next round of the event loop (message thread only). Made with the first one
    and deleted with the last, so it is always younger than the modules of the plug-ins it holds
    (their cache is made when the first plug-in loads): the framework's shutdown deletes it before
    them, and with it the editors no message will delete any more, each before its plug-ins. */
struct RetiredEditors : juce::DeletedAtShutdown
{
    ~RetiredEditors() override
    {
        if (current == this)
            current = nullptr;
        while (! editors.empty())
        {
            auto retired = std::move (editors.front());
            editors.erase (editors.begin());
            retired.editor.reset();
            letGoOfPlugins (retired);
        }
    }

    RetiredEditor* find (std::uint64_t serial)
    {
        const auto it = std::find_if (editors.begin(), editors.end(), [serial] (const auto& e) { return e.serial == serial; });
        return it != editors.end() ? &*it : nullptr;
    }

    std::vector<RetiredEditor> editors;
    static inline RetiredEditors* current = nullptr;
};

RetiredEditor* findRetired (std::uint64_t serial)
{
    // None when the framework's shutdown deleted them already.
    return RetiredEditors::current != nullptr ? RetiredEditors::current->find (serial) : nullptr;
}

/** Its plug-ins may go now. */
void releaseRetired (std::uint64_t serial)
{
    auto* store = RetiredEditors::current;
    auto* found = findRetired (serial);
    if (found == nullptr)
        return;
    auto retired = std::move (*found);
    auto& editors = store->editors;
    editors.erase (editors.begin() + (found - editors.data()));
    if (editors.empty())
        delete store; // a plug-in going below may have an editor retired into a new one
    letGoOfPlugins (retired);
}

/** Deletes the editor, and lets its plug-ins go in a later round of the event loop. Deleting the
    editor makes the plug-in take its file descriptors off the loop, but the round under way still
    calls those that were ready when it began, through the framework's hosting object that goes
    with the last hosted plug-in. */
void deleteRetired (std::uint64_t serial)
{
    auto* found = findRetired (serial);
    if (found == nullptr)
        return;
    auto editor = std::move (found->editor);
    editor.reset();
    glimmerkey::platform::runInALaterLoopRound ([serial] { releaseRetired (serial); });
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
    RetiredEditor retired;
    retired.serial = serial;
    retired.editor = std::move (editor);
    collectPlugins (*retired.editor, retired.plugins);
    for (auto* plugin : retired.plugins)
        PluginDisposal::holdForEditor (plugin);

    if (RetiredEditors::current == nullptr)
        RetiredEditors::current = new RetiredEditors();
    RetiredEditors::current->editors.push_back (std::move (retired));
    if (! juce::MessageManager::callAsync ([serial] { deleteRetired (serial); }))
        deleteRetired (serial);
}

void deleteRetiredEditorsNow()
{
    if (RetiredEditors::current == nullptr)
        return;
    std::vector<std::uint64_t> waiting;
    for (const auto& retired : RetiredEditors::current->editors)
        if (retired.editor != nullptr)
            waiting.push_back (retired.serial);
    for (const auto serial : waiting)
        deleteRetired (serial); // their posted deletions find them gone
}

int retiredEditorCount()
{
    if (RetiredEditors::current == nullptr)
        return 0;
    const auto& editors = RetiredEditors::current->editors;
    return (int) std::count_if (editors.begin(), editors.end(), [] (const auto& e) { return e.editor != nullptr; });
}
} // namespace plugin_window
