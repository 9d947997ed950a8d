// Test content, the pole vault level's start: prints the pole vault's saved best height, the first
// high score's points and player one's stored attempts, before anything of this run is saved, so
// that a second run over the same data home shows what the first one kept.
using System.Globalization;
using System.Text;
using OrvikEngine;

namespace ContentTestScripts
{
    public class SavedVaultsProbe : MonoBehaviour
    {
        void Awake()
        {
            StringBuilder line = new StringBuilder("Saved records:");
            Append(line, "Best.Polevault", PlayerPrefs.GetFloat("Best.Polevault").ToString("0.00", CultureInfo.InvariantCulture));
            Append(line, "HighScore.Polevault.Points0", PlayerPrefs.GetInt("HighScore.Polevault.Points0").ToString(CultureInfo.InvariantCulture));
            for (int i = 1; i <= 3; ++i)
            {
                string prefix = "Attempts.Polevault.PlayerOne.";
                Append(line, prefix + "Value" + i,
                       PlayerPrefs.GetFloat(prefix + "Value" + i).ToString("0.00", CultureInfo.InvariantCulture));
                Append(line, prefix + "Success" + i,
                       PlayerPrefs.GetInt(prefix + "Success" + i).ToString(CultureInfo.InvariantCulture));
            }
            GameLog.Print(line.ToString());
        }

        static void Append(StringBuilder line, string key, string value)
        {
            line.Append(' ').Append(key).Append(" = ").Append(value);
        }
    }
}
