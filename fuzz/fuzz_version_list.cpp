// What the script side hands over for a pending version list (paths, MD5s, base URL, sizes),
// taken by the loader as the list's files: every shape and value the list's text can give.
// Input: line 1 the base URL, then one "path|md5|size" line per file; a part left out is
// missing from its table, a size starting with '#' travels as a number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/Util.h"
#include "engine/Engine.h"
#include "lua/Ref.h"
#include "lua/State.h"
#include "lua/Value.h"
#include "update/FlistLoader.h"

using namespace hall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine* engine = new engine::Engine();
    static lua::State* state = new lua::State();
    (void)engine;
    std::vector<std::string> lines =
        Util::Split(std::string(reinterpret_cast<const char*>(data), size), '\n');
    if (lines.empty()) return 0;
    lua::TableRef paths = lua::TableRef::Create(state->Core());
    lua::TableRef md5s = lua::TableRef::Create(state->Core());
    lua::TableRef sizes = lua::TableRef::Create(state->Core());
    int counts[3] = {0, 0, 0};
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> parts = Util::Split(lines[i], '|');
        if (parts.size() > 0 && !parts[0].empty()) paths.Set(++counts[0], parts[0]);
        if (parts.size() > 1 && !parts[1].empty()) md5s.Set(++counts[1], parts[1]);
        if (parts.size() > 2 && !parts[2].empty()) {
            if (parts[2][0] == '#')
                sizes.Set(++counts[2], lua::Value(std::strtod(parts[2].c_str() + 1, nullptr)));
            else
                sizes.Set(++counts[2], parts[2]);
        }
    }
    FlistLoader loader("fuzz", "1", true, nullptr);
    std::vector<lua::Value> info = {true, paths, md5s, lines[0], sizes};
    if (loader.SetFlistInfo(info)) {
        for (const std::string& file : loader.updateList)
            (void)(loader.fileURL + file);
        FlistLoader::GetNewAddress(loader.fileURL, "master.invalid");
    }
    return 0;
}
