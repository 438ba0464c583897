#include "platform/font_8x16.h"

namespace rowstack::platform {

// The glyph rows are generated once from Debian console fonts by
// tools/make_font.py; the file names the font of each, or "drawn" for those
// the script draws itself.
const std::array<Glyph, 256> kFont8x16 = {{
#include "platform/font_8x16.inc"
}};

}  // namespace rowstack::platform
