#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/assets/Material.h"
#include "engine/ui/Image.h"

namespace hall {

// Greys an image out through the "UI/DefaultGray" shader: black material colour is grey,
// white is the image as it is.
class ImageGray : public engine::Component {
  public:
    const char* TypeName() const override { return "ImageGray"; }

    engine::WeakRef<engine::Image> image;
    bool isGray = false;

    void Init();
    void SetGray(bool isGray);
    engine::Material* grayMtl() const { return m_grayMtl.get(); }

    void Awake() override;

  private:
    // Created once per component and kept; the image holds it weakly.
    std::unique_ptr<engine::Material> m_grayMtl;
};

}  // namespace hall
