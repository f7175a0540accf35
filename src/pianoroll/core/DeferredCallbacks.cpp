#include "pianoroll/core/DeferredCallbacks.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"

#include <cmath>

namespace glimmerkey::pianoroll::deferred
{
void runStateMenuItem (const RollContext& context, int item, int stateId)
{
    auto* sequence = context.model.model();
    switch (item)
    {
        case 1: context.hooks.switchToSketchState (stateId); return;
        case 2: context.hooks.openStateRename (stateId); return;
        case 3:
            if (sequence != nullptr)
                sequence->keepOnlyState (stateId);
            break;
        case 4:
            if (sequence != nullptr)
                sequence->deleteState (stateId);
            break;
        default: return;
    }
    context.hooks.refreshStatesPanel();
}

void appendComponentLines (juce::StringArray& lines, juce::Component& root, juce::Point<int> point,
                           const juce::Component* roll, int depth)
{
    const int count = root.getNumChildComponents();
    for (int i = 0; i < count; ++i)
    {
        auto* child = root.getChildComponent (i);
        if (child == nullptr || ! child->isVisible())
            continue;
        const auto* top = child->getTopLevelComponent();
        const auto bounds = top != nullptr ? top->getLocalArea (child, child->getLocalBounds()) : child->getBounds();
        if (! bounds.contains (point))
            continue;
        juce::String line = juce::String::repeatedString (" ", 4 + 2 * depth) + juce::String (i) + "/" + juce::String (count)
                            + "  " + juce::String (typeid (*child).name());
        if (child->getName().isNotEmpty())
            line << " \"" << child->getName() << "\"";
        bool clicks = true, childClicks = true;
        child->getInterceptsMouseClicks (clicks, childClicks);
        line << "  bounds " << bounds.toString() << "  opaque " << (child->isOpaque() ? "Y" : "n") << "  alpha "
             << juce::String (child->getAlpha(), 2) << "  clickThrough "
             << (clicks ? "n" : "Y") << "  pixel ";
        if (child == roll)
            line << "(the roll - see [1])";
        else
        {
            const auto local = child->getLocalPoint (top, point);
            const auto snapshot = child->createComponentSnapshot (child->getLocalBounds(), false);
            if (snapshot.isValid() && snapshot.getBounds().contains (local))
                line << juce::String::toHexString ((juce::int64) snapshot.getPixelAt (local.x, local.y).getARGB()).paddedLeft ('0', 8).toUpperCase();
            else
                line << "-";
        }
        lines.add (line);
        appendComponentLines (lines, *child, point, roll, depth + 1);
    }
}

void attachInlineField (juce::TextEditor& field, std::function<void (bool)> commit, bool commitOnFocusLoss)
{
    auto once = std::make_shared<bool> (false);
    auto fire = [commit, once] (bool keep) {
        if (*once || ! commit)
            return;
        *once = true;
        commit (keep);
    };
    field.onReturnKey = [fire] { fire (true); };
    field.onEscapeKey = [fire] { fire (false); };
    if (commitOnFocusLoss)
        field.onFocusLost = [fire] { fire (true); };
}
} // namespace glimmerkey::pianoroll::deferred
