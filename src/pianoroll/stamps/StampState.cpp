#include "pianoroll/stamps/StampState.h"

namespace glimmerkey::pianoroll
{
bool warpMeshUsable (const FreeTransformState& mesh) noexcept
{
    return mesh.meshColumns > 0 && mesh.meshRows > 0
           && (long long) mesh.meshNodes.size() >= (long long) mesh.meshColumns * mesh.meshRows;
}
} // namespace glimmerkey::pianoroll
