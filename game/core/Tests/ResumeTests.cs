// A competition saved in the middle of the shot put and resumed by a second run over the same
// preferences, in one process: the flows, results and store together.
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class ResumeTests : GameCoreFixture
    {
        [Test]
        public void SavedCompetitionResumesAndFinishes()
        {
            new CompetitionPlay().PlayAndQuit();
            CompetitionPlay.AssertSaved(Store);

            // A new run: fresh singletons over the same preferences.
            GameSession.ResetForTests();
            GameSettings.ResetForTests();
            CompetitionPlay second = new CompetitionPlay();
            second.Resume();
            second.PlayToTheFinalStandings(Store);
        }
    }
}
