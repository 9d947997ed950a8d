// GameCenterMultiplayerEventLogger: while enabled, writes one log entry for every event of
// GameCenterMultiplayerManager (a list of scores: one entry per score, no heading). Two enabled
// loggers log everything twice.
public class GameCenterMultiplayerEventLogger : GameServiceEventLogger
{
    protected override string ManagerName { get { return "GameCenterMultiplayerManager"; } }

    protected override Subscription[] Subscriptions()
    {
        return new[]
        {
            Plain("friendRequestComposerFinished", h => GameCenterMultiplayerManager.friendRequestComposerFinished += h,
                  h => GameCenterMultiplayerManager.friendRequestComposerFinished -= h),
            Count("matchmakerFoundMatch", h => GameCenterMultiplayerManager.matchmakerFoundMatch += h,
                  h => GameCenterMultiplayerManager.matchmakerFoundMatch -= h),
            Plain("matchmakerCancelled", h => GameCenterMultiplayerManager.matchmakerCancelled += h,
                  h => GameCenterMultiplayerManager.matchmakerCancelled -= h),
            Text("playerConnectedToMatch", h => GameCenterMultiplayerManager.playerConnectedToMatch += h,
                 h => GameCenterMultiplayerManager.playerConnectedToMatch -= h),
            Text("playerDisconnectedFromMatch", h => GameCenterMultiplayerManager.playerDisconnectedFromMatch += h,
                 h => GameCenterMultiplayerManager.playerDisconnectedFromMatch -= h),
            Plain("inviteReceived", h => GameCenterMultiplayerManager.inviteReceived += h,
                  h => GameCenterMultiplayerManager.inviteReceived -= h),
            Text("playerSpeaking", h => GameCenterMultiplayerManager.playerSpeaking += h,
                 h => GameCenterMultiplayerManager.playerSpeaking -= h),
            Text("playerSilent", h => GameCenterMultiplayerManager.playerSilent += h,
                 h => GameCenterMultiplayerManager.playerSilent -= h),
            Count("matchRequestFinished", h => GameCenterMultiplayerManager.matchRequestFinished += h,
                  h => GameCenterMultiplayerManager.matchRequestFinished -= h),
            Text("matchRequestFailed", h => GameCenterMultiplayerManager.matchRequestFailed += h,
                 h => GameCenterMultiplayerManager.matchRequestFailed -= h),
            Count("playerGroupActivityFound", h => GameCenterMultiplayerManager.playerGroupActivityFound += h,
                  h => GameCenterMultiplayerManager.playerGroupActivityFound -= h),
            Text("playerGroupActivityFailed", h => GameCenterMultiplayerManager.playerGroupActivityFailed += h,
                 h => GameCenterMultiplayerManager.playerGroupActivityFailed -= h),
            Count("allActivityFound", h => GameCenterMultiplayerManager.allActivityFound += h,
                  h => GameCenterMultiplayerManager.allActivityFound -= h),
            Text("allActivityFailed", h => GameCenterMultiplayerManager.allActivityFailed += h,
                 h => GameCenterMultiplayerManager.allActivityFailed -= h),
            Text("addPlayersToMatchFailed", h => GameCenterMultiplayerManager.addPlayersToMatchFailed += h,
                 h => GameCenterMultiplayerManager.addPlayersToMatchFailed -= h),
            Text("retrieveMatchBestScoresFailed", h => GameCenterMultiplayerManager.retrieveMatchBestScoresFailed += h,
                 h => GameCenterMultiplayerManager.retrieveMatchBestScoresFailed -= h),
            Text("matchFailed", h => GameCenterMultiplayerManager.matchFailed += h,
                 h => GameCenterMultiplayerManager.matchFailed -= h),
            Listing<GameCenterScore>(h => GameCenterMultiplayerManager.matchBestScoresLoaded += h,
                                     h => GameCenterMultiplayerManager.matchBestScoresLoaded -= h),
        };
    }
}
