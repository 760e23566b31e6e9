/*
 * Takes status texts from update notifications and keeps the latest one for drawing. Message
 * handling and drawing share the text only under its lock.
 */
#include "core/UpdateStatusView.h"

#include "core/ManagerKeys.h"
#include "engine/Engine.h"

namespace hall {

namespace {
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {
        NotificationNames::UPDATE_MESSAGE, NotificationNames::UPDATE_EXTRACT,
        NotificationNames::UPDATE_DOWNLOAD, NotificationNames::UPDATE_PROGRESS};
    return names;
}
}  // namespace

void UpdateStatusView::Awake() {
    RemoveMessage(this, Names());
    RegisterMessage(this, Names());
}

// A name outside the list is ignored; a body without text empties the label.
void UpdateStatusView::OnMessage(IMessage& message) {
    for (auto& name : Names()) {
        if (message.Name() != name) continue;
        std::lock_guard<std::mutex> lock(m_textLock);
        m_text = BodyText(message.Body()).value_or("");
        return;
    }
}

// Returns a copy made under the lock, so drawing does not hold up a sender.
std::string UpdateStatusView::Text() {
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_text;
}

void UpdateStatusView::OnGUI() {
    engine::Engine::Current().gui().Label({10, 120, 960, 50}, Text());
}

}  // namespace hall
