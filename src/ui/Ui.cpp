/*
 * Wires the UI layer into three places: the component factory, which learns the element types and
 * their layout fields, the Lua registry, which receives binding functions under module names, and
 * the start-up command, which receives a callback that adds the localisation manager. RegisterUi
 * drives it and calls the local localisation helper on the way. Only registration happens here;
 * the Lua functions are passed by address and not called.
 */
#include "ui/Ui.h"

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "engine/assets/ComponentFactory.h"
#include "engine/localization/LocalizationComponentTypes.h"
#include "engine/localization/SpriteLookup.h"
#include "engine/ui/UiComponentTypes.h"
#include "lua/Registry.h"
#include "ui/ButtonImageTerm.h"
#include "ui/LocalizationManager.h"
#include "ui/LocalizeParam.h"
#include "ui/PointerEventListener.h"

namespace hall {

namespace {

using nlohmann::json;
using SpriteList = std::vector<engine::WeakRef<engine::Sprite>>;

// Layouts name their sprites (assets of the loaded bundles); a name not found stays empty.
engine::ComponentField SpriteNamesField(const char* name, SpriteList ButtonImageTerm::*member) {
    // The three callbacks check a layout value, apply it and capture it back. They cast the
    // component to ButtonImageTerm unchecked, so the field may only be registered for that type.
    return engine::ComponentField{
        name,
        [](const json& value) {
            if (!value.is_array()) return false;
            for (const auto& e : value)
                if (!e.is_string() && !e.is_null()) return false;
            return true;
        },
        [member](engine::Component& c, const json& value, const engine::TemplateRefs&) {
            SpriteList sprites;
            // A null or unknown name still takes a slot, so positions are kept: ["a", null] gives
            // two entries, the second empty.
            for (const auto& e : value)
                sprites.emplace_back(e.is_string() ? engine::FindLoadedSprite(e.get<std::string>())
                                                   : nullptr);
            static_cast<ButtonImageTerm&>(c).*member = std::move(sprites);
        },
        [member](const engine::Component& c, engine::CaptureRefs&) {
            json out = json::array();
            // Empty slots are written as null, which the check above accepts, so a captured list
            // can be applied again with the same length.
            for (const auto& sprite : static_cast<const ButtonImageTerm&>(c).*member)
                out.push_back(sprite ? json(sprite->GetName()) : json());
            return out;
        }};
}

void RegisterLocalizationComponents() {
    engine::RegisterLocalizationComponentTypes();
    auto& factory = engine::ComponentFactory::Instance();
    factory.Register<LocalizeParam>("LocalizeParam")
        .Field("localize", &LocalizeParam::localize)
        .Field("text", &LocalizeParam::text);
    factory.Register<ButtonImageTerm>("ButtonImageTerm")
        .Field("languages", &ButtonImageTerm::languages)
        .Custom(SpriteNamesField("normals", &ButtonImageTerm::normals))
        .Custom(SpriteNamesField("presses", &ButtonImageTerm::presses))
        .Field("btn", &ButtonImageTerm::btn)
        .Field("image", &ButtonImageTerm::image);
}

}  // namespace

void RegisterUi() {
    engine::RegisterUiComponentTypes();
    engine::ComponentFactory::Instance().Register<PointerEventListener>("PointerEventListener");
    lua::Registry::Add("engine.ui", &RegisterEngineUiLua);
    lua::Registry::Add("ui.events", &RegisterEventUtilLua);
    lua::Registry::Add("engine.input", &RegisterEventSystemLua);
    lua::Registry::Add("ui", &RegisterTweenUtilLua);

    RegisterLocalizationComponents();
    lua::Registry::Add("localization", &RegisterLocalizationLua);
    // The manager is created when this callback runs, not during registration.
    StartUpCommand::RegisterManager(ManagerKeys::Localization, [] {
        AppFacade::Instance().AddManager<LocalizationManager>(ManagerKeys::Localization);
    });
}

}  // namespace hall
