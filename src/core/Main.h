#pragma once

#include "engine/Component.h"

namespace hall {

// The entry component on the root object "Main": starts the shell before its first frame.
class Main : public engine::Component {
  public:
    const char* TypeName() const override { return "Main"; }
    void Start() override;
};

}  // namespace hall
