#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/localization/LocalizedElement.h"
#include "engine/ui/Text.h"

namespace hall {

// Fills named parameters into the translated text of its object: each time the localized
// element localizes, every key of `paramDic` (in insertion order) is replaced by its value.
// Setting or removing a parameter waits for the next localization.
class LocalizeParam : public engine::Component {
  public:
    const char* TypeName() const override { return "LocalizeParam"; }

    void SetParam(const std::string& key, const std::string& v);
    void RemoveParam(const std::string& key);
    // The element takes `term` (no secondary term) and localizes, filling the parameters in.
    void SetTerm(const std::string& term);
    // The parameters in insertion order.
    const std::vector<std::pair<std::string, std::string>>& paramDic() const { return m_paramDic; }

    engine::WeakRef<engine::LocalizedElement> localize;
    engine::WeakRef<engine::Text> text;

    void Awake() override;
    void OnDestroy() override;

    // Every occurrence of `key` in `text`, left to right, replaced by `value`.
    static std::string ReplaceAll(std::string text, const std::string& key, const std::string& value);

  private:
    void OnLocalize();

    std::vector<std::pair<std::string, std::string>> m_paramDic;
    engine::WeakRef<engine::LocalizedElement> m_subscribed;
    uint64_t m_listener = 0;
};

}  // namespace hall
