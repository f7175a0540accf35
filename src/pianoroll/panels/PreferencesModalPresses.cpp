/*
 * Turns pointer events over the open preferences card into scrolling, tab changes, slider moves
 * and row actions. A press can start a thumb drag or a slider drag, recorded in the struct modalOf
 * returns; drag then follows the running gesture and release ends it. Press, drag and hover each
 * ask currentLayout for the rectangles instead of keeping them between events. registerModal hands
 * these functions to the roll's registries.
 */
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/panels/BlockingModalDrags.h"
#include "pianoroll/panels/PreferencesModal.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/panels/RollLinks.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll::preferencesmodal
{
namespace
{
// The thumb's top can travel the bar's height less its own, and that travel maps onto 0 to
// maxScroll. With a bar at y 100, 200 high, a thumb 50 high and maxScroll 300, a pointer at 185
// with a grab of 10 gives (185 - 10 - 100) / 150 * 300 = 150. The floor of 1 avoids a division by
// zero when the thumb fills the bar.
void scrollTo (const RollContext& context, const PrefsLayout& l, float pointerY, float grab)
{
    const float range = juce::jmax (l.barArea.getHeight() - l.thumb.getHeight(), 1.0f);
    context.state.panels.preferencesModal.offset =
        juce::jlimit (0.0f, l.maxScroll, (pointerY - grab - l.barArea.getY()) / range * l.maxScroll);
}

/** Slider `index` follows the pointer; the value is used at once and saved at the release. */
void setSpeedFromPointer (const RollContext& context, const PrefsLayout& l, int index, float x)
{
    // Nothing changes when the current layout has no such slider. The preferences must exist, as
    // they are dereferenced below; press checks that before it starts a slider.
    for (const auto& item : l.items)
        if (item.kind == PrefsItem::Kind::slider && item.slider == index)
        {
            const float v = sliderValue (index, (x - item.track.getX()) / juce::jmax (1.0f, item.track.getWidth()));
            auto& p = *context.services.preferences;
            (index == 0 ? p.trackpadScrollSpeed : index == 1 ? p.mouseWheelSpeed : p.middleDragZoomSpeed) = v;
            return;
        }
}

// Press and hover share this test, so the hand cursor shows over the same rows that a press acts
// on.
bool isControl (const PrefsItem& item) noexcept
{
    return static_cast<bool> (item.press) || item.kind == PrefsItem::Kind::slider;
}
} // namespace

void open (const RollContext& context)
{
    setModalOpen (context.state, "preferences", true);
    modalOf (context) = {};
    if (context.services.preferences != nullptr)
        currentLayout (context); // the wheel scrolls within the card from the first event
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

void close (const RollContext& context)
{
    auto& panels = context.state.panels;
    setModalOpen (context.state, "preferences", false);
    // open leaves the offset alone, so this reset is what makes the next opening start at the top.
    panels.preferencesModal.offset = 0.0f;
    panels.preferencesModal.shown = false;
    modalOf (context) = {};
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

// The first hit wins, in this order: close button, scroll bar, tabs, rows, then the space outside
// the card. While the modal is open the answer is true even when nothing was hit.
bool press (const RollContext& context, const RollPress& press)
{
    if (! isModalOpen (context.state, "preferences") || context.services.preferences == nullptr)
        return false;
    const auto l = currentLayout (context);
    const auto at = press.point();
    auto& modal = modalOf (context);
    auto& scroll = context.state.panels.preferencesModal;

    if (l.close.contains (at))
    {
        close (context);
        return true;
    }
    if (l.maxScroll > 0.0f && l.barArea.contains (at))
    {
        auto thumb = l.thumb;
        if (! thumb.contains (at))
        {
            // Jump: the thumb's middle comes to the pointer; the drag then follows from there.
            scrollTo (context, l, at.y, thumb.getHeight() * 0.5f);
            // The layout dates from before the jump, so the local thumb is moved to match the new
            // offset.
            thumb.setY (l.barArea.getY() + scroll.offset / l.maxScroll * (l.barArea.getHeight() - thumb.getHeight()));
        }
        // Near the bar's ends the jump is cut short and the pointer is not at the thumb's middle.
        // A press 10 below the bar's top with a thumb 50 high leaves the offset at 0 and stores a
        // grab of 10, not 25, so the first drag event does not shift the content.
        modal.thumbGrab = juce::jlimit (0.0f, thumb.getHeight(), at.y - thumb.getY());
        modal.thumbDragging = true;
        context.host.repaintRoll();
        return true;
    }
    for (int i = 0; i < 5; ++i)
        if (l.tabs[(size_t) i].contains (at))
        {
            prefs::PreferenceAccessors (*context.services.preferences).setPrefsTab2 (i);
            // The old offset was measured against the previous tab's rows.
            scroll.offset = 0.0f;
            context.host.repaintRoll();
            return true;
        }
    // Rows scrolled out of the viewport cannot be pressed.
    if (l.viewport.contains (at))
        for (const auto& item : l.items)
        {
            if (! isControl (item) || ! item.bounds.contains (at))
                continue;
            if (item.kind == PrefsItem::Kind::slider)
            {
                // The slider stays active until the release, so the pointer may leave its row and
                // still move it.
                modal.activeSlider = item.slider;
                setSpeedFromPointer (context, l, item.slider, at.x);
            }
            else
                item.press (context);
            context.state.layoutStale = true;
            context.host.repaintRoll();
            return true;
        }
    if (! l.card.contains (at))
        close (context);
    return true;
}

bool drag (const RollContext& context, const RollPress& drag)
{
    auto& modal = modalOf (context);
    if (! isModalOpen (context.state, "preferences") || (! modal.thumbDragging && modal.activeSlider < 0))
        return false;
    const auto l = currentLayout (context);
    if (modal.thumbDragging && l.maxScroll > 0.0f)
        scrollTo (context, l, drag.y, modal.thumbGrab);
    if (modal.activeSlider >= 0)
        setSpeedFromPointer (context, l, modal.activeSlider, drag.x);
    context.host.repaintRoll();
    return true;
}

bool release (const RollContext& context)
{
    auto& modal = modalOf (context);
    if (! modal.thumbDragging && modal.activeSlider < 0)
        return false;
    // A thumb drag changes no preference, so it saves nothing. This test must come before
    // activeSlider returns to -1, which stands for no slider.
    if (modal.activeSlider >= 0 && context.services.preferences != nullptr)
        context.services.preferences->save();
    modal.activeSlider = -1;
    modal.thumbDragging = false;
    context.host.repaintRoll();
    return true;
}

bool hover (const RollContext& context, const RollPress& pointer)
{
    if (! isModalOpen (context.state, "preferences") || context.services.preferences == nullptr)
        return false;
    auto& modal = modalOf (context);
    // A plain move while a slider is active is handled as a drag, so the value keeps following the
    // pointer.
    if (modal.activeSlider >= 0)
        return drag (context, pointer);
    modal.pointer = pointer.point();
    const auto l = currentLayout (context);
    const auto at = pointer.point();
    bool onControl = l.close.contains (at) || l.barArea.contains (at);
    for (const auto& tab : l.tabs)
        onControl = onControl || tab.contains (at);
    if (l.viewport.contains (at))
        for (const auto& item : l.items)
            onControl = onControl || (isControl (item) && item.bounds.contains (at));
    context.host.setRollCursor (onControl ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    context.host.repaintRoll();
    return true;
}

void registerModal (RollRegistries& r)
{
    // The paint lambda keeps references to these two entries, so they must stay at the same
    // address for as long as the record can be painted.
    auto& modal = r.folderStates.get<PreferencesModalDrags>();
    auto& links = r.folderStates.get<RollLinks>();
    RollModalRecord record;
    record.press = preferencesmodal::press;
    // With no key handler of its own, every key goes on to the roll; Escape closes it as the
    // topmost modal.
    record.close = preferencesmodal::close;
    record.paintPass = "drawPreferencesModal";
    record.paint = [&modal, &links] (const RollPaintContext& c) { return paint (c, modal, links); };
    r.addModal ("preferences", std::move (record));
    r.folderStates.get<BlockingModalDrags>().steps.push_back (drag);
    r.releases.bind ("preferencesModal", [] (const RollContext& c, const RollPress&) {
        return release (c) ? ReleaseOutcome::thenTail : ReleaseOutcome::goOn;
    });
    r.hover.bindMove ("preferencesModal", hover);
}
} // namespace glimmerkey::pianoroll::preferencesmodal
