#pragma once

#include <string>
#include <string_view>

namespace hall {

// Ed25519 signatures of published content (OpenSSL). Keys and signatures travel as base64
// text: a public key is the base64 of its 32 raw bytes, a signature the base64 of its 64.
struct ContentSignature {
    static constexpr size_t kPublicKeyBytes = 32;
    static constexpr size_t kSignatureBytes = 64;

    static std::string Base64(std::string_view bytes);
    // Strict: only the base64 alphabet with its padding; spaces and line ends around it are
    // ignored. False for anything else.
    static bool FromBase64(std::string_view text, std::string& bytes);

    struct KeyPair {
        std::string privatePem;
        std::string publicBase64;
    };
    // Throws std::runtime_error when OpenSSL fails.
    static KeyPair Generate();
    // The base64 signature of `bytes` with the PEM private key; throws std::runtime_error for
    // a key that is not an Ed25519 private key.
    static std::string Sign(const std::string& privatePem, std::string_view bytes);
    // The raw public key of its base64 form; false with `error` set when it is not 32 bytes.
    static bool ReadPublicKey(std::string_view base64, std::string& raw, std::string& error);
    // Whether `signatureBase64` is the signature of `bytes` under the raw public key; false
    // with `error` saying why.
    static bool Verify(const std::string& rawPublicKey, std::string_view bytes,
                       std::string_view signatureBase64, std::string& error);
};

}  // namespace hall
