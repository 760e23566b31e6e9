#pragma once

#include <string>
#include <vector>

namespace hall::lua {

class State;
struct ClassInfo;

// The script-facing reference, read from a VM whose bindings are open: every named class by
// the folder that registered it, with its members, their argument and result kinds and
// descriptions.
std::string ApiMarkdown(State& state);
// The same as a language-server annotation file (---@meta).
std::string ApiAnnotations(State& state);
// "Class" and "Class.member" for every class and member registered without a description.
std::vector<std::string> Undocumented(State& state);
// Whether scripts may add the class as a component (GameObject:AddComponent): an engine
// component whose type the component factory creates.
bool IsScriptAddable(State& state, const ClassInfo& info);

}  // namespace hall::lua
