/*
 * Offers scripts and the core a set of static helpers: content paths, file text and digests,
 * number conversion, random values, scene lookups and logging. The path helpers build on the
 * running engine's application data, so they need a current engine. Conversions throw on bad or
 * out-of-range input, while the scene lookups return nullptr when nothing is found. Calls into Lua
 * go through the registered script host and do nothing when there is none.
 */
#include "core/Util.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/IScriptHost.h"
#include "engine/AsciiCase.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/assets/Material.h"

namespace hall {

namespace {

engine::Application& App() {
    return engine::Engine::Current().application();
}

bool OnMobile() {
    auto p = App().platform;
    return p == engine::Application::Platform::Android || p == engine::Application::Platform::IPhone;
}

// An empty string becomes "/".
std::string WithSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::string Hex(const unsigned char* digest, unsigned int size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, so a byte always gives two digits: 0x0f becomes "0f".
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

// Owns one digest context for its lifetime. Hex finishes the digest, so it is called once, after
// the last Add.
struct Md5 {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    Md5() { EVP_DigestInit_ex(ctx, EVP_md5(), nullptr); }
    ~Md5() { EVP_MD_CTX_free(ctx); }
    void Add(const void* data, size_t size) { EVP_DigestUpdate(ctx, data, size); }
    std::string Hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(ctx, digest, &size);
        return hall::Hex(digest, size);
    }
};

// Prints with fixed decimals, then puts commas into the whole part: 1234567.891 with two decimals
// gives "1,234,567.89".
std::string Grouped(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : text.substr(dot);
    std::string grouped;
    int n = 0;
    for (size_t i = whole.size(); i-- > 0;) {
        grouped.insert(grouped.begin(), whole[i]);
        // No comma goes in front of the first digit or right after a minus sign: -123 stays
        // "-123".
        if (++n % 3 == 0 && i > 0 && whole[i - 1] != '-') grouped.insert(grouped.begin(), ',');
    }
    return grouped + rest;
}

double ParseNumber(const std::string& text, const char* what) {
    // A range error shows only in errno, which strtod does not clear, so an old value would be
    // taken for a failure.
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    while (end && *end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // Trailing white space was skipped above; anything else left over is an error, so "12 " passes
    // and "12x" throws.
    if (text.empty() || errno != 0 || (end && *end))
        throw std::invalid_argument(std::string(what) + ": not a number: " + text);
    return value;
}

int64_t ParseInteger(const std::string& text, const char* what) {
    errno = 0;
    char* end = nullptr;
    // Base 10 is fixed, so "010" is ten. A value beyond 64 bits sets errno and throws below.
    long long value = std::strtoll(text.c_str(), &end, 10);
    while (end && *end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (text.empty() || errno != 0 || (end && *end))
        throw std::invalid_argument(std::string(what) + ": not an integer: " + text);
    return value;
}

std::mt19937_64& Rng() {
    static std::mt19937_64 rng(std::random_device{}());
    return rng;
}

}  // namespace

// Each branch ends in a slash, so callers can append a relative name directly. On mobile a root of
// "/data" and the name "Demo" give "/data/demo/".
std::string Util::DataPath() {
    if (OnMobile()) return App().persistentDataPath + "/" + engine::ToLower(Const::AppName) + "/";
    if (Const::DebugMode && Const::DevTree.empty()) return App().dataPath + "/res/";
    // The desktop build uses the data directory of its command line as it is.
    return WithSlash(App().persistentDataPath);
}

// The mobile branches give URLs with a scheme, the desktop a plain path. With a streaming path of
// "/s" and branch debugging on, the desktop result is "/s/run/android/".
std::string Util::AppContentPath() {
    auto& app = App();
    switch (app.platform) {
        case engine::Application::Platform::IPhone:
            return "file://" + app.dataPath + "/Raw/iphone/";
        case engine::Application::Platform::Android:
            return "jar:file://" + app.dataPath + "!/assets/android/";
        default:
            break;
    }
    std::string base = app.streamingAssetsPath;
    if (Const::isBranchDebug) base += "/run";
    return base + "/" + GetPlatformName() + "/";
}

// An absolute path brings its own leading slash, which makes the three slashes of a local file
// URL.
std::string Util::GetRelativePath() {
    return "file://" + DataPath();
}

std::string Util::GetPlatformName() {
    switch (App().platform) {
        case engine::Application::Platform::IPhone:
            return "iphone";
        case engine::Application::Platform::Android:
        case engine::Application::Platform::Desktop:
            return "android";  // the desktop reads the android content layout, as development editors do
    }
    return "";
}

std::string Util::GetFileText(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, without line-end conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Could not find file '" + path + "': " + std::strerror(errno));
    std::ostringstream out;
    // An empty file puts the output stream in a failed state, which does no harm: the text is
    // still empty.
    out << in.rdbuf();
    return out.str();
}

std::string Util::md5(const std::string& text) {
    Md5 h;
    h.Add(text.data(), text.size());
    return h.Hex();
}

std::string Util::md5file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("md5file() fail, error:Could not find file '" + path +
                                 "': " + std::strerror(errno));
    Md5 h;
    // Hashing in blocks of 64 KiB keeps memory use independent of the file size.
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and fails the stream, yet its bytes count: 100000
        // bytes arrive as 65536 and 34464.
        if (in.gcount() > 0) h.Add(buffer.data(), static_cast<size_t>(in.gcount()));
    }
    // Tells a read error from the normal end of file; otherwise the digest of a partly read file
    // would be returned.
    if (in.bad()) throw std::runtime_error("md5file() fail, error:read error on '" + path + "'");
    return h.Hex();
}

// A unit changes only above 1024, not at it: 1024 gives "1,024B", 1536 gives "1.50KB" and 1048576
// gives "1,024.00KB".
std::string Util::ByteConvert(double size) {
    if (size <= 1024) return Grouped(std::nearbyint(size), 0) + "B";
    int divisions = 0;
    while (size > 1024) {
        size /= 1024;
        ++divisions;
    }
    if (divisions == 1) return Grouped(size, 2) + "KB";
    if (divisions == 2) return Grouped(size, 2) + "MB";
    return "";
}

// Wall-clock milliseconds, which can jump when the system time is set.
int64_t Util::GetTime() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Takes what follows the last underscore: "a_b_42" gives "42", a trailing underscore gives an
// empty string, and text without one comes back whole.
std::string Util::Uid(const std::string& text) {
    auto pos = text.rfind('_');
    return pos == std::string::npos ? text : text.substr(pos + 1);
}

int Util::Int(double value) {
    double r = std::nearbyint(value);  // ties to even, as the scripts' conversions expect
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too.
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        throw std::out_of_range("Int: value out of range");
    return static_cast<int>(r);
}

int Util::Int(const std::string& text) {
    // Parsed in 64 bits first, so a value too large for int is noticed rather than cut off.
    int64_t v = ParseInteger(text, "Int");
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw std::out_of_range("Int: value out of range: " + text);
    return static_cast<int>(v);
}

int64_t Util::Long(double value) {
    double r = std::nearbyint(value);
    // The bounds are two to the 63rd, negative and positive. The lower one fits int64_t and the
    // upper does not, hence the strict comparison.
    if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18))
        throw std::out_of_range("Long: value out of range");
    return static_cast<int64_t>(r);
}

int64_t Util::Long(const std::string& text) {
    return ParseInteger(text, "Long");
}

// Rounds to two decimals: 1.236 becomes 123.6, then 124, then 1.24.
float Util::Float(double value) {
    return static_cast<float>(std::nearbyint(value * 100.0) / 100.0);
}

float Util::Float(const std::string& text) {
    return Float(ParseNumber(text, "Float"));
}

// The upper bound is left out: 1 and 4 give 1, 2 or 3. An empty or reversed range returns min,
// since the distribution requires ordered bounds.
int Util::Random(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Rng());
}

float Util::Random(float min, float max) {
    if (max <= min) return min;
    // The distribution leaves out its upper end, so the end is moved one float up to make max
    // itself possible; the min below cuts off anything beyond it.
    std::uniform_real_distribution<float> d(min, std::nextafter(max, std::numeric_limits<float>::max()));
    return std::min(d(Rng()), max);
}

bool Util::NetAvailable() {
    return App().internetReachable;
}
bool Util::IsWifi() {
    return App().internetReachable;
}  // the desktop's network counts as a local-area one

engine::GameObject* Util::Child(engine::GameObject* go, const std::string& path) {
    if (!go) return nullptr;
    engine::Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Searches from the parent, so the path starts at the siblings' level. An object without a parent
// has no peers.
engine::GameObject* Util::Peer(engine::GameObject* go, const std::string& path) {
    if (!go || !go->transform()->parent()) return nullptr;
    engine::Transform* t = go->transform()->parent()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void Util::ClearChild(engine::Transform* transform) {
    if (!transform) return;
    // Going from the last child down works whether or not Destroy detaches a child at once.
    for (int i = transform->childCount(); i-- > 0;)
        engine::Destroy(transform->GetChild(i)->gameObject());
}

void Util::Vibrate() {}  // the desktop has no vibrator

// Objects that carry the tag but no camera are passed over; the first camera met wins.
engine::Camera* Util::GetCameraByTag(const std::string& tag) {
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag))
        if (auto* camera = go->GetComponent<engine::Camera>()) return camera;
    return nullptr;
}

namespace {

// Walks the subtree, parent before children, and adds each material once even when several
// renderers share it. Empty material slots are skipped.
void CollectMaterials(const engine::Transform& t, std::vector<engine::Material*>& out) {
    for (engine::Renderer* renderer : t.gameObject()->GetComponents<engine::Renderer>())
        for (const auto& shared : renderer->sharedMaterials)
            if (engine::Material* m = shared.Get(); m && std::find(out.begin(), out.end(), m) == out.end())
                out.push_back(m);
    for (const engine::Transform* child : t.Children())
        CollectMaterials(*child, out);
}

}  // namespace

// Returns 1 or 0 so that the overload for objects can add the results up.
int Util::ResetShader(engine::Material* material) {
    return material && material->shader() ? 1 : 0;
}

// Counts distinct materials with a shader, not renderers: three renderers sharing one such
// material give 1.
int Util::ResetShader(engine::GameObject* go) {
    if (!go) return 0;
    std::vector<engine::Material*> materials;
    CollectMaterials(*go->transform(), materials);
    int found = 0;
    for (engine::Material* m : materials)
        found += ResetShader(m);
    return found;
}

std::optional<std::vector<lua::Value>> Util::CallMethod(const std::string& module, const std::string& func,
                                                        const std::vector<lua::Value>& args) {
    return IScriptHost::CallMethod(module, func, args);
}

void Util::ClearMemory() {
    // The engine keeps no unused assets of its own: bundles release theirs when unloaded.
    if (IScriptHost* host = IScriptHost::Find()) host->LuaGC();
}

void Util::Log(const std::string& text) {
    GameDebug::Log(text, "Normal");
}
void Util::LogWarning(const std::string& text) {
    GameDebug::LogWarning(text, "Normal");
}
void Util::LogError(const std::string& text) {
    GameDebug::LogError(text, "Normal");
}

// Keeps empty pieces, so the result has one part more than there are separators: "a,,b" gives "a",
// "" and "b", and empty text gives one empty part.
std::vector<std::string> Util::Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t pos = text.find(separator, start);
        parts.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return parts;
}

}  // namespace hall
