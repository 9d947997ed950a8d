// Assembly-CSharp.dll: the game's scripts. The game core's tests reach its test resets.
using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("GameCoreTests")]
[assembly: InternalsVisibleTo("GameCoreProcessTests")]
[assembly: InternalsVisibleTo("RunningEventTests")]
[assembly: InternalsVisibleTo("RunningInputScoringTests")]
[assembly: InternalsVisibleTo("ThrowingEventTests")]
[assembly: InternalsVisibleTo("GameCoreSceneTests")]
[assembly: InternalsVisibleTo("GameCoreHudTests")]
[assembly: InternalsVisibleTo("RunningPresentationTests")]
[assembly: InternalsVisibleTo("RunningPeerTests")]
[assembly: InternalsVisibleTo("GameServiceTests")]
[assembly: InternalsVisibleTo("FrontendTests")]
[assembly: InternalsVisibleTo("ToolkitTests")]
[assembly: InternalsVisibleTo("GameContentTests")]
[assembly: InternalsVisibleTo("JumpingEventTests")]
[assembly: InternalsVisibleTo("RunningControllerTests")]
