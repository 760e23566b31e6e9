// What Lua sees of HTTP: the mediator's static requests.
#include "lua/Binding.h"
#include "net/LuaHttpMediator.h"
#include "net/Net.h"

namespace hall {

namespace {

// The callback belongs to the front: it never fires once the front is gone (a restart).
lua::LuaCallback Owned(lua::LuaCallback func) {
    // The front is looked up when the request is made, so the callback is tied to whichever front
    // exists at that moment.
    func.SetOwner(LuaHttpMediator::Instance());
    return func;
}

}  // namespace

// Instance and isUrlRequesting are bound directly. The two Add functions go through lambdas,
// because the callback needs its owner set first and the extra Lua arguments must become a plain
// vector.
void RegisterHttpLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterHttpLua");
    using Mediator = LuaHttpMediator;
    lua.Class<Mediator, engine::Component>("LuaHttpMediator")
        .Doc(
            "The scripts' HTTP front: requests for one URL share a download; every waiting function gets the "
            "answer.")
        .StaticProperty("Instance", &Mediator::Instance)
        .Doc("The front component (on \"GameComponent\"), or nil.")
        .Static("AddRequest",
                [](const std::string& url, lua::LuaCallback func, lua::VarArgs args) {
                    // The trailing arguments are handed back after url, result and error:
                    // AddRequest(u, f, 7) ends in f(u, text, nil, 7) on success.
                    Mediator::AddRequest(url, Owned(std::move(func)), std::move(args.values));
                })
        .Doc(
            "AddRequest(url, func, ...): fetches the URL; calls func(url, result, error, ...) when it is "
            "answered.")
        .Static("AddTexture2DRequest",
                [](const std::string& url, lua::LuaCallback func, lua::VarArgs args) {
                    // An image answer reaches the function as an engine object handle, not as
                    // bytes.
                    Mediator::AddTexture2DRequest(url, Owned(std::move(func)), std::move(args.values));
                })
        .Doc("AddTexture2DRequest(url, func, ...): fetches an image as a texture, answered as AddRequest is.")
        .Static("isUrlRequesting", &Mediator::isUrlRequesting)
        .Doc("Whether a request for the URL is waiting for its answer.");
}

}  // namespace hall
