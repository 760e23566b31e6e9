/*
 * Switches an image between grey and normal by recolouring one material of its own, which Init
 * makes on first use.
 */
#include "widgets/ImageGray.h"

namespace hall {

void ImageGray::Awake() {
    Init();
    SetGray(isGray);
}

void ImageGray::Init() {
    if (!image) image = GetComponent<engine::Image>();
    if (m_grayMtl) return;
    m_grayMtl = std::make_unique<engine::Material>("UI/DefaultGray", engine::Color{});
    if (engine::Image* target = image.Get()) target->SetMaterial(m_grayMtl.get());
}

void ImageGray::SetGray(bool gray) {
    Init();
    isGray = gray;
    m_grayMtl->color = gray ? engine::Color{0, 0, 0, 1} : engine::Color{1, 1, 1, 1};
    // Set again on each call, because `image` may have been assigned after Init made the material.
    if (engine::Image* target = image.Get()) target->SetMaterial(m_grayMtl.get());
}

}  // namespace hall
