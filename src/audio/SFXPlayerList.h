#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace hall {

class SFXPlayer;

// The players of one effect name, oldest first, and how many of them played at the last
// idle search.
class SFXPlayerList {
  public:
    SFXPlayerList(std::string name, SFXPlayer* first);

    std::string sfxName;
    // Absent after Dispose.
    std::optional<std::vector<engine::WeakRef<SFXPlayer>>> list;
    int playingCount = 0;

    void Append(SFXPlayer* player);
    // Recounts `playingCount` and returns the last player that is not playing, when fewer
    // than `maxPlayingCount` play; none for an absent or empty list (count unchanged).
    SFXPlayer* GetIdleSFXPlayer(int maxPlayingCount);
    // The first player, when it still exists.
    SFXPlayer* First() const;
    // Disposes every player in order and makes the list absent; an empty list stays.
    void Dispose();
};

}  // namespace hall
