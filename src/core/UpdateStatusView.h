#pragma once

#include <mutex>
#include <string>

#include "core/Base.h"

namespace hall {

// Shows the latest update status text (set from any thread) as a label in every GUI pass.
class UpdateStatusView : public View {
  public:
    const char* TypeName() const override { return "UpdateStatusView"; }
    void Awake() override;
    void OnMessage(IMessage& message) override;
    void OnGUI() override;
    std::string Text();

  private:
    std::mutex m_textLock;  // guards m_text
    std::string m_text;
};

}  // namespace hall
