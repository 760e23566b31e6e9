/*
 * Gates a fetched version list behind the configured key: first the signature is checked, then the
 * version, and the first check that fails writes its reason into why. Accept works on bytes
 * already in memory, while AcceptPending reads a list and its signature from disk and hands both
 * to it. The key setting is read again on every call, so no state is kept between calls.
 */
#include "update/ListTrust.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "core/ContentSignature.h"
#include "engine/Engine.h"

namespace hall::update {

namespace {

std::string KeySetting() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->settings().GetString(ListTrust::kKeySetting, "") : std::string();
}

// Binary mode keeps line ends as they are, since the signature covers the exact bytes. An empty
// file gives an empty string; only a file that cannot be opened gives nothing.
std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

bool ListTrust::Required() {
    return !KeySetting().empty();
}

// The first line starting with "version=" decides. "version=12\r\n" gives 12; "version=12a", an
// empty value or a number too large for int64_t gives nothing, and later lines are not tried.
std::optional<int64_t> ListTrust::VersionOf(std::string_view list) {
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find('\n', at);
        if (end == std::string_view::npos) end = list.size();
        std::string_view line = list.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with("version=")) {
            line.remove_prefix(8);
            int64_t version = 0;
            auto [stop, ec] = std::from_chars(line.data(), line.data() + line.size(), version);
            if (ec != std::errc() || stop != line.data() + line.size()) return std::nullopt;
            return version;
        }
        at = end + 1;
    }
    return std::nullopt;
}

bool ListTrust::Accept(const std::string& name, std::string_view list, std::string_view signature,
                       const std::string& dataPath, std::string& why) {
    std::string setting = KeySetting();
    if (setting.empty()) return true;
    std::string key;
    std::string error;
    if (!ContentSignature::ReadPublicKey(setting, key, error)) {
        why = std::string("the setting ") + kKeySetting + " is unusable (" + error + ")";
        return false;
    }
    if (signature.empty()) {
        why = "it has no signature";
        return false;
    }
    if (!ContentSignature::Verify(key, list, signature, error)) {
        why = "its signature is wrong: " + error;
        return false;
    }
    // Read only after the signature has passed, so the number compared below is one that was
    // signed.
    std::optional<int64_t> version = VersionOf(list);
    if (!version) {
        why = "it names no version";
        return false;
    }
    // A replayed older list, signed once, must not take a player back.
    if (auto current = ReadAll(dataPath + name + ".txt")) {
        std::optional<int64_t> have = VersionOf(*current);
        // An equal version passes: 7 against 7 is accepted, 6 against 7 refused. A current list
        // without a version sets no lower limit.
        if (have && *version < *have) {
            why = "it is version " + std::to_string(*version) + ", older than the current version " +
                  std::to_string(*have);
            return false;
        }
    }
    return true;
}

bool ListTrust::AcceptPending(const std::string& name, const std::string& dataPath, std::string& why) {
    if (!Required()) return true;
    std::optional<std::string> list = ReadAll(PendingPath(name, dataPath));
    if (!list) {
        why = "it cannot be read";
        return false;
    }
    std::optional<std::string> signature = ReadAll(PendingSignaturePath(name, dataPath));
    // A missing signature file becomes an empty signature, which Accept refuses with its own
    // reason.
    return Accept(name, *list, signature ? *signature : std::string(), dataPath, why);
}

std::string ListTrust::PendingPath(const std::string& name, const std::string& dataPath) {
    return dataPath + "Last" + name + ".txt";
}

std::string ListTrust::PendingSignaturePath(const std::string& name, const std::string& dataPath) {
    return PendingPath(name, dataPath) + kSignatureSuffix;
}

}  // namespace hall::update
