// The schema of descriptor sets themselves, which every protobuf.c environment knows from the
// start: scripts decode and build google.protobuf.FileDescriptorSet values (a text-schema
// compiler in Lua does) without registering anything first.

#include <string>
#include <string_view>

#include "luamods/PbcEnv.h"

namespace hall::luamods {

namespace {

// One field of one descriptor message, in a form a constant table can hold. PbcDescriptorFile
// turns rows into FieldDesc, the struct RegisterFile also gets for parsed files, so these fields
// take the normal registration path.
struct FieldRow {
    // Must equal an entry of kMessages letter for letter. A row whose message is not listed there
    // matches nothing in PbcDescriptorFile and is dropped without an error.
    const char* message;  // relative to the package; nested types as "Outer.Inner"
    const char* name;
    int32_t number;
    int label;  // 1 optional, 2 required, 3 repeated
    int type;
    // Null for scalars. For kMessage it has to name an entry of kMessages and for kEnum an
    // enumName of kValues, since RegisterFile stops with a dependency error when the look-up finds
    // nothing.
    const char* typeName;  // relative, for message and enum fields
    // Default as text, the way a descriptor carries it: for an enum the name of the value
    // ("SPEED"), for a bool "false". Null means that no default is declared, which hasDefault
    // keeps apart from a declared "false".
    const char* defaultValue;
};

// One value of one enum. There is no separate list of enums: an enum comes into being when its
// first row is met, so one without values can't be expressed here.
struct ValueRow {
    const char* enumName;
    const char* name;
    int32_t number;
};

// Same numbers as LABEL_OPTIONAL, LABEL_REQUIRED and LABEL_REPEATED in kValues, because the label
// goes into FieldDesc unconverted.
constexpr int kOpt = 1, kReq = 2, kRep = 3;

// The messages to create, one MessageDesc for each entry. Order is free: RegisterFile enters the
// names before it resolves field types, so FileDescriptorProto may refer to SourceCodeInfo far
// below and DescriptorProto to itself.
const char* const kMessages[] = {
    "FileDescriptorSet",
    "FileDescriptorProto",
    "DescriptorProto",
    "DescriptorProto.ExtensionRange",
    "DescriptorProto.ReservedRange",
    "FieldDescriptorProto",
    "OneofDescriptorProto",
    "EnumDescriptorProto",
    "EnumValueDescriptorProto",
    "ServiceDescriptorProto",
    "MethodDescriptorProto",
    "FileOptions",
    "MessageOptions",
    "FieldOptions",
    "OneofOptions",
    "EnumOptions",
    "EnumValueOptions",
    "ServiceOptions",
    "MethodOptions",
    "UninterpretedOption",
    "UninterpretedOption.NamePart",
    "SourceCodeInfo",
    "SourceCodeInfo.Location",
};

// The fields, grouped by message for the reader only: PbcDescriptorFile picks rows by message name
// and RegisterFile sorts them by number, so a new row may stand anywhere. Numbers and kinds follow
// the wire format of descriptor files; with a changed number, real descriptor data would land in
// the wrong field or in none.
const FieldRow kFields[] = {
    {"FileDescriptorSet", "file", 1, kRep, kMessage, "FileDescriptorProto", nullptr},

    {"FileDescriptorProto", "name", 1, kOpt, kString, nullptr, nullptr},
    {"FileDescriptorProto", "package", 2, kOpt, kString, nullptr, nullptr},
    {"FileDescriptorProto", "dependency", 3, kRep, kString, nullptr, nullptr},
    {"FileDescriptorProto", "message_type", 4, kRep, kMessage, "DescriptorProto", nullptr},
    {"FileDescriptorProto", "enum_type", 5, kRep, kMessage, "EnumDescriptorProto", nullptr},
    {"FileDescriptorProto", "service", 6, kRep, kMessage, "ServiceDescriptorProto", nullptr},
    {"FileDescriptorProto", "extension", 7, kRep, kMessage, "FieldDescriptorProto", nullptr},
    {"FileDescriptorProto", "options", 8, kOpt, kMessage, "FileOptions", nullptr},
    {"FileDescriptorProto", "source_code_info", 9, kOpt, kMessage, "SourceCodeInfo", nullptr},
    {"FileDescriptorProto", "public_dependency", 10, kRep, kInt32, nullptr, nullptr},
    {"FileDescriptorProto", "weak_dependency", 11, kRep, kInt32, nullptr, nullptr},
    {"FileDescriptorProto", "syntax", 12, kOpt, kString, nullptr, nullptr},

    {"DescriptorProto", "name", 1, kOpt, kString, nullptr, nullptr},
    {"DescriptorProto", "field", 2, kRep, kMessage, "FieldDescriptorProto", nullptr},
    {"DescriptorProto", "nested_type", 3, kRep, kMessage, "DescriptorProto", nullptr},
    {"DescriptorProto", "enum_type", 4, kRep, kMessage, "EnumDescriptorProto", nullptr},
    {"DescriptorProto", "extension_range", 5, kRep, kMessage, "DescriptorProto.ExtensionRange", nullptr},
    {"DescriptorProto", "extension", 6, kRep, kMessage, "FieldDescriptorProto", nullptr},
    {"DescriptorProto", "options", 7, kOpt, kMessage, "MessageOptions", nullptr},
    {"DescriptorProto", "oneof_decl", 8, kRep, kMessage, "OneofDescriptorProto", nullptr},
    {"DescriptorProto", "reserved_range", 9, kRep, kMessage, "DescriptorProto.ReservedRange", nullptr},
    {"DescriptorProto", "reserved_name", 10, kRep, kString, nullptr, nullptr},
    {"DescriptorProto.ExtensionRange", "start", 1, kOpt, kInt32, nullptr, nullptr},
    {"DescriptorProto.ExtensionRange", "end", 2, kOpt, kInt32, nullptr, nullptr},
    {"DescriptorProto.ReservedRange", "start", 1, kOpt, kInt32, nullptr, nullptr},
    {"DescriptorProto.ReservedRange", "end", 2, kOpt, kInt32, nullptr, nullptr},

    {"FieldDescriptorProto", "name", 1, kOpt, kString, nullptr, nullptr},
    {"FieldDescriptorProto", "extendee", 2, kOpt, kString, nullptr, nullptr},
    {"FieldDescriptorProto", "number", 3, kOpt, kInt32, nullptr, nullptr},
    {"FieldDescriptorProto", "label", 4, kOpt, kEnum, "FieldDescriptorProto.Label", nullptr},
    {"FieldDescriptorProto", "type", 5, kOpt, kEnum, "FieldDescriptorProto.Type", nullptr},
    {"FieldDescriptorProto", "type_name", 6, kOpt, kString, nullptr, nullptr},
    {"FieldDescriptorProto", "default_value", 7, kOpt, kString, nullptr, nullptr},
    {"FieldDescriptorProto", "options", 8, kOpt, kMessage, "FieldOptions", nullptr},
    {"FieldDescriptorProto", "oneof_index", 9, kOpt, kInt32, nullptr, nullptr},
    {"FieldDescriptorProto", "json_name", 10, kOpt, kString, nullptr, nullptr},
    {"FieldDescriptorProto", "proto3_optional", 17, kOpt, kBool, nullptr, nullptr},

    {"OneofDescriptorProto", "name", 1, kOpt, kString, nullptr, nullptr},
    {"OneofDescriptorProto", "options", 2, kOpt, kMessage, "OneofOptions", nullptr},

    {"EnumDescriptorProto", "name", 1, kOpt, kString, nullptr, nullptr},
    {"EnumDescriptorProto", "value", 2, kRep, kMessage, "EnumValueDescriptorProto", nullptr},
    {"EnumDescriptorProto", "options", 3, kOpt, kMessage, "EnumOptions", nullptr},
    {"EnumValueDescriptorProto", "name", 1, kOpt, kString, nullptr, nullptr},
    {"EnumValueDescriptorProto", "number", 2, kOpt, kInt32, nullptr, nullptr},
    {"EnumValueDescriptorProto", "options", 3, kOpt, kMessage, "EnumValueOptions", nullptr},

    {"ServiceDescriptorProto", "name", 1, kOpt, kString, nullptr, nullptr},
    {"ServiceDescriptorProto", "method", 2, kRep, kMessage, "MethodDescriptorProto", nullptr},
    {"ServiceDescriptorProto", "options", 3, kOpt, kMessage, "ServiceOptions", nullptr},
    {"MethodDescriptorProto", "name", 1, kOpt, kString, nullptr, nullptr},
    {"MethodDescriptorProto", "input_type", 2, kOpt, kString, nullptr, nullptr},
    {"MethodDescriptorProto", "output_type", 3, kOpt, kString, nullptr, nullptr},
    {"MethodDescriptorProto", "options", 4, kOpt, kMessage, "MethodOptions", nullptr},
    {"MethodDescriptorProto", "client_streaming", 5, kOpt, kBool, nullptr, "false"},
    {"MethodDescriptorProto", "server_streaming", 6, kOpt, kBool, nullptr, "false"},

    {"FileOptions", "java_package", 1, kOpt, kString, nullptr, nullptr},
    {"FileOptions", "java_outer_classname", 8, kOpt, kString, nullptr, nullptr},
    {"FileOptions", "optimize_for", 9, kOpt, kEnum, "FileOptions.OptimizeMode", "SPEED"},
    {"FileOptions", "java_multiple_files", 10, kOpt, kBool, nullptr, "false"},
    {"FileOptions", "go_package", 11, kOpt, kString, nullptr, nullptr},
    {"FileOptions", "cc_generic_services", 16, kOpt, kBool, nullptr, "false"},
    {"FileOptions", "java_generic_services", 17, kOpt, kBool, nullptr, "false"},
    {"FileOptions", "py_generic_services", 18, kOpt, kBool, nullptr, "false"},
    {"FileOptions", "java_generate_equals_and_hash", 20, kOpt, kBool, nullptr, nullptr},
    {"FileOptions", "deprecated", 23, kOpt, kBool, nullptr, "false"},
    {"FileOptions", "java_string_check_utf8", 27, kOpt, kBool, nullptr, "false"},
    {"FileOptions", "cc_enable_arenas", 31, kOpt, kBool, nullptr, "false"},
    {"FileOptions", "objc_class_prefix", 36, kOpt, kString, nullptr, nullptr},
    {"FileOptions", "csharp_namespace", 37, kOpt, kString, nullptr, nullptr},
    {"FileOptions", "uninterpreted_option", 999, kRep, kMessage, "UninterpretedOption", nullptr},

    {"MessageOptions", "message_set_wire_format", 1, kOpt, kBool, nullptr, "false"},
    {"MessageOptions", "no_standard_descriptor_accessor", 2, kOpt, kBool, nullptr, "false"},
    {"MessageOptions", "deprecated", 3, kOpt, kBool, nullptr, "false"},
    {"MessageOptions", "map_entry", 7, kOpt, kBool, nullptr, nullptr},
    {"MessageOptions", "uninterpreted_option", 999, kRep, kMessage, "UninterpretedOption", nullptr},

    {"FieldOptions", "ctype", 1, kOpt, kEnum, "FieldOptions.CType", "STRING"},
    {"FieldOptions", "packed", 2, kOpt, kBool, nullptr, nullptr},
    {"FieldOptions", "deprecated", 3, kOpt, kBool, nullptr, "false"},
    {"FieldOptions", "lazy", 5, kOpt, kBool, nullptr, "false"},
    {"FieldOptions", "jstype", 6, kOpt, kEnum, "FieldOptions.JSType", "JS_NORMAL"},
    {"FieldOptions", "weak", 10, kOpt, kBool, nullptr, "false"},
    {"FieldOptions", "uninterpreted_option", 999, kRep, kMessage, "UninterpretedOption", nullptr},

    {"OneofOptions", "uninterpreted_option", 999, kRep, kMessage, "UninterpretedOption", nullptr},
    {"EnumOptions", "allow_alias", 2, kOpt, kBool, nullptr, nullptr},
    {"EnumOptions", "deprecated", 3, kOpt, kBool, nullptr, "false"},
    {"EnumOptions", "uninterpreted_option", 999, kRep, kMessage, "UninterpretedOption", nullptr},
    {"EnumValueOptions", "deprecated", 1, kOpt, kBool, nullptr, "false"},
    {"EnumValueOptions", "uninterpreted_option", 999, kRep, kMessage, "UninterpretedOption", nullptr},
    {"ServiceOptions", "deprecated", 33, kOpt, kBool, nullptr, "false"},
    {"ServiceOptions", "uninterpreted_option", 999, kRep, kMessage, "UninterpretedOption", nullptr},
    {"MethodOptions", "deprecated", 33, kOpt, kBool, nullptr, "false"},
    {"MethodOptions", "uninterpreted_option", 999, kRep, kMessage, "UninterpretedOption", nullptr},

    {"UninterpretedOption", "name", 2, kRep, kMessage, "UninterpretedOption.NamePart", nullptr},
    {"UninterpretedOption", "identifier_value", 3, kOpt, kString, nullptr, nullptr},
    {"UninterpretedOption", "positive_int_value", 4, kOpt, kUint64, nullptr, nullptr},
    {"UninterpretedOption", "negative_int_value", 5, kOpt, kInt64, nullptr, nullptr},
    {"UninterpretedOption", "double_value", 6, kOpt, kDouble, nullptr, nullptr},
    {"UninterpretedOption", "string_value", 7, kOpt, kBytes, nullptr, nullptr},
    {"UninterpretedOption", "aggregate_value", 8, kOpt, kString, nullptr, nullptr},
    {"UninterpretedOption.NamePart", "name_part", 1, kReq, kString, nullptr, nullptr},
    {"UninterpretedOption.NamePart", "is_extension", 2, kReq, kBool, nullptr, nullptr},

    {"SourceCodeInfo", "location", 1, kRep, kMessage, "SourceCodeInfo.Location", nullptr},
    {"SourceCodeInfo.Location", "path", 1, kRep, kInt32, nullptr, nullptr},
    {"SourceCodeInfo.Location", "span", 2, kRep, kInt32, nullptr, nullptr},
    {"SourceCodeInfo.Location", "leading_comments", 3, kOpt, kString, nullptr, nullptr},
    {"SourceCodeInfo.Location", "trailing_comments", 4, kOpt, kString, nullptr, nullptr},
    {"SourceCodeInfo.Location", "leading_detached_comments", 6, kRep, kString, nullptr, nullptr},
};

// Rows of one enum must stay together, because the builder compares a row with the last enum only.
// A stray row further down would open a second enum of the same name, which AddEnum ignores, and
// its value would be lost. The order inside an enum matters too: the first row is the default of
// fields that declare none, so label defaults to LABEL_OPTIONAL and type to TYPE_DOUBLE.
const ValueRow kValues[] = {
    {"FieldDescriptorProto.Type", "TYPE_DOUBLE", 1},
    {"FieldDescriptorProto.Type", "TYPE_FLOAT", 2},
    {"FieldDescriptorProto.Type", "TYPE_INT64", 3},
    {"FieldDescriptorProto.Type", "TYPE_UINT64", 4},
    {"FieldDescriptorProto.Type", "TYPE_INT32", 5},
    {"FieldDescriptorProto.Type", "TYPE_FIXED64", 6},
    {"FieldDescriptorProto.Type", "TYPE_FIXED32", 7},
    {"FieldDescriptorProto.Type", "TYPE_BOOL", 8},
    {"FieldDescriptorProto.Type", "TYPE_STRING", 9},
    {"FieldDescriptorProto.Type", "TYPE_GROUP", 10},
    {"FieldDescriptorProto.Type", "TYPE_MESSAGE", 11},
    {"FieldDescriptorProto.Type", "TYPE_BYTES", 12},
    {"FieldDescriptorProto.Type", "TYPE_UINT32", 13},
    {"FieldDescriptorProto.Type", "TYPE_ENUM", 14},
    {"FieldDescriptorProto.Type", "TYPE_SFIXED32", 15},
    {"FieldDescriptorProto.Type", "TYPE_SFIXED64", 16},
    {"FieldDescriptorProto.Type", "TYPE_SINT32", 17},
    {"FieldDescriptorProto.Type", "TYPE_SINT64", 18},
    {"FieldDescriptorProto.Label", "LABEL_OPTIONAL", 1},
    {"FieldDescriptorProto.Label", "LABEL_REQUIRED", 2},
    {"FieldDescriptorProto.Label", "LABEL_REPEATED", 3},
    {"FileOptions.OptimizeMode", "SPEED", 1},
    {"FileOptions.OptimizeMode", "CODE_SIZE", 2},
    {"FileOptions.OptimizeMode", "LITE_RUNTIME", 3},
    {"FieldOptions.CType", "STRING", 0},
    {"FieldOptions.CType", "CORD", 1},
    {"FieldOptions.CType", "STRING_PIECE", 2},
    {"FieldOptions.JSType", "JS_NORMAL", 0},
    {"FieldOptions.JSType", "JS_STRING", 1},
    {"FieldOptions.JSType", "JS_NUMBER", 2},
};

// Serves both as the scope that registration puts before message and enum names and as the prefix
// of type references, so the two can't drift apart.
const char kPackage[] = "google.protobuf";

// Makes an absolute type reference, marked by its leading dot: "FileOptions.OptimizeMode" gives
// ".google.protobuf.FileOptions.OptimizeMode". RegisterFile strips the dot again and looks up the
// rest, which equals the name AddEnum or AddMessage stored.
std::string FullName(const char* relative) {
    return std::string(".") + kPackage + "." + relative;
}

}  // namespace

// Builds the description from the tables above as if it had been parsed from a descriptor set. The
// PbcEnv constructor registers it before the environment can take other files, and each call makes
// a fresh copy, so environments don't share it.
FileDesc PbcDescriptorFile() {
    FileDesc file;
    // RegisterFile records this name. Later sets that import descriptor.proto under it find the
    // dependency met, and a set that brings the file along has its copy skipped, so these tables
    // win.
    file.name = "google/protobuf/descriptor.proto";
    file.package = kPackage;
    file.syntax = "proto2";
    // Nested types are declared at the top with dotted names: registration only joins the
    // package and the name, so they get the same full names.
    for (const char* m : kMessages) {
        MessageDesc& md = file.messages.emplace_back();
        md.name = m;
        for (const FieldRow& r : kFields) {
            // The string_view makes this compare text; two char pointers would be compared by
            // address. The whole name has to match, so "DescriptorProto" doesn't collect the rows
            // of "DescriptorProto.ReservedRange".
            if (std::string_view(r.message) != m) continue;
            FieldDesc& f = md.fields.emplace_back();
            f.name = r.name;
            f.number = r.number;
            f.label = r.label;
            f.type = r.type;
            // Scalars keep an empty typeName, which registration doesn't look up: it resolves
            // names for messages, enums and fields of kind 0.
            if (r.typeName) f.typeName = FullName(r.typeName);
            // For example, packed has no default and leaves hasDefault alone, while lazy passes on
            // "false", which registration turns into defInt 0. optimize_for passes on "SPEED",
            // which it finds among the values of the enum as 1.
            if (r.defaultValue) {
                f.defaultValue = r.defaultValue;
                f.hasDefault = true;
            }
        }
    }
    for (const ValueRow& v : kValues) {
        // empty() is tested first because back() needs an element. Traced: TYPE_DOUBLE opens
        // FieldDescriptorProto.Type, the rows down to TYPE_SINT64 join it, then LABEL_OPTIONAL
        // carries another enum name and opens FieldDescriptorProto.Label.
        if (file.enums.empty() || file.enums.back().name != v.enumName)
            file.enums.emplace_back().name = v.enumName;
        // Name first, number second: AddEnum unpacks the pairs in this order to fill byName and
        // byId.
        file.enums.back().values.emplace_back(v.name, v.number);
    }
    return file;
}

}  // namespace hall::luamods
