// The texts of the competition pages: the programme and each player's points. Numbers are
// written the same whatever the user's locale. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

public static class TextFormat
{
    public const string ProgrammeHeader = "Competition programme";
    // {0}: position from 1, {1}: event.
    public const string ProgrammeLineFormat = "{0}. {1}";
    public const string ProgrammeFooter = "Points from all five events add up.";
    public const string PointsHeader = "Points";
    // {0}: points, or the missing text.
    public const string PointsLineFormat = "{0}";
    public const string PointsMissingText = "-";

    // Needs a programme of five events.
    public static string ProgrammeListText()
    {
        List<EventEnum> programme = GameSession.Instance.Programme;
        StringBuilder text = new StringBuilder(ProgrammeHeader);
        for (int i = 0; i < 5; ++i)
        {
            text.Append(Environment.NewLine);
            text.AppendFormat(CultureInfo.InvariantCulture, ProgrammeLineFormat, i + 1,
                              PrefsConvert.EventDisplayName(programme[i]));
        }
        text.Append(Environment.NewLine).Append(ProgrammeFooter);
        return text.ToString();
    }

    public static string PointsTextOne()
    {
        return PointsText(GameSession.Instance.PlayerOnePoints);
    }

    public static string PointsTextTwo()
    {
        return PointsText(GameSession.Instance.PlayerTwoPoints);
    }

    // Five lines of points (missing ones marked), then their sum.
    static string PointsText(List<float> points)
    {
        StringBuilder text = new StringBuilder(PointsHeader);
        float sum = 0.0f;
        for (int i = 0; i < 5; ++i)
        {
            text.Append(Environment.NewLine);
            if (i < points.Count)
            {
                text.AppendFormat(CultureInfo.InvariantCulture, PointsLineFormat, points[i]);
                sum += points[i];
            }
            else
            {
                text.AppendFormat(CultureInfo.InvariantCulture, PointsLineFormat, PointsMissingText);
            }
        }
        text.Append(Environment.NewLine);
        text.AppendFormat(CultureInfo.InvariantCulture, PointsLineFormat, sum);
        return text.ToString();
    }
}
