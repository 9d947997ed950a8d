// Where the score reports go: a logging reporter until the front end puts the game service's in
// place, which replaces a default already made but never a reporter put in place.
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class ScoreReportsTests : GameCoreFixture
    {
        [Test]
        public void TheFrontEndsDefaultReplacesTheLoggingOneButNotAReporterPutInPlace()
        {
            ScoreReports.Current = null;
            ScoreReports.Current.ReportScore(12f);
            CollectionAssert.AreEqual(new[] { "Game service: competition score 12" }, Log);

            RecordingReporter service = new RecordingReporter();
            ScoreReports.UseDefault(() => service);
            Assert.AreSame(service, ScoreReports.Current, "the logging default already made is replaced");

            RecordingReporter put = new RecordingReporter();
            ScoreReports.Current = put;
            ScoreReports.UseDefault(() => new RecordingReporter());
            Assert.AreSame(put, ScoreReports.Current, "a reporter put in place stays");

            ScoreReports.UseDefault(null);
            ScoreReports.Current = null;
            Assert.IsInstanceOf<LoggingScoreReporter>(ScoreReports.Current);
        }
    }
}
