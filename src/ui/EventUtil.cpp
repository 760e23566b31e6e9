/*
 * Binds script functions to the click and value-change events of UI elements and keeps one
 * process-wide table of the bound callbacks by object. An Add operation goes through Bind, which
 * records the function, finds the element and adds a Forwarder as listener; a Remove operation
 * goes through Unbind, which empties the event and then calls Clear. The table and the handler
 * hold copies of one callback that share its reference, so releasing the recorded copy silences
 * the handler. RecordFunction and Clear serve the pointer bindings too, so both families share the
 * table.
 */
#include "ui/EventUtil.h"

#include <stdexcept>
#include <string>

#include "audio/SoundManager.h"
#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui/EventUtilRecords.h"

namespace hall {

namespace {

using engine::GameObject;
using Function = EventUtil::Function;
using Args = EventUtil::Args;

struct Recorded {
    // Weak, so the table does not keep the object alive; RecordFunction sees by it that the object
    // is gone.
    engine::WeakRef<GameObject> object;
    // In binding order, with duplicates: a function bound twice is here twice. Never left empty,
    // since Clear erases the entry with its last function.
    std::vector<lua::LuaCallback> functions;
};

// The recorded functions by object (slot and generation, so a reused slot is another key).
std::map<uint64_t, Recorded>& Events() {
    // Never deleted, so no recorded callback is destroyed during static teardown.
    static auto* events = new std::map<uint64_t, Recorded>();  // used until the process ends
    return *events;
}

// Index in the high 32 bits, generation in the low ones: slot 5, generation 2 gives
// 0x0000000500000002. The pointer is read, so callers check it for null first.
uint64_t Key(const GameObject* go) {
    return (static_cast<uint64_t>(go->Id().index) << 32) | go->Id().generation;
}

}  // namespace

void RecordFunction(GameObject* go, const Function& func) {
    // Functions of objects destroyed without a Clear are let go of here; their handlers went
    // with the objects.
    auto& events = Events();
    // Walks the whole table on each binding; erase returns the next iterator, so only kept entries
    // advance it here.
    for (auto it = events.begin(); it != events.end();) {
        if (it->second.object.Get()) {
            ++it;
            continue;
        }
        for (auto& f : it->second.functions)
            f.Release();
        it = events.erase(it);
    }
    Recorded& entry = events[Key(go)];
    entry.object = go;
    entry.functions.push_back(func);
}

namespace {

void PlayButtonSound() {
    if (!AppFacade::HasInstance()) return;
    if (auto* sound = AppFacade::Instance().GetManager<SoundManager>(ManagerKeys::Sound))
        sound->PlaySFX(EventUtil::kButtonSound, 1, false, 10);
}

// The handler of a value or click binding: the script arguments, the object, the values.
template <class... V>
std::function<void(V...)> Forwarder(GameObject* go, const Function& func, const Args& args, bool sound) {
    Function callback = func;  // shares the recorded reference: a Clear silences it
    callback.SetOwner(go);
    engine::WeakRef<GameObject> object = go;
    // The argument list is kept between calls, the script arguments in front, so that a click
    // copies and allocates nothing: it is only read while the values are pushed, before the
    // handler runs (a nested raise starts it again from the script arguments).
    std::vector<lua::Value> list(args.begin(), args.end());
    // Room for the script arguments, the object and the values: two arguments and one slider value
    // need 4. Shrinking to base keeps this capacity.
    list.reserve(args.size() + 1 + sizeof...(V));
    return [callback, object, sound, list = std::move(list), base = args.size()](V... values) mutable {
        list.resize(base);  // what a raise left after an error
        list.emplace_back(object.Get());
        (list.emplace_back(values), ...);
        const bool called = callback.Call(list).has_value();  // nothing when it was cleared
        list.resize(base);                                    // holds nothing of the raise until the next one
        if (called && sound) PlayButtonSound();
    };
}

// Throws something like "AddClick: Shop has no Button"; as it never returns, callers use the
// element pointer right after the check.
[[noreturn]] void MissingElement(const char* operation, const GameObject& go, const char* element) {
    throw std::runtime_error(std::string(operation) + ": " + go.GetName() + " has no " + element);
}

template <class E, class... V>
void Bind(const char* operation, const char* element, GameObject* go, const Function& func, const Args& args,
          engine::UIEvent<V...> E::*event, bool sound) {
    if (!go || !func.IsValid()) return;
    // Recorded before the element is looked up, so after a missing-element error the function
    // stays in the table until a Clear, or until the object is gone and another binding sweeps it
    // out.
    RecordFunction(go, func);
    E* target = go->GetComponent<E>();
    if (!target) MissingElement(operation, *go, element);
    (target->*event).AddListener(Forwarder<V...>(go, func, args, sound));
}

// Empties the whole event but lets go of one function when given one: with A and B bound to a
// click, RemoveClick(go, A) removes both handlers, and B stays recorded. Without a function, Clear
// releases the functions of the object's other events as well, so their handlers fall silent.
template <class E, class... V>
void Unbind(const char* operation, const char* element, GameObject* go, const Function& func,
            engine::UIEvent<V...> E::*event) {
    if (!go) return;
    E* target = go->GetComponent<E>();
    if (!target) MissingElement(operation, *go, element);
    (target->*event).RemoveAllListeners();
    EventUtil::Clear(go, func);
}

}  // namespace

void EventUtil::Clear(GameObject* go, const Function& func) {
    if (!go) return;
    auto& events = Events();
    auto it = events.find(Key(go));
    if (it == events.end()) return;
    auto& list = it->second.functions;
    if (func.Function().IsValid()) {
        for (auto f = list.begin(); f != list.end(); ++f) {
            // Only the first match goes: a list of A, A becomes A, and the handler of the second
            // binding still runs.
            if (!f->SameFunction(func)) continue;
            f->Release();
            // The caller's func is its own reference to the same Lua function; it is const, so a
            // copy sharing that reference does the release.
            Function passed = func;
            passed.Release();
            list.erase(f);
            break;
        }
        if (list.empty()) events.erase(it);
    } else {
        for (auto& f : list)
            f.Release();
        events.erase(it);
    }
}

size_t EventUtil::RecordedCount(const GameObject* go) {
    if (!go) return 0;
    auto it = Events().find(Key(go));
    return it == Events().end() ? 0 : it->second.functions.size();
}

// Counts objects already destroyed too, until the next RecordFunction sweeps them out.
size_t EventUtil::ObjectCount() {
    return Events().size();
}

// ---- clicks and value changes ----

void EventUtil::AddClick(GameObject* go, const Function& func, const Args& args) {
    Bind("AddClick", "Button", go, func, args, &engine::Button::onClick, true);
}
void EventUtil::RemoveClick(GameObject* go, const Function& func) {
    Unbind("RemoveClick", "Button", go, func, &engine::Button::onClick);
}
void EventUtil::AddToggleChanage(GameObject* go, const Function& func, const Args& args) {
    Bind("AddToggleChanage", "Toggle", go, func, args, &engine::Toggle::onValueChanged, true);
}
void EventUtil::RemoveToggleChanage(GameObject* go, const Function& func) {
    Unbind("RemoveToggleChanage", "Toggle", go, func, &engine::Toggle::onValueChanged);
}
void EventUtil::AddSliderChanage(GameObject* go, const Function& func, const Args& args) {
    Bind("AddSliderChanage", "Slider", go, func, args, &engine::Slider::onValueChanged, false);
}
void EventUtil::RemoveSliderChanage(GameObject* go, const Function& func) {
    Unbind("RemoveSliderChanage", "Slider", go, func, &engine::Slider::onValueChanged);
}
void EventUtil::AddInputFieldChanage(GameObject* go, const Function& func, const Args& args) {
    Bind("AddInputFieldChanage", "InputField", go, func, args, &engine::InputField::onValueChanged, false);
}
void EventUtil::RemoveInputFieldChanage(GameObject* go, const Function& func) {
    Unbind("RemoveInputFieldChanage", "InputField", go, func, &engine::InputField::onValueChanged);
}
void EventUtil::AddInputFieldEndEdit(GameObject* go, const Function& func, const Args& args) {
    // onEndEdit is a separate event from onValueChanged on the same InputField, so removing the
    // handlers of one leaves those of the other bound.
    Bind("AddInputFieldEndEdit", "InputField", go, func, args, &engine::InputField::onEndEdit, false);
}
void EventUtil::RemoveInputFieldEndEdit(GameObject* go, const Function& func) {
    Unbind("RemoveInputFieldEndEdit", "InputField", go, func, &engine::InputField::onEndEdit);
}
void EventUtil::AddScrollbarChange(GameObject* go, const Function& func, const Args& args) {
    Bind("AddScrollbarChange", "Scrollbar", go, func, args, &engine::Scrollbar::onValueChanged, false);
}
void EventUtil::RemoveScrollbarChange(GameObject* go, const Function& func) {
    Unbind("RemoveScrollbarChange", "Scrollbar", go, func, &engine::Scrollbar::onValueChanged);
}
void EventUtil::AddScrollRectChange(GameObject* go, const Function& func, const Args& args) {
    Bind("AddScrollRectChange", "ScrollRect", go, func, args, &engine::ScrollRect::onValueChanged, false);
}
void EventUtil::RemoveScrollRectChange(GameObject* go, const Function& func) {
    Unbind("RemoveScrollRectChange", "ScrollRect", go, func, &engine::ScrollRect::onValueChanged);
}
void EventUtil::AddDropdownChange(GameObject* go, const Function& func, const Args& args) {
    Bind("AddDropdownChange", "Dropdown", go, func, args, &engine::Dropdown::onValueChanged, false);
}
void EventUtil::RemoveDropdownChange(GameObject* go, const Function& func) {
    Unbind("RemoveDropdownChange", "Dropdown", go, func, &engine::Dropdown::onValueChanged);
}

}  // namespace hall
