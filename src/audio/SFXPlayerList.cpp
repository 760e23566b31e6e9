/*
 * Holds weak references to an effect's players, so the entry of a destroyed player reads as null
 * instead of dangling.
 */
#include "audio/SFXPlayerList.h"

#include "audio/SFXPlayer.h"

namespace hall {

SFXPlayerList::SFXPlayerList(std::string name, SFXPlayer* first) : sfxName(std::move(name)) {
    list.emplace();
    list->push_back(first);
}

void SFXPlayerList::Append(SFXPlayer* player) {
    if (!list) list.emplace();
    list->push_back(player);
}

// Expired entries count neither as playing nor as idle. With one playing and two idle players and
// a limit of 2, the count is 1 and the last idle one is returned; with a limit of 1 the result is
// null.
SFXPlayer* SFXPlayerList::GetIdleSFXPlayer(int maxPlayingCount) {
    if (!list || list->empty()) return nullptr;
    playingCount = 0;
    SFXPlayer* idle = nullptr;
    for (const auto& weak : *list) {
        SFXPlayer* player = weak.Get();
        if (!player) continue;
        if (player->IsPlaying())
            ++playingCount;
        else
            idle = player;
    }
    return playingCount < maxPlayingCount ? idle : nullptr;
}

SFXPlayer* SFXPlayerList::First() const {
    return list && !list->empty() ? list->front().Get() : nullptr;
}

void SFXPlayerList::Dispose() {
    if (!list || list->empty()) return;
    // The list is moved out and made absent before any player is disposed, so the loop runs over a
    // local vector that Append cannot change.
    auto players = std::move(*list);
    list.reset();
    for (const auto& weak : players)
        if (SFXPlayer* player = weak.Get()) player->Dispose();
}

}  // namespace hall
