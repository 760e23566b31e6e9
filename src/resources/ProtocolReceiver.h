#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hall {

// Where the resource manager sends the protocol descriptions it loads (LoadPB): the Lua
// manager's CallFunctionByPB in the shell, handed in by this folder's registration
// (ResourceManager::SetProtocolReceiver).
class IProtocolReceiver {
  public:
    virtual ~IProtocolReceiver() = default;
    virtual void CallFunctionByPB(const std::string& funcName, const std::vector<uint8_t>& bytes) = 0;
};

}  // namespace hall
