// Assembly-CSharp-firstpass.dll: the game-service bindings, compiled before the rest of the game's
// scripts. Their tests reach the JSON reader's test reset.
using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("GameServiceTests")]
