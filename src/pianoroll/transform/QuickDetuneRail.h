#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::model
{
class EditTransaction;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollPaintContext;
struct QuickDetuneState;
class RollGeometry;

/** The rail's one edit transaction, opened when it arms: Apply commits the voices as one undo
    step, Cancel rolls back to the note exactly (no undo or redo entry is touched). */
struct QuickDetuneSessionState
{
    std::unique_ptr<model::EditTransaction> transaction;
    bool hooksBound = false;
};

/** Where the rail, its panel and the panel's buttons go for the armed rail. */
struct QuickDetuneLayout
{
    juce::Rectangle<float> rail, panel, minus, count, plus, apply, cancel;
};
QuickDetuneLayout layoutQuickDetune (const QuickDetuneState& rail, const RollGeometry& geometry);

namespace quickdetune
{
/** A Pencil press on the selection box's top or bottom middle handle of one flat note arms the
    rail (the note becomes its voices); false when it does not qualify. */
bool armQuickDetune (const RollContext& context, int handle);
void rebuildQuickDetuneVoices (const RollContext& context);
void applyQuickDetune (const RollContext& context);
void cancelQuickDetune (const RollContext& context);

bool quickDetuneMouseDown (const RollContext& context, const RollPress& press);
bool quickDetuneMouseDrag (const RollContext& context, const RollPress& drag);
bool quickDetuneMouseUp (const RollContext& context);
bool quickDetuneMouseMove (const RollContext& context, const RollPress& pointer);
bool quickDetuneKeyPressed (const RollContext& context, const juce::KeyPress& key);

/** The rail, its panel and the voices being pulled; nothing while the rail is not armed. */
juce::Rectangle<int> drawQuickDetune (const RollPaintContext& c, const QuickDetuneState& rail);
} // namespace quickdetune
} // namespace glimmerkey::pianoroll
