// The script classes whose fields the serialized-file fuzz target reads, from the test scripts
// of tests/managed/serialize/SerializeFixture.cs: an object with path ID p is read as the fields
// of kScriptFieldFuzzClasses[(p - 1) % count]. The corpus seeds are written in the same order
// (Runtime/Mono/MonoBehaviourSerializationTests.cpp). Any thread; constants only.
#pragma once

const char* const kScriptFieldFuzzAssembly = "OrvikSerializeFixture.dll";
const char* const kScriptFieldFuzzNamespace = "SerializeFixture";
const char* const kScriptFieldFuzzClasses[] = {"AllKinds", "Nested",     "DepthChain",    "Foo",
                                               "IntList",  "ShortEnums", "PrivateMarked", "CloneSource"};
// Where a behaviour's in-memory record holds the script's instance ID: after the game object
// reference (8 bytes) and the enabled flag with its padding (4 bytes).
const int kScriptReferenceOffset = 12;
