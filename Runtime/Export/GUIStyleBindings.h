// The internal calls of OrvikEngine.GUIStyle. Registered through Runtime/Export/BindingTables.cpp.
#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/InternalCallRegistry.h"

#include <cstddef>

// Declares the table of GUIStyle calls and the two argument records that managed drawing calls
// pass by reference. Managed code fills the records and native code reads them in place, so field
// order, sizes and offsets must match on both sides; the assertions stop the build when the native
// layout moves.
class GUIStyle;
// Repeats Mono's own typedef, which C++ allows, so this header does not need the Mono headers.
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;

// The argument records the managed style hands in by reference, laid out for LP64.
struct GUIDrawArguments
{
    MonoString* text;
    MonoObject* image;
    GUIStyle* style;
    Rectf position;
};
// Three 8-byte pointers put the rectangle at 24, and its 16 bytes end the record at 40.
static_assert(sizeof(GUIDrawArguments) == 40 && offsetof(GUIDrawArguments, image) == 8 &&
                  offsetof(GUIDrawArguments, style) == 16 && offsetof(GUIDrawArguments, position) == 24,
              "Internal_DrawArguments is 40 bytes on LP64");

// The style comes first here but third in GUIDrawArguments, so the two records cannot stand in for
// each other.
struct GUIDrawWithTextSelectionArguments
{
    GUIStyle* style;
    MonoString* text;
    MonoObject* image;
    Rectf position;
    int firstPos;
    int lastPos;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
};
static_assert(sizeof(GUIDrawWithTextSelectionArguments) == 80 &&
                  offsetof(GUIDrawWithTextSelectionArguments, text) == 8 &&
                  offsetof(GUIDrawWithTextSelectionArguments, image) == 16 &&
                  offsetof(GUIDrawWithTextSelectionArguments, position) == 24 &&
                  offsetof(GUIDrawWithTextSelectionArguments, firstPos) == 40 &&
                  offsetof(GUIDrawWithTextSelectionArguments, lastPos) == 44 &&
                  offsetof(GUIDrawWithTextSelectionArguments, cursorColor) == 48 &&
                  offsetof(GUIDrawWithTextSelectionArguments, selectionColor) == 64,
              "Internal_DrawWithTextSelectionArguments is 80 bytes on LP64");

// The extern is needed: a const at namespace scope would otherwise be private to the file that
// defines it.
extern const InternalCallTable kGUIStyleBindings;
