// TypeTreeCodec: encodes an object's fields, given as JSON, into the bytes its class's transfer
// function reads, and decodes such bytes back into JSON, both by walking the class's type tree.
// No class-specific code: any class with a type tree is written and read the same way.
//
// JSON form of a field, by node:
//   "bool"                      true / false
//   integer types, "char"       a JSON integer in the type's range
//   "float", "double"           a JSON number, or "NaN", "Infinity", "-Infinity"
//   "string"                    a JSON string
//   "TypelessData"              a string of hex digits, two per byte
//   containers ("vector", "map", any node holding one "Array")   a JSON array of elements
//   "PPtr<Class>"               a reference; its form belongs to the ReferenceCodec
//   structures and the root     a JSON object keyed by field name
// A field missing from an object takes its value from the defaults given (recursively for
// structures); a key that names no field is an error.
//
// Threads: a codec call uses only its arguments; the data-build tool runs on one thread.
#pragma once

#include "Runtime/Serialize/TypeTree.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Converts references between their content form and (m_FileID, m_PathID).
class ReferenceCodec
{
public:
    virtual ~ReferenceCodec() {}
    // `className` is the class the field points to ("GameObject" for "PPtr<GameObject>").
    // False with `error` set when the value names no object or one of another class.
    virtual bool Encode(const nlohmann::ordered_json& value, const std::string& className, int32_t& fileID, int32_t& pathID,
                        std::string& error) = 0;
    virtual nlohmann::ordered_json Decode(int32_t fileID, int32_t pathID) = 0;
};

// Appends the object's bytes to `out` (which starts at the object's first byte, so that
// alignment counts from there). On failure `error` reads "<field path>: <problem>", or just the
// problem when it concerns the object as a whole.
bool EncodeObjectFields(const TypeTree& root, const nlohmann::ordered_json& fields, const nlohmann::ordered_json& defaults,
                        ReferenceCodec& references, std::vector<uint8_t>& out, std::string& error);

// Decodes exactly `size` bytes into the JSON object of the root's fields. Fails (with `error`)
// when the bytes end early or are not all used, or when a count cannot fit the bytes left.
bool DecodeObjectFields(const TypeTree& root, const uint8_t* bytes, size_t size, ReferenceCodec& references,
                        nlohmann::ordered_json& fields, std::string& error);

// As DecodeObjectFields, but keeps what decodes: `fields` holds the root's fields that decoded
// whole, in order, up to the first that does not, and `decodedSize` the bytes they take. On
// failure (with `error`, also when bytes are left over) the bytes from `decodedSize` on are
// the part of the object that did not decode.
bool DecodeObjectFieldsPartially(const TypeTree& root, const uint8_t* bytes, size_t size, ReferenceCodec& references,
                                 nlohmann::ordered_json& fields, size_t& decodedSize, std::string& error);

// The zero value of every field: 0, false, "", empty containers, null references.
nlohmann::ordered_json ZeroFields(const TypeTree& root);

// Bytes as the "TypelessData" form: two lowercase hex digits per byte.
std::string BytesToHex(const uint8_t* bytes, size_t size);
