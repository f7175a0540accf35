#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;

/** The right press in the note grid: on a note it selects it and arms the note menu (opened at
    the release), on a selection of several notes it opens the multi-note menu, on a ghosted note
    the ghost menu, and on empty grid it clears the selection. With the Point tool and several
    pitch points selected, a press off a point offers to join them instead. */
namespace rightpress
{
bool press (const RollContext& context, const RollPress& press);

/** Fills the multi-note menu's sections whose commands live here. */
void registerMultiNoteSections (RollRegistries& r);

/** The ids of the two-item menu over a ghosted note. */
enum GhostItem : int
{
    unghostNote = 1,
    deleteGhost = 2
};
void runGhostItem (const RollContext& context, int noteId, int chosen);

/** The id of the one-item menu the Point tool's right press opens over several selected points. */
constexpr int joinSelectedPoints = 1;
} // namespace rightpress
} // namespace glimmerkey::pianoroll
