/*
 * Passes the roll's registries to the file drops first, then adds the drag-out gesture kind to
 * them.
 */
#include "pianoroll/transfer/TransferRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/transfer/DragOutGesture.h"
#include "pianoroll/transfer/FileDrops.h"

namespace glimmerkey::pianoroll
{
void registerTransfer (RollRegistries& r)
{
    filedrops::registerDrops (r);
    r.gestureKinds.add (dragOutKind);
}
} // namespace glimmerkey::pianoroll
