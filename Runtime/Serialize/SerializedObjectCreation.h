// The step that SerializedFile::ReadObject runs for each object: make it through the class
// factory when needed and read its bytes with the binary read visitor. Installed once at start-up,
// before any file is read; also the class-registry test that SerializedFile::GetAllFileIDs takes.
//
// Threads: the step runs where ReadObject runs (main or loading thread, under the persistent
// manager's mutex); installation happens on the main thread at start-up.
#pragma once

#include "Runtime/Serialize/SerializedFile.h"

// Makes the object when `object` is null (logging "Could not produce class with ID <classID>"
// and answering false when the factory gives nothing), sets its persistent flag, reads it over
// the request's byte range (the byte-swapped read for a big-endian file) and gives every object
// of the built-in resources hide flags 15. `endPosition` is the reader's final position.
bool CreateAndTransferObject(const SerializedFile::ObjectReadRequest& request, Object*& object, uint32_t& endPosition);
// Connects CreateAndTransferObject to SerializedFile.
void InstallSerializedObjectCreation();
// True when the class can be made by the factory (registered, built, not abstract).
bool IsClassRegisteredWithFactory(int classID);
