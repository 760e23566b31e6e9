#pragma once
// The pb.State object and what every pb file shares: options, type look-up, data arguments.

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "luamods/PbSchema.h"

namespace hall::luamods {

enum class Int64Mode : uint8_t { kNumber, kString, kHexString };
enum class DefaultMode : uint8_t { kAuto, kNone, kUse, kMetatable };

struct PbOptions {
    Int64Mode int64Mode = Int64Mode::kNumber;
    DefaultMode defaultMode = DefaultMode::kAuto;
    bool enumAsValue = false;
    bool encodeOrder = false;
    bool encodeDefaults = false;
    bool decodeDefaultArray = false;
    bool decodeDefaultMessage = false;
    bool enableHooks = false;
    bool enableEncodeHooks = false;
};

struct PbState {
    std::shared_ptr<PbSchema> schema;
    std::shared_ptr<PbSchema> globalView;  // set by pb.unsafe.use("global")
    PbOptions options;
    // Hooks being run by an encode/decode of this state. While it is non-zero the types
    // must not change: the codec holds pointers into them.
    int hookDepth = 0;

    PbSchema& Types() const { return globalView ? *globalView : *schema; }
};

// Slots of the state's environment table, each a table keyed by PbType* (light userdata).
enum PbEnvSlot : int { kEnvDefaults = 1, kEnvHooks = 2, kEnvEncodeHooks = 3 };

constexpr int kPbMaxDepth = 100;

// Returns the current state, creating it when there is none.
PbState* CurrentPbState(lua_State* L);
// Pushes the current state's userdata (creating it).
PbState* PushCurrentPbState(lua_State* L);
// pb.state(nil): the next use creates a fresh, empty state.
void DropCurrentPbState(lua_State* L);
// Installs the pb.State at arg (checked) as the current one.
void SetCurrentPbState(lua_State* L, int arg);
// Calls a hook (function and one argument on the stack) leaving one result; errors pass
// through once the call is over.
void PbCallHook(lua_State* L, PbState* S);
// Raises an error when called from inside a hook of the current state.
void PbCheckNotInHook(lua_State* L);
// Pushes table slot of the current state's environment.
void PushPbEnvTable(lua_State* L, int slot);
// Makes the given process-wide schema the one that pb.unsafe.use("global") reads.
void PublishPbSchema(const std::shared_ptr<PbSchema>& schema);
std::shared_ptr<PbSchema> PublishedPbSchema();
void RegisterPbStateMeta(lua_State* L);

// Looks a type up by the string at arg; raises "type '<name>' does not exists" when absent/dead.
PbType* CheckPbType(lua_State* L, int arg);
PbType* TestPbType(lua_State* L, int arg);
// Name of a field kind for messages: "int32", ..., "<unknown>" for a kind pb has no name for.
const char* PbKindName(int kind);

// A byte range taken from a string, pb.Buffer or pb.Slice argument.
struct ByteView {
    const char* data;
    size_t size;
};
ByteView CheckByteView(lua_State* L, int arg);
bool TestByteView(lua_State* L, int arg, ByteView* out);

// Lua-visible integer conversions shared by the encoder, pb.buffer and pb.conv.
// Reads an integer from a number or a "#..." / decimal / hex string; false when it is none.
bool ToInt64(lua_State* L, int idx, int64_t* out);
// As ToInt64, raising the documented errors naming the field.
int64_t CheckInt64(lua_State* L, int idx, const char* field);
double CheckNumber(lua_State* L, int idx, const char* field);
// An integer argument of pb.conv and of the untyped pack characters (v d q #); errors name
// argument report (idx when 0).
int64_t PbCheckInteger(lua_State* L, int idx, int report = 0);
void PushInt64(lua_State* L, uint64_t v, bool isUnsigned, Int64Mode mode);

// Range helpers for tohex/fromhex/result: 1-based inclusive, negatives count from the end.
void RangeArgs(lua_State* L, int arg, size_t len, size_t* from, size_t* to);
int PushHex(lua_State* L, const char* p, size_t n);
int PbToHex(lua_State* L);
int PbFromHex(lua_State* L);
int PbResult(lua_State* L);
int PushFromHex(lua_State* L, const char* p, size_t n);

// pb.load on raw bytes: pushes ok, position.
int PbLoadAndPush(lua_State* L, const char* data, size_t size);
// The encoder and decoder entry points.
void PbEncodeMessage(lua_State* L, PbState* S, const PbType* t, int tableIdx, struct ByteBuffer* out,
                     bool topHook);
void PbDecodeMessage(lua_State* L, PbState* S, const PbType* t, const char* data, size_t size);
// As PbDecodeMessage, without the defaults and the decode hook of t itself (pb.unpack).
void PbDecodeFields(lua_State* L, PbState* S, const PbType* t, const char* data, size_t size);
void PbPackValues(lua_State* L, PbState* S, const PbType* t, int first, struct ByteBuffer* out);
// Pushes the default table of t (pb.defaults), creating and caching it.
void PbPushDefaults(lua_State* L, PbState* S, const PbType* t);
// Completes a decoded table (on the stack top) per the default-value options.
void PbFillDefaults(lua_State* L, PbState* S, const PbType* t, int depth);
// Pushes the value a field absent from the data defaults to, per owner's syntax: the declared
// or zero scalar, or the table an empty message of the field's type decodes to. False (and
// nothing pushed) when there is none.
bool PbPushFieldDefault(lua_State* L, PbState* S, const PbType* owner, const PbField& f, int depth);
// Pushes the proto3 zero value of a scalar field.
void PbPushZero(lua_State* L, PbState* S, const PbField* f);
// Gives a new repeated/map table (on the stack top) the "*array"/"*map" metatable, if one is set.
void PbSetContainerMeta(lua_State* L, PbState* S, bool isMap);
// Pushes the table an empty message of type t decodes to (nil for a cleared type).
void PbDecodeEmpty(lua_State* L, PbState* S, const PbType* t, int depth);

extern "C" int PbBufferNew(lua_State* L);

}  // namespace hall::luamods

namespace hall::luamods {

// A pb.Slice: a read cursor over a string kept alive in the userdata's environment, with a
// stack of saved views (the first is the whole data) that grows as scripts enter values.
constexpr int kSliceInlineLevels = 8;
struct PbSliceView {
    const char* p;
    const char* start;
    const char* end;
};
struct PbSlice {
    const char* base;  // the whole data, for absolute positions
    size_t size;
    PbSliceView cur;
    PbSliceView* stack;  // inlineStack, or a userdata in the environment once that is full
    int level;           // number of views saved in stack
    int capacity;
    PbSliceView inlineStack[kSliceInlineLevels];
};

inline const char kPbSliceMeta[] = "pb.Slice";
// Typed pack/unpack characters shared by pb.buffer and pb.slice; 0 when c is none of them.
int PbFormatKind(char c);
// Pushes a new slice over [data, data+size); the caller keeps the bytes alive (keepIdx, if
// non-zero, is a value stored in the slice's environment for that).
PbSlice* PushPbSlice(lua_State* L, const char* data, size_t size, int keepIdx);
inline const char kPbBufferMeta[] = "pb.Buffer";

}  // namespace hall::luamods
