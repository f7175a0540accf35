#include "editor/header/LoopClick.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"

#include <cmath>

namespace glimmerkey::editor
{
bool LoopClick::selectionOffer (const PianoRollEditor& roll)
{
    const auto& marks = roll.state.marks;
    if (! marks.selectionActive || marks.selectionEnd - marks.selectionStart <= 1.0e-6)
        return false;
    return roll.loopMarkerGhosted || std::abs (roll.loopStartBeat - marks.selectionStart) >= 1.0e-6
           || std::abs (roll.loopEndBeat - marks.selectionEnd) >= 1.0e-6;
}

void LoopClick::setLoopMarkers (PianoRollEditor& roll, double start, double end)
{
    start = std::isfinite (start) ? juce::jmax (0.0, start) : 0.0;
    end = std::isfinite (end) ? juce::jmax (end, start + 1.0) : start + 1.0;
    roll.loopStartBeat = start;
    roll.loopEndBeat = end;
    roll.loopEndManual = true;
    roll.loopMarkerGhosted = false;
    roll.showToast ("Loop " + juce::String (start, 2) + " - " + juce::String (end, 2) + " b", 1500);
    roll.repaint();
}

void LoopClick::run (EditorContext& ctx)
{
    auto& roll = ctx.views.roll;
    if (selectionOffer (roll))
        setLoopMarkers (roll, roll.state.marks.selectionStart, roll.state.marks.selectionEnd);
    else if (! roll.loopEndManual && roll.loopMarkerGhosted)
        setLoopMarkers (roll, roll.loopStartBeat, roll.lastBarEndBeat());
    else
    {
        roll.loopMarkerGhosted = ! roll.loopMarkerGhosted;
        if (roll.loopMarkerGhosted)
            roll.showToast ("Loop off", 1500);
        else
            roll.showToast ("Loop on  " + juce::String (roll.loopStartBeat, 1) + " - " + juce::String (roll.playbackEndBeat(), 1) + " b",
                            1500);
        roll.repaint();
    }
    auto& button = ctx.views.loopButton;
    button.loopOn = ! roll.loopMarkerGhosted;
    button.selectionLoopAvailable = selectionOffer (roll);
    button.setTooltip (roll.loopButtonTip());
    button.repaint();
}
} // namespace glimmerkey::editor
