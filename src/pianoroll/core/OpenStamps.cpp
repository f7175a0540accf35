#include "pianoroll/core/OpenStamps.h"

#include "pianoroll/core/FloatingDialogPlacement.h"

namespace glimmerkey::pianoroll
{
namespace
{
const juce::Identifier stampProperty ("gkRollDialogOpenStamp"), closerProperty ("gkRollDialogCloser");

/** A dialog's way out, kept among its properties. */
struct Closer : juce::ReferenceCountedObject
{
    std::function<void()> close;
};

void stamp (juce::Component& dialog)
{
    dialog.getProperties().set (stampProperty, (juce::int64) nextOpenStamp());
}

/** A dialog raised again (opened while open) comes over what opened since; one put in a roll
    is fitted inside it at once. */
struct RollDialogWatch : juce::ComponentListener
{
    void componentBroughtToFront (juce::Component& dialog) override { stamp (dialog); }
    void componentParentHierarchyChanged (juce::Component& dialog) override
    {
        if (auto* parent = dialog.getParentComponent())
            fitDialogInside (dialog, parent->getLocalBounds());
    }
};
} // namespace

unsigned nextOpenStamp() noexcept
{
    static unsigned last = 0;
    return ++last;
}

void markRollDialog (juce::Component& dialog, std::function<void()> closeOnEscape)
{
    static RollDialogWatch watch;
    stamp (dialog);
    if (closeOnEscape)
    {
        auto* closer = new Closer();
        closer->close = std::move (closeOnEscape);
        dialog.getProperties().set (closerProperty, juce::var (closer));
    }
    dialog.removeComponentListener (&watch);
    dialog.addComponentListener (&watch);
}

unsigned openStampOf (const juce::Component& component)
{
    const auto* stamp = component.getProperties().getVarPointer (stampProperty);
    return stamp != nullptr ? (unsigned) (juce::int64) *stamp : 0u;
}

bool closeRollDialog (juce::Component& dialog)
{
    auto* closer = dynamic_cast<Closer*> (dialog.getProperties()[closerProperty].getObject());
    if (closer == nullptr || ! closer->close)
        return false;
    // A copy: closing may delete the dialog, and its properties with it.
    const auto close = closer->close;
    close();
    return true;
}
} // namespace glimmerkey::pianoroll
