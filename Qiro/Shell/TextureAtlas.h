#pragma once

namespace qiro {

// Qt Quick packs small images into a texture atlas as large as the window
// rounded up to powers of two: 2048 x 1024 at the window's first size, 8 MiB
// that Mesa's software OpenGL keeps in main memory. The kit's glyphs, marks
// and shadow slices fill a small part of it, so the atlas is 512 x 512; an
// image that does not fit gets a texture of its own, as a large one always
// does. A size set in the environment wins. Call before the first window.
void limitTextureAtlas();

}  // namespace qiro
