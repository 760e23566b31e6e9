#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hall::update {

// Which fetched version lists the shell may use. With the setting "ContentPublicKey" (the
// base64 of an Ed25519 public key) every list fetched from a content host must come with a
// detached signature (the list's URL + ".sig": the base64 of the signature over the list's
// exact bytes) and must not be older than the current list of its name. Without the setting
// lists are taken as they come. Lists the package ships are trusted as shipped.
struct ListTrust {
    static constexpr const char* kKeySetting = "ContentPublicKey";
    static constexpr const char* kSignatureSuffix = ".sig";

    // Whether a key is configured (a malformed key counts: every list is then refused).
    static bool Required();
    // Whether the list `name` with the bytes `list` and the signature text `signature` may be
    // used against the current list in `dataPath`; false with `why` set. True when no key is
    // configured.
    static bool Accept(const std::string& name, std::string_view list, std::string_view signature,
                       const std::string& dataPath, std::string& why);
    // The same for the pending list Last<name>.txt a previous run left with its signature
    // beside it (Last<name>.txt.sig).
    static bool AcceptPending(const std::string& name, const std::string& dataPath, std::string& why);
    // The pending list's path and its signature's.
    static std::string PendingPath(const std::string& name, const std::string& dataPath);
    static std::string PendingSignaturePath(const std::string& name, const std::string& dataPath);

    // The value of a list's "version=" line; nothing without one.
    static std::optional<int64_t> VersionOf(std::string_view list);
};

}  // namespace hall::update
