#pragma once

#include "engine/display/DisplayBackend.h"

namespace hall::engine {

// No window: nothing is drawn and no input arrives (CI, servers, tests of the flow).
class HeadlessDisplay : public DisplayBackend {
  public:
    bool Visible() const override { return false; }
    int width() const override { return 0; }
    int height() const override { return 0; }
    void PumpEvents(DisplayEvents&) override {}
    void Present(const DrawList&) override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

}  // namespace hall::engine
