// OrvikEngine.dll: the engine's managed scripting API. Scripts reference it; the engine's
// internal calls are registered under its classes' names.
using System.Reflection;

[assembly: AssemblyTitle("OrvikEngine")]
[assembly: AssemblyVersion("1.0.0.0")]
