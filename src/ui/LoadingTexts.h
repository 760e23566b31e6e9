#pragma once

namespace hall {

// The loading flow's own texts, which live above this folder. The localisation manager sets
// them up once it has stored "Language"; whatever owns them hands them down
// (LocalizationManager::SetLoadingTexts).
class ILoadingTexts {
  public:
    virtual ~ILoadingTexts() = default;
    virtual void Init() = 0;
};

}  // namespace hall
