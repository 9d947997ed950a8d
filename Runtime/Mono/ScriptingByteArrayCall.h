// Calling a script's static method with a byte array: how byte payloads that arrive from another
// device reach the scripts. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Calls the static method `methodName(byte[])` of the script class `className` ("Class" or
// "Namespace.Class") of the loaded script assemblies with a new managed array holding a copy of
// the bytes; what the method throws is logged. The lookup is kept per class and method. False
// when there is no such method (nothing is called).
bool InvokeStaticByteArrayMethod(const std::string& className, const std::string& methodName, const uint8_t* bytes,
                                 size_t size);
