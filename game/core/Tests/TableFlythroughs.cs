// A discipline's flythrough manager that registers the flythroughs it is given.
using System.Collections.Generic;
using Common.InGame;

namespace GameCoreTests
{
    public class TableFlythroughs : FlythroughCameraManager
    {
        readonly Dictionary<GameState, IFlythroughController> given;

        public TableFlythroughs(Dictionary<GameState, IFlythroughController> given)
        {
            this.given = given;
        }

        protected override void RegisterFlythroughs()
        {
            foreach (KeyValuePair<GameState, IFlythroughController> entry in given)
                Flythroughs[entry.Key] = entry.Value;
        }
    }
}
