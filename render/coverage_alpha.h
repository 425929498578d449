// The alpha of a transparent picture's sample: opaque wherever the scene drew, whatever alpha
// its lighting and texture left, told by the depth buffer.
#pragma once

namespace glintara {

// Sets alpha to 1 in every sample of the draw framebuffer whose depth is nearer than the far
// plane (drawn since the last depth clear to 1) and leaves colour, depth and the rest alone.
// Over a background cleared to alpha 0 the colours are then premultiplied by coverage, as a
// multisampled resolve and the blur's sum need them. Leaves the GL state as it found it.
void MarkDrawnOpaque();

}  // namespace glintara
