#pragma once

#include <map>
#include <vector>

#include "engine/GameObject.h"
#include "lua/LuaCallback.h"
#include "lua/Value.h"

namespace hall {

// Binds script functions to the events of UI elements. A handler gets the binding's script
// arguments, then the object, then (for value changes) the new value; clicks and toggle
// changes then play the button sound. Every bound function is also recorded under its object
// so that Clear (and the remove operations) can let go of the references; a handler whose
// reference was let go does nothing when its event fires (no call, no sound).
//
// Add operations ignore a missing object or function; an object without the element the
// operation needs raises std::runtime_error (to the calling script) after the function was
// recorded. Remove operations unbind every handler of that event on the object, then Clear
// with the given function (none: all of the object's). Main thread only.
class EventUtil {
  public:
    using Args = std::vector<lua::Value>;
    using Function = lua::LuaCallback;  // an empty callback is no function

    static constexpr const char* kButtonSound = "common/sound/sfx_button";

    static void AddClick(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveClick(engine::GameObject* go, const Function& func = {});
    static void AddToggleChanage(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveToggleChanage(engine::GameObject* go, const Function& func = {});
    static void AddSliderChanage(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveSliderChanage(engine::GameObject* go, const Function& func = {});
    static void AddInputFieldChanage(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveInputFieldChanage(engine::GameObject* go, const Function& func = {});
    static void AddInputFieldEndEdit(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveInputFieldEndEdit(engine::GameObject* go, const Function& func = {});
    static void AddScrollbarChange(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveScrollbarChange(engine::GameObject* go, const Function& func = {});
    static void AddScrollRectChange(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveScrollRectChange(engine::GameObject* go, const Function& func = {});
    static void AddDropdownChange(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveDropdownChange(engine::GameObject* go, const Function& func = {});

    // The pointer, drag and selection family, through the object's PointerEventListener.
    // AddUpdateSelected binds the deselection slot and AddScroll the drag slot.
    static void AddPointerDown(engine::GameObject* go, const Function& func, const Args& args);
    static void RemovePointerDown(engine::GameObject* go, const Function& func = {});
    static void AddPointerEnter(engine::GameObject* go, const Function& func, const Args& args);
    static void RemovePointerEnter(engine::GameObject* go, const Function& func = {});
    static void AddPointerExit(engine::GameObject* go, const Function& func, const Args& args);
    static void RemovePointerExit(engine::GameObject* go, const Function& func = {});
    static void AddPointerUp(engine::GameObject* go, const Function& func, const Args& args);
    static void RemovePointerUp(engine::GameObject* go, const Function& func = {});
    static void AddSelect(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveSelect(engine::GameObject* go, const Function& func = {});
    static void AddUpdateSelected(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveUpdateSelected(engine::GameObject* go, const Function& func = {});
    static void AddBeginDrag(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveBeginDrag(engine::GameObject* go, const Function& func = {});
    static void AddDrag(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveDrag(engine::GameObject* go, const Function& func = {});
    static void AddDrop(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveDrop(engine::GameObject* go, const Function& func = {});
    static void AddEndDrag(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveEndDrag(engine::GameObject* go, const Function& func = {});
    static void AddMove(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveMove(engine::GameObject* go, const Function& func = {});
    static void AddCancel(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveCancel(engine::GameObject* go, const Function& func = {});
    static void AddDeselect(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveDeselect(engine::GameObject* go, const Function& func = {});
    static void AddInitializePotentialDrag(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveInitializePotentialDrag(engine::GameObject* go, const Function& func = {});
    static void AddScroll(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveScroll(engine::GameObject* go, const Function& func = {});
    static void AddSubmit(engine::GameObject* go, const Function& func, const Args& args);
    static void RemoveSubmit(engine::GameObject* go, const Function& func = {});

    // With a function: lets go of the first recorded reference to the same Lua function and of
    // `func`; without: of every function recorded under `go`. Handlers stay bound.
    static void Clear(engine::GameObject* go, const Function& func = {});

    // How many function references are recorded under `go`.
    static size_t RecordedCount(const engine::GameObject* go);
    // Objects with recorded functions.
    static size_t ObjectCount();
};

}  // namespace hall
