#include "core/ContentSignature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace hall {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

std::string_view Trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string ContentSignature::Base64(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

bool ContentSignature::FromBase64(std::string_view text, std::string& bytes) {
    text = Trimmed(text);
    if (text.empty() || text.size() % 4 != 0) return false;
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=')
        ++padding;
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Char(text[i])) return false;
    std::string out(text.size() / 4 * 3, '\0');
    int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) < padding) return false;
    out.resize(static_cast<size_t>(n) - padding);
    bytes = std::move(out);
    return true;
}

ContentSignature::KeyPair ContentSignature::Generate() {
    std::unique_ptr<EVP_PKEY_CTX, ContextFree> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_keygen(ctx.get(), &raw) <= 0)
        throw std::runtime_error("cannot make an Ed25519 key");
    Key key(raw);
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw std::runtime_error("cannot write the private key");
    char* data = nullptr;
    long length = BIO_get_mem_data(bio.get(), &data);
    KeyPair pair;
    pair.privatePem.assign(data, static_cast<size_t>(length));
    std::string pub(kPublicKeyBytes, '\0');
    size_t pubLength = pub.size();
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(pub.data()), &pubLength) !=
            1 ||
        pubLength != kPublicKeyBytes)
        throw std::runtime_error("cannot read the public key");
    pair.publicBase64 = Base64(pub);
    return pair;
}

std::string ContentSignature::Sign(const std::string& privatePem, std::string_view bytes) {
    std::unique_ptr<BIO, BioFree> bio(
        BIO_new_mem_buf(privatePem.data(), static_cast<int>(privatePem.size())));
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        throw std::runtime_error("not an Ed25519 private key in PEM form");
    std::unique_ptr<EVP_MD_CTX, DigestFree> ctx(EVP_MD_CTX_new());
    std::string signature(kSignatureBytes, '\0');
    size_t length = signature.size();
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1 ||
        length != kSignatureBytes)
        throw std::runtime_error("cannot sign");
    return Base64(signature);
}

bool ContentSignature::ReadPublicKey(std::string_view base64, std::string& raw, std::string& error) {
    std::string bytes;
    if (!FromBase64(base64, bytes)) {
        error = "the public key is not base64";
        return false;
    }
    if (bytes.size() != kPublicKeyBytes) {
        error = "the public key has " + std::to_string(bytes.size()) + " bytes, an Ed25519 key has " +
                std::to_string(kPublicKeyBytes);
        return false;
    }
    raw = std::move(bytes);
    return true;
}

bool ContentSignature::Verify(const std::string& rawPublicKey, std::string_view bytes,
                              std::string_view signatureBase64, std::string& error) {
    std::string signature;
    if (!FromBase64(signatureBase64, signature) || signature.size() != kSignatureBytes) {
        error = "the signature is not the base64 of " + std::to_string(kSignatureBytes) + " bytes";
        return false;
    }
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                        reinterpret_cast<const unsigned char*>(rawPublicKey.data()),
                                        rawPublicKey.size()));
    std::unique_ptr<EVP_MD_CTX, DigestFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        error = "the public key is not an Ed25519 key";
        return false;
    }
    if (EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                         signature.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size()) != 1) {
        error = "the signature does not match the key";
        return false;
    }
    return true;
}

}  // namespace hall
