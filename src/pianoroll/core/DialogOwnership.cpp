#include "pianoroll/core/DialogOwnership.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
namespace
{
/** The dismissed dialogs whose posted deletion has not run yet (message thread only). Made with
    the first and deleted with the last, so it is younger than the framework's fonts, looks and
    desktop: a shutdown that comes before the posted calls deletes it, and the dialogs no call
    will delete any more, before those. A posted call left in the queue owns nothing. */
struct DismissedDialogs : juce::DeletedAtShutdown
{
    ~DismissedDialogs() override
    {
        // A dialog's destructor may dismiss another one: it lands in this list too.
        while (! dialogs.empty())
        {
            auto dialog = std::move (dialogs.back().dialog);
            dialogs.pop_back();
            dialog.reset();
        }
        if (current == this)
            current = nullptr;
    }

    struct Dismissed
    {
        std::uint64_t serial = 0; // not the address: a later dialog may be given the same one
        std::unique_ptr<juce::Component> dialog;
    };
    std::vector<Dismissed> dialogs;
    static inline DismissedDialogs* current = nullptr;
};

void deleteDismissed (std::uint64_t serial)
{
    auto* store = DismissedDialogs::current;
    if (store == nullptr)
        return; // the shutdown deleted it already
    auto& dialogs = store->dialogs;
    const auto found = std::find_if (dialogs.begin(), dialogs.end(), [serial] (const auto& d) { return d.serial == serial; });
    if (found == dialogs.end())
        return;
    auto doomed = std::move (found->dialog);
    dialogs.erase (found);
    doomed.reset();
    if (store->dialogs.empty() && DismissedDialogs::current == store)
        delete store;
}
} // namespace

void deleteDismissedDialogLater (std::unique_ptr<juce::Component> dialog)
{
    if (dialog == nullptr)
        return;
    if (DismissedDialogs::current == nullptr)
        DismissedDialogs::current = new DismissedDialogs();
    static std::uint64_t nextSerial = 0;
    const auto serial = ++nextSerial;
    DismissedDialogs::current->dialogs.push_back ({ serial, std::move (dialog) });
    juce::MessageManager::callAsync ([serial] { deleteDismissed (serial); });
}
} // namespace glimmerkey::pianoroll
