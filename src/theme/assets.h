#pragma once

namespace vorn {

// Registers the app's bundled images. The resources live in a static library,
// whose initialiser the linker would otherwise drop; call before the first use.
void ensureAssets();

}  // namespace vorn
