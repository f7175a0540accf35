// The effect mixer's pointer input: presses, drags, double clicks, hover and the wheel, the
// right-click menu of an effect slot and the mix-automation menu of its MIX knob.
#include "views/mixer/FxMixerPanel.h"

#include "hosting/FxChainControls.h"
#include "hosting/MidiGeneratorControls.h"
#include "prefs/Preferences.h"
#include "processor/OutputMonitors.h"
#include "views/mixer/FxEditorFrame.h"
#include "views/mixer/FxEditorWindow.h"
#include "views/synth/DetachedSynthWindow.h"
#include "uikit/MenuPlacement.h"

#include <cmath>

namespace
{
// Values of dragMode. Idle is 1, and 0 is a real drag, so test against idleDrag and not against
// zero.
constexpr int idleDrag = 1, instrumentKnobDrag = 0, panelMoveDrag = 2, masterFaderDrag = 3, mixKnobDrag = 4, gainFaderDrag = 5,
              stripReorderDrag = 6;
// Menu item ids start at 1 because JUCE reports 0 for a menu that was dismissed.
constexpr int openEditorItem = 1, bypassItem = 2, moveUpItem = 5, moveDownItem = 6, replaceItem = 7, removeItem = 8;

float dbToGain (float db)
{
    // 0 dB gives 1, -20 dB gives 0.1 and 6 dB about 2. The result stays above zero, so no fader
    // setting here mutes completely.
    return std::pow (10.0f, db / 20.0f);
}

juce::Rectangle<float> grownVertically (juce::Rectangle<float> r, float by)
{
    // Widens the grab area up and down but not sideways, because a click on the gain fader turns
    // its x position into a value.
    return r.expanded (0.0f, by);
}
} // namespace

bool FxMixerPanel::isOccupied (int slot) const
{
    // True also means that the chain exists and the index is in range; the code below uses the
    // chain unchecked after this test. A placeholder for a missing plug-in does not count as
    // occupied.
    return slotPlugin (slot) != nullptr;
}

void FxMixerPanel::exchangeHolders (int a, int b)
{
    // Open editors follow their plug-ins to the new slot.
    std::swap (editorWindows[(size_t) a], editorWindows[(size_t) b]);
    std::swap (editorFrames[(size_t) a], editorFrames[(size_t) b]);
}

void FxMixerPanel::swapSlots (int a, int b)
{
    if (sources.chain == nullptr || ! juce::isPositiveAndBelow (a, 4) || ! juce::isPositiveAndBelow (b, 4) || a == b)
        return;
    // The chain and the editor holders must change together, or a slot's frame would show the
    // other slot's plug-in.
    sources.chain->exchangeSlots (a, b);
    exchangeHolders (a, b);
    // The frames' and windows' callbacks name a slot index: give them the one they moved to.
    for (const int slot : { a, b })
    {
        juce::Component::SafePointer<FxMixerPanel> self (this);
        const auto midiOn = [self, slot] { return self != nullptr && self->slotPlugin (slot) != nullptr && self->sources.chain->slotMidiInput (slot); };
        const auto midiToggle = [self, slot] (bool on) {
            if (self != nullptr && self->slotPlugin (slot) != nullptr)
                self->sources.chain->setSlotMidiInput (slot, on);
        };
        if (auto* frame = editorFrames[(size_t) slot].get())
        {
            frame->onClose = [self, slot] { juce::MessageManager::callAsync ([self, slot] { if (self != nullptr) self->closeEditorFrame (slot); }); };
            frame->onPopOut = [self, slot] { juce::MessageManager::callAsync ([self, slot] { if (self != nullptr) self->popOutEditor (slot); }); };
            frame->isMidiOn = midiOn;
            frame->onMidiToggle = midiToggle;
        }
        if (auto* window = editorWindows[(size_t) slot].get())
        {
            window->onClose = [self, slot] {
                if (self != nullptr)
                    self->editorWindows[(size_t) slot].reset();
            };
            // onPinChanged is left as it is: it refers to the window itself and not to a slot.
            window->host().onRedock = [self, slot] { juce::MessageManager::callAsync ([self, slot] { if (self != nullptr) self->redockEditor (slot); }); };
            window->host().isMidiOn = midiOn;
            window->host().onMidiToggle = midiToggle;
        }
    }
}

void FxMixerPanel::setSlotGainFromX (float x)
{
    // A drag can outlast its plug-in, and mouseDrag() calls this without a check of its own.
    if (! isOccupied (dragSlot))
        return;
    const auto f = areas.gainFaderAreas[(size_t) dragSlot];
    // The track has a margin of one pixel at each end and runs from -24 to +6 dB. On a fader 102
    // wide, a point 81 from its left edge gives p = 0.8, which is 0 dB.
    const float p = juce::jlimit (0.0f, 1.0f, (x - f.getX() - 1.0f) / (f.getWidth() - 2.0f));
    sources.chain->setSlotGain (dragSlot, dbToGain (30.0f * p - 24.0f));
    repaint();
}

//==============================================================================
void FxMixerPanel::mouseMove (const juce::MouseEvent& e)
{
    updateLayout();
    const auto p = e.position;
    int zone = 0, slot = -1;
    // The first match wins, so the close button has to be tested before the title bar, as in
    // mouseDown(). Zones: 2 close, 1 title bar, 5 generator or instrument name, 4 master fader, 3
    // a strip, 0 elsewhere.
    if (areas.closeButtonArea.contains (p))
        zone = 2;
    else if (p.y < 30.0f * areas.scale)
        zone = 1;
    else if (areas.midiGenArea.contains (p) || areas.instrumentNameArea.contains (p))
        zone = 5;
    else if (areas.masterFaderArea.contains (p))
        zone = 4;
    else
        for (int i = 0; i < 4 && slot < 0; ++i)
            if (areas.stripAreas[(size_t) i].contains (p))
            {
                zone = 3;
                slot = i;
            }
    // The remove cross lights up under the pointer, so a move over it repaints too.
    const auto overRemove = [this] (juce::Point<float> at) {
        for (const auto& r : areas.removeAreas)
            if (r.contains (at))
                return true;
        return false;
    };
    // Compares with the previous pointer position, so it has to run before `mouse` is overwritten.
    const bool removeChanged = overRemove (p) != overRemove (mouse);
    mouse = p;
    if (zone == hoverZone && slot == hoverSlot && ! removeChanged)
        return;
    hoverZone = zone;
    hoverSlot = slot;
    // The title bar and the empty background keep the normal arrow.
    setMouseCursor (zone >= 2 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void FxMixerPanel::mouseExit (const juce::MouseEvent&)
{
    // A point outside the panel, so that no remove cross stays lit at the next paint.
    mouse = { -1.0f, -1.0f };
    if (hoverZone == 0)
        return;
    hoverZone = 0;
    hoverSlot = -1;
    repaint();
}

void FxMixerPanel::mouseDown (const juce::MouseEvent& e)
{
    updateLayout();
    const float s = areas.scale;
    const auto p = e.position;
    // A press starts from a clean state; the branches below set a drag mode only where a drag can
    // follow.
    dragMode = idleDrag;
    clickSlot = -1;
    auto* chain = sources.chain;
    auto* gen = sources.generator;
    // Judged by name and not by isLoaded(): a generator that has a name but is not loaded can
    // still be removed or bypassed, while openMidiGenEditor() does nothing for it.
    const bool generatorPresent = gen != nullptr && gen->getName().isNotEmpty();

    if (areas.closeButtonArea.contains (p))
    {
        if (onClose)
            onClose();
        return;
    }
    if (p.y < 30.0f * s)
    {
        dragMode = panelMoveDrag;
        // The grab point in the panel's own coordinates; mouseDrag() keeps it under the pointer.
        dragStartMouse = e.getPosition();
        return;
    }
    // The remove and bypass buttons are tested before the generator's whole area, which would
    // otherwise take their clicks.
    if (generatorPresent && areas.midiGenRemoveArea.contains (p))
    {
        // The editor has to go before the plug-in it belongs to is unloaded.
        closeMidiGenWindow();
        gen->unload();
        repaint();
        return;
    }
    if (generatorPresent && areas.midiGenBypassArea.contains (p))
    {
        gen->setBypassed (! gen->isBypassed());
        repaint();
        return;
    }
    if (areas.midiGenArea.contains (p))
    {
        if (generatorPresent)
            openMidiGenEditor();
        else
            showMidiGeneratorPicker();
        return;
    }
    // The grab area is three units larger on each side than the knob, and it is tested before the
    // instrument name.
    if (areas.instrumentKnobArea.expanded (3.0f * s).contains (p))
    {
        dragMode = instrumentKnobDrag;
        dragStartY = p.y;
        // Drags are measured in dB from the value at the press. Without a chain the start is a
        // gain of 1, and mouseDrag() then changes nothing.
        dragStartDb = glimmerkey::processor::gainToDb (chain != nullptr ? chain->generatorGainValue() : 1.0f, -24.0f);
        return;
    }
    if (areas.instrumentNameArea.contains (p))
    {
        if (onInstrumentClicked)
            onInstrumentClicked();
        return;
    }
    int i = -1;
    for (int k = 0; k < 4 && i < 0; ++k)
        if (areas.stripAreas[(size_t) k].contains (p))
            i = k;
    if (i < 0)
    {
        if (areas.masterFaderArea.contains (p))
        {
            dragMode = masterFaderDrag;
            dragStartDb = glimmerkey::processor::gainToDb (chain != nullptr ? chain->masterGainValue() : 1.0f, -60.0f);
            dragStartX = p.x;
        }
        else if (areas.meterArea.contains (p))
        {
            // A click on the meter clears the clip light and both peak values.
            meterState.clipLatched = false;
            meterState.peakLeft = meterState.peakRight = 0.0f;
            repaint();
        }
        return;
    }
    const auto& strip = areas.stripAreas[(size_t) i];
    const auto& knob = areas.mixKnobAreas[(size_t) i];
    const bool right = e.mods.isRightButtonDown();
    // A kept slot whose plug-in is missing can still be cleared.
    if (! right && chain != nullptr && areas.removeAreas[(size_t) i].contains (p) && (isOccupied (i) || chain->slotIsPlaceholder (i)))
    {
        chain->unloadSlot (i);
        // Removing or bypassing an effect can change the chain's delay, so the latency is
        // refreshed after both.
        refreshLatency();
        repaint();
        return;
    }
    if (isOccupied (i) && ! right)
    {
        // The parts of an occupied strip are tested in order: mix knob, gain fader, the bypass
        // area in the left 18 units, the drag handle, then the rest.
        if (knob.expanded (3.0f * s).contains (p))
        {
            dragMode = mixKnobDrag;
            dragSlot = i;
            dragStartY = p.y;
            dragStartMix = chain->slotMix (i);
        }
        else if (grownVertically (areas.gainFaderAreas[(size_t) i], 3.0f * s).contains (p))
        {
            dragMode = gainFaderDrag;
            dragSlot = i;
            setSlotGainFromX (p.x); // a click jumps the gain to where it landed
        }
        else if (p.x < strip.getX() + 18.0f * s)
        {
            chain->setSlotBypassed (i, ! chain->slotBypassed (i));
            refreshLatency();
            repaint();
        }
        else if (p.x >= knob.getX() - 28.0f * s && p.x < knob.getX() - 4.0f * s)
        {
            dragMode = stripReorderDrag;
            dragSlot = i;
            clickSlot = -1;
        }
        else
        {
            // The rest of the strip serves as click and drag at once: mouseUp() opens the editor
            // if clickSlot is still set by then.
            dragMode = stripReorderDrag;
            dragSlot = i;
            clickSlot = i;
            dragStartY = p.y;
        }
        return;
    }
    if (isOccupied (i) && right)
    {
        // Both menus are asynchronous, so the panel may be gone when the answer comes.
        juce::Component::SafePointer<FxMixerPanel> self (this);
        if (knob.expanded (3.0f * s).contains (p))
        {
            juce::PopupMenu menu;
            menu.addItem (1, "Automate Mix in Expression Lane");
            menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besidePoint (menu, e.getScreenPosition(), this, 2), [self, i] (int id) {
                if (id == 1 && self != nullptr)
                    self->automateMix (i);
            });
        }
        else
        {
            auto menu = slotMenu (i);
            menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, *this), [self, i] (int id) {
                if (self != nullptr)
                    self->handleSlotMenu (i, id);
            });
        }
        return;
    }
    // A left click on a slot without a plug-in opens the picker, also for a placeholder clicked
    // outside its remove cross. A right click there does nothing.
    if (! right)
        openEffectPicker (i);
}

void FxMixerPanel::mouseDrag (const juce::MouseEvent& e)
{
    // The drag distances below are divided by the scale, so a zero scale is replaced by 1.
    const float s = areas.scale > 0.0f ? areas.scale : 1.0f;
    const bool fine = e.mods.isShiftDown();
    auto* chain = sources.chain;
    const auto p = e.position;
    // Tells the listener which control moved: owner -1 for the generator and master gains,
    // otherwise the slot; target -2 marks a mix and -1 a gain.
    const auto moved = [this] (int target, int owner, const juce::String& name) {
        if (onControlMoved)
            onControlMoved (target, owner, name);
    };
    switch (dragMode)
    {
        case instrumentKnobDrag:
            if (chain != nullptr)
            {
                // At scale 1, four pixels up add 1 dB; Shift slows this to 0.06 dB a pixel. The
                // distance counts from the press, so a pointer that went past the limit must come
                // back over the surplus before the value changes.
                const float db = juce::jlimit (-24.0f, 6.0f, (dragStartY - p.y) * (fine ? 0.06f : 0.25f) / s + dragStartDb);
                chain->setGeneratorGain (dbToGain (db));
                moved (-1, -1, "GEN");
                repaint();
            }
            break;
        case panelMoveDrag:
            if (auto* parent = getParentComponent())
            {
                // The event position is relative to the panel, which moves too, so the panel's
                // position is added. A panel at (100, 50) grabbed at (20, 10), with the pointer
                // now at (25, 10), goes to (105, 50).
                auto at = e.getPosition() + getPosition() - dragStartMouse;
                const int pw = parent->getWidth(), ph = parent->getHeight();
                // A panel wider than its parent stays at the left edge.
                at.x = at.x < 0 ? 0 : juce::jmin (at.x, juce::jmax (0, pw - getWidth()));
                // The title bar stays reachable when the window is lower than the panel.
                const int limit = ph >= getHeight() ? ph - getHeight() : ph - (int) (30.0f * s);
                // In a parent 300 high, a panel of 400 may go down to y = 270 at scale 1, which
                // leaves the 30 units of its title bar in view.
                at.y = at.y < 0 ? 0 : juce::jmin (at.y, juce::jmax (0, limit));
                setTopLeftPosition (at);
                if (onDragMoved)
                    onDragMoved (at);
            }
            break;
        case masterFaderDrag:
            if (chain != nullptr)
            {
                // Moves sideways and more slowly than the knob: 50 pixels to the right add 6 dB at
                // scale 1.
                const float db = juce::jlimit (-24.0f, 6.0f, (p.x - dragStartX) * (fine ? 0.03f : 0.12f) / s + dragStartDb);
                chain->setMasterGain (dbToGain (db));
                moved (-1, -1, "MASTER");
                repaint();
            }
            break;
        case mixKnobDrag:
            if (isOccupied (dragSlot))
            {
                // The full range takes 130 units of travel: from 0.2, moving up 65 pixels at scale
                // 1 gives 0.7. Shift has no effect here.
                chain->setSlotMix (dragSlot, juce::jlimit (0.0f, 1.0f, (dragStartY - p.y) / (130.0f * s) + dragStartMix));
                moved (-2, dragSlot, slotLaneName (dragSlot) + " Mix");
                repaint();
            }
            break;
        case gainFaderDrag:
            setSlotGainFromX (p.x);
            if (isOccupied (dragSlot))
                moved (-1, dragSlot, "GAIN");
            break;
        case stripReorderDrag:
        {
            // The click stays cancelled even if the pointer returns to where it started.
            if (std::abs (p.y - dragStartY) > 10.0f * s)
                clickSlot = -1; // the release will not open an editor
            int j = -1;
            // The dragged plug-in's own strip is skipped, so nothing happens until the pointer
            // reaches another one.
            for (int k = 0; k < 4 && j < 0; ++k)
                if (k != dragSlot && areas.stripAreas[(size_t) k].contains (p))
                    j = k;
            // A plug-in is never dragged into an empty slot.
            if (j < 0 || ! isOccupied (j))
                break;
            swapSlots (dragSlot, j);
            // The drag follows the plug-in to its new slot, so one long drag can swap it past
            // several strips in turn.
            dragSlot = j;
            repaint();
            break;
        }
        default: break;
    }
}

void FxMixerPanel::mouseUp (const juce::MouseEvent&)
{
    // Reached for a press on the strip's body that did not travel far enough to cancel the click.
    if (dragMode == stripReorderDrag && clickSlot >= 0)
        openSlotEditor (clickSlot);
    // Reports the final position once, after the onDragMoved calls made along the way.
    if (dragMode == panelMoveDrag && onDragEnded)
        onDragEnded (getPosition());
    // Also lets the wheel work again, as mouseWheelMove() ignores events during a drag.
    dragMode = idleDrag;
    dragSlot = clickSlot = -1;
    repaint();
}

void FxMixerPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    updateLayout();
    auto* chain = sources.chain;
    if (chain == nullptr)
        return;
    const float s = areas.scale;
    const auto p = e.position;
    bool matched = true;
    // A gain of 1 is 0 dB. JUCE delivers the presses before the double click, so a value set by
    // those is overwritten by this reset.
    if (areas.masterFaderArea.contains (p))
        chain->setMasterGain (1.0f);
    else if (areas.instrumentKnobArea.expanded (3.0f * s).contains (p))
        chain->setGeneratorGain (1.0f);
    else
    {
        matched = false;
        for (int i = 0; i < 4 && ! matched; ++i)
        {
            if (! isOccupied (i))
                continue;
            // The same enlarged areas as in mouseDown(), so a spot that starts a drag also accepts
            // the double click.
            if (areas.mixKnobAreas[(size_t) i].expanded (3.0f * s).contains (p))
            {
                chain->setSlotMix (i, 1.0f);
                matched = true;
            }
            else if (grownVertically (areas.gainFaderAreas[(size_t) i], 3.0f * s).contains (p))
            {
                chain->setSlotGain (i, 1.0f);
                matched = true;
            }
        }
    }
    if (matched)
        repaint();
}

void FxMixerPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (dragMode != idleDrag)
        return;
    updateLayout();
    const auto now = juce::Time::getMillisecondCounter();
    int target = wheelSlot;
    // For 600 ms after the last event the wheel keeps hold of the plug-in it was moving, wherever
    // the pointer is. After a swap another plug-in lies under the pointer, and choosing by
    // position would move that one back.
    if (! juce::isPositiveAndBelow (wheelSlot, 4) || now - wheelTime > 600 || ! isOccupied (wheelSlot))
    {
        target = -1;
        for (int k = 0; k < 4 && target < 0; ++k)
            if (areas.stripAreas[(size_t) k].contains (e.position))
                target = k;
        if (target < 0)
        {
            wheelSlot = -1;
            wheelAccumulator = 0.0f;
            return;
        }
    }
    // An empty strip under the pointer drops the hold and the distance collected so far.
    if (! isOccupied (target))
    {
        wheelSlot = -1;
        wheelAccumulator = 0.0f;
        return;
    }
    wheelTime = now;
    wheelSlot = target;
    // Small steps add up until they reach 0.9: one event of 0.5 does nothing, a second one
    // triggers a move. A positive delta moves the plug-in up.
    wheelAccumulator += wheel.deltaY;
    int direction = 0;
    if (wheelAccumulator >= 0.9f)
        direction = -1;
    else if (wheelAccumulator <= -0.9f)
        direction = 1;
    if (direction == 0)
        return;
    // Cleared before the neighbour is checked, so a move that turns out to be impossible uses up
    // the distance as well.
    wheelAccumulator = 0.0f;
    const int d = target + direction;
    if (! juce::isPositiveAndBelow (d, 4) || ! isOccupied (d))
        return;
    swapSlots (target, d);
    // The hold and the highlight go along with the plug-in by hand, because the pointer itself has
    // not moved and no mouseMove() need follow.
    wheelSlot = d;
    hoverZone = 3;
    hoverSlot = d;
    repaint();
}

//==============================================================================
juce::PopupMenu FxMixerPanel::slotMenu (int i) const
{
    juce::PopupMenu menu;
    const bool bypassed = isOccupied (i) && sources.chain->slotBypassed (i);
    menu.addItem (openEditorItem, "Open Editor");
    menu.addItem (bypassItem, bypassed ? "Enable" : "Bypass");
    menu.addSeparator();
    // Moves are offered only towards an occupied neighbour, the same rule that dragging and the
    // wheel follow.
    menu.addItem (moveUpItem, "Move Up", i > 0 && isOccupied (i - 1));
    menu.addItem (moveDownItem, "Move Down", i < 3 && isOccupied (i + 1));
    menu.addItem (replaceItem, "Replace...");
    menu.addSeparator();
    menu.addItem (removeItem, "Remove");
    return menu;
}

void FxMixerPanel::handleSlotMenu (int i, int id)
{
    // The menu is asynchronous: the slot may have changed while it was open.
    if (id == 0 || ! isOccupied (i))
        return;
    // The occupancy test above has shown that the chain exists.
    auto& chain = *sources.chain;
    switch (id)
    {
        case openEditorItem: openSlotEditor (i); break;
        case bypassItem:
            chain.setSlotBypassed (i, ! chain.slotBypassed (i));
            refreshLatency();
            break;
        case moveUpItem:
        case moveDownItem:
        {
            // A plug-in never moves into an empty slot: the neighbour may have gone meanwhile.
            const int d = i + (id == moveUpItem ? -1 : 1);
            if (juce::isPositiveAndBelow (d, 4) && isOccupied (d))
                swapSlots (i, d);
            break;
        }
        case replaceItem: openEffectPicker (i); break;
        case removeItem:
            sources.chain->unloadSlot (i);
            refreshLatency();
            break;
        default: return;
    }
    repaint();
}

juce::String FxMixerPanel::slotLaneName (int i) const
{
    // A slot without a name falls back to its number counted from 1, so slot 0 becomes "FX 1".
    return sources.chain != nullptr && sources.chain->slotName (i).isNotEmpty() ? sources.chain->slotName (i) : "FX " + juce::String (i + 1);
}

void FxMixerPanel::automateMix (int i)
{
    if (! isOccupied (i) || ! sources.mapMixToMacro)
        return;
    const auto name = slotLaneName (i);
    const auto laneName = name + " Mix";
    // The mapping gets the plain name, the lane the one with " Mix" added. A negative result means
    // there is no parameter to show, and no lane is requested.
    const int parameter = sources.mapMixToMacro (i, name);
    if (parameter >= 0 && onAutomateMix)
        onAutomateMix (parameter, laneName);
}
