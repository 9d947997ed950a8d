// What the game-service reporter keeps per achievement group: which of its three tiers the player
// holds. A tier is known by its word in the achievement identifier. Main thread only.
using System;

public static class GameCenterSupport
{
    public class AchievmentEvent
    {
        public const string Tier1Word = "bronze";
        public const string Tier2Word = "silver";
        public const string Tier3Word = "gold";

        public bool tier3Reported { get; set; }
        public bool tier2Reported { get; set; }
        public bool tier1Reported { get; set; }

        // Each tier held exactly when the text holds its word.
        public void SetFromIdentifier(string text)
        {
            tier3Reported = HasWord(text, Tier3Word);
            tier2Reported = HasWord(text, Tier2Word);
            tier1Reported = HasWord(text, Tier1Word);
        }

        // Adds the tiers whose words the text holds; tiers already held stay held, so that one
        // tier's identifier never takes another tier away.
        public void AddFromIdentifier(string text)
        {
            tier3Reported |= HasWord(text, Tier3Word);
            tier2Reported |= HasWord(text, Tier2Word);
            tier1Reported |= HasWord(text, Tier1Word);
        }

        // Whether the tier (1 to 3) is held; false for any other number.
        public bool Holds(int tier)
        {
            switch (tier)
            {
            case 1: return tier1Reported;
            case 2: return tier2Reported;
            case 3: return tier3Reported;
            }
            return false;
        }

        static bool HasWord(string text, string word)
        {
            return text != null && text.IndexOf(word, StringComparison.Ordinal) >= 0;
        }
    }
}
