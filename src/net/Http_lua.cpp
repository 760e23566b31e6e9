// What Lua sees of HTTP: the mediator's static requests.
#include "lua/Binding.h"
#include "net/LuaHttpMediator.h"
#include "net/Net.h"

namespace hall {

namespace {

// The callback belongs to the front: it never fires once the front is gone (a restart).
lua::LuaCallback Owned(lua::LuaCallback func) {
    func.SetOwner(LuaHttpMediator::Instance());
    return func;
}

}  // namespace

void RegisterHttpLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterHttpLua");
    using Mediator = LuaHttpMediator;
    lua.Class<Mediator, engine::Component>("LuaHttpMediator")
        .StaticProperty("Instance", &Mediator::Instance)
        .Static("AddRequest",
                [](const std::string& url, lua::LuaCallback func, lua::VarArgs args) {
                    Mediator::AddRequest(url, Owned(std::move(func)), std::move(args.values));
                })
        .Static("AddTexture2DRequest",
                [](const std::string& url, lua::LuaCallback func, lua::VarArgs args) {
                    Mediator::AddTexture2DRequest(url, Owned(std::move(func)), std::move(args.values));
                })
        .Static("isUrlRequesting", &Mediator::isUrlRequesting);
}

}  // namespace hall
