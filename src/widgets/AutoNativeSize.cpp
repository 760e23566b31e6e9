/*
 * Sets the assigned graphic, or else one found on its own object, to its native size at start.
 */
#include "widgets/AutoNativeSize.h"

namespace hall {

void AutoNativeSize::Start() {
    if (!image) image = GetComponent<engine::MaskableGraphic>();
    if (engine::MaskableGraphic* graphic = image.Get()) graphic->SetNativeSize();
}

}  // namespace hall
