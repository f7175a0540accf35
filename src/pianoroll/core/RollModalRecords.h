#pragma once

#include "pianoroll/core/RollPress.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollState;
struct RollWheel;
struct RollPaintContext;
struct RollLayoutContext;
class RollLayout;

/** One modal or panel drawn inside the roll that takes input while it is open. Every member may
    be empty; an empty input member means the open modal takes that input and does nothing with it. */
struct RollModalRecord
{
    /** Whether it is open, for a panel whose folder keeps that itself. Empty: the registry keeps
        it (setModalOpen opens and closes it). */
    std::function<bool (const RollState&)> isOpen;
    /** A press while open: true when taken. Empty: every press is taken. */
    std::function<bool (const RollContext&, const RollPress&)> press;
    /** A key while open: true when taken. Empty, or false: the key goes on through the roll's
        keys, as only a modal whose text field is being typed into keeps every key. */
    std::function<bool (const RollContext&, const juce::KeyPress&)> key;
    /** A wheel event while open: true when taken. Empty: every wheel event is taken. */
    std::function<bool (const RollContext&, const RollWheel&)> wheel;
    /** Its paint pass, drawn only while open (the pass of that name in the paint order). */
    const char* paintPass = nullptr;
    std::function<juce::Rectangle<int> (const RollPaintContext&)> paint;
    /** Its hit rectangles, laid out only while open. */
    std::function<void (const RollLayoutContext&, RollLayout&)> layout;
    /** Closes it as its close button does, for Escape when it lies on top and its `key` did not
        take Escape. Empty: a modal the registry keeps open is closed by the registry. */
    std::function<void (const RollContext&)> close;
};

/** The roll's in-roll modals and input-taking panels, one record each, in the fixed order their
    presses are tried. "A modal is open" and "an open modal takes the press, key or wheel" are loops
    over the open records. Each record belongs to one press candidate of the press order (most to
    "inRollModals"); overlays (`blocksRoll`) also keep the tools and panels from seeing input.

    Open records are stacked in the order they opened (OpenStamps): the last opened is drawn on
    top of the others and gets the keys and the wheel first, and an overlay with another opened
    over it leaves its presses to that one. */
class RollModalRecords
{
public:
    RollModalRecords();

    /** Binds the record of that name; false when the order has no such name. */
    bool bind (const char* name, RollModalRecord record);
    /** Opens or closes a modal whose record leaves its open state to the registry. */
    void setOpen (const char* name, bool open);
    bool isBound (const char* name) const noexcept;
    /** Whether the modal can be shown: its record is bound and draws or takes input. A record
        that only reads its open flag would take every press and key unseen, so openers leave
        such a modal closed until its folder gives it a face. */
    bool canShow (const char* name) const noexcept;

    /** Whether an overlay (a modal that blocks the roll) is open. */
    bool anyOverlayOpen (const RollState& state) const;
    /** Whether the record of that name is bound and open. */
    bool isOpen (const char* name, const RollState& state) const;
    /** The names of the open records, in order. */
    std::vector<const char*> openNames (const RollState& state) const;

    /** The open records of the press candidate `candidate` get the press in order, except one
        under an overlay opened after it; true when one took it. */
    bool press (const char* candidate, const RollContext& context, const RollPress& press) const;
    /** The open records that leave the roll usable around them (the Scan Audio card, the link
        panel and its confirmation) are drawn over everything the roll's own candidates press, so
        they are offered the press first, the last opened first, down to the topmost overlay: the
        press candidate of the one that took it, or nullptr. */
    const char* pressOverRoll (const RollContext& context, const RollPress& press) const;
    /** The open overlays are offered the key, the last opened first; true when one's handler took it. */
    bool key (const RollContext& context, const juce::KeyPress& key) const;
    /** The last opened overlay takes the wheel event; true when taken. */
    bool wheel (const RollContext& context, const RollWheel& wheel) const;

    /** When the topmost open record opened (its OpenStamps number); 0 when none is open. With
        `overlaysOnly`, the topmost open overlay's. */
    unsigned topmostStamp (const RollState& state, bool overlaysOnly) const;
    /** Escape for the topmost open record: its key handler first, else its close (or the
        registry's, for one it keeps open). False when none is open or none of them took it. */
    bool closeTopmost (const RollContext& context, const juce::KeyPress& escape);

    /** The paint pass of the record `name`, stacked: alone it draws itself; with others open,
        the pass of the one latest in the paint order draws them all, the last opened on top,
        and the others draw nothing. Bound by RollRegistries::addModal. */
    juce::Rectangle<int> paintStacked (const char* name, const RollPaintContext& context) const;
    /** Where the record's paint pass lies in the paint order (RollRegistries::addModal). */
    void setPaintSlot (const char* name, int slot);

    struct Entry
    {
        const char* name;
        const char* candidate; ///< the press candidate that tries it
        bool blocksRoll;       ///< counts as an overlay
        RollModalRecord record;
        bool bound = false;
        bool open = false; ///< the open state, for a record without its own isOpen
        /** When it opened (OpenStamps), 0 while closed; noted on opening, or when a record that
            keeps its own open state is first seen open. */
        mutable unsigned stamp = 0;
        int paintSlot = -1;
    };
    const std::vector<Entry>& all() const noexcept { return entries; }

private:
    bool isOpen (const Entry& entry, const RollState& state) const;
    /** The open entries, the last opened last. */
    std::vector<const Entry*> openByStamp (const RollState& state) const;
    std::vector<Entry> entries;
};

/** Whether an in-roll overlay is open (never in a bare state, which has no modal records). */
bool isOverlayOpen (const RollState& state);
/** Whether the modal of that name is open (false in a bare state). */
bool isModalOpen (const RollState& state, const char* name);
/** Opens or closes the modal of that name (nothing in a bare state). */
void setModalOpen (RollState& state, const char* name, bool open);
} // namespace glimmerkey::pianoroll
