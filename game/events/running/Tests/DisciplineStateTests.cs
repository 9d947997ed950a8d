// Every discipline's athlete state enum holds the values that its kind's shared code relies on.
// The running code reads the start cycle and the race by number (the input) and names the race
// and the run-out as numbers too (RunningStates). A discipline added without a row, or a state
// moved to another value, fails here.
using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;

namespace RunningEventTests
{
    [TestFixture]
    public class DisciplineStateTests
    {
        // By kind: the members its shared code relies on, with their values.
        static readonly Dictionary<string, Dictionary<string, int>> s_KindStates =
            new Dictionary<string, Dictionary<string, int>> {
                { "running", new Dictionary<string, int> { { "Start", 3 }, { "Race", 4 }, { "RunOut", 5 } } },
                // The numbers travel in the peer's athlete snapshots.
                { "jumping", new Dictionary<string, int> { { "WaitingForStart", 1 }, { "RunUp", 3 }, { "RunOut", 12 } } },
                // The spin input reads them by number (SpinInputManager).
                { "throwing", new Dictionary<string, int> { { "Ready", 1 }, { "Spin", 2 }, { "Release", 3 } } },
                // Their own states only: no shared code reads them by number.
                { "longjump", new Dictionary<string, int>() },
                { "javelin", new Dictionary<string, int>() },
                { "polevault", new Dictionary<string, int>() },
            };

        // By discipline namespace: its kind.
        static readonly Dictionary<string, string> s_Kinds = new Dictionary<string, string> {
            { "HundredMetresEvent", "running" },
            { "HurdlesEvent", "running" },
            { "FourHundredEvent", "running" },
            { "FifteenHundredEvent", "running" },
            { "HighjumpEvent", "jumping" },
            { "LongjumpEvent", "longjump" },
            { "PolevaultEvent", "polevault" },
            { "DiscusEvent", "throwing" },
            { "ShotputEvent", "throwing" },
            { "JavelinEvent", "javelin" },
        };

        // The shared code's own names for states, by kind.
        static readonly Dictionary<string, Type> s_SharedStates = new Dictionary<string, Type> {
            { "running", typeof(RunningStates<>) },
        };

        static List<Type> DisciplineStateEnums()
        {
            return new List<Type>(Array.FindAll(typeof(GameFlowController).Assembly.GetTypes(),
                                                type => type.IsEnum && type.Name == "PlayerStateEnum"));
        }

        [Test]
        public void EveryDisciplineStateEnumHasAKind()
        {
            List<string> namespaces = DisciplineStateEnums().ConvertAll(type => type.Namespace);
            CollectionAssert.AreEquivalent(s_Kinds.Keys, namespaces);
        }

        [Test]
        public void EachStateEnumHoldsTheValuesItsKindReliesOn()
        {
            foreach (Type states in DisciplineStateEnums())
            {
                string kind;
                if (!s_Kinds.TryGetValue(states.Namespace, out kind))
                    continue;
                foreach (KeyValuePair<string, int> state in s_KindStates[kind])
                {
                    string what = states.FullName + "." + state.Key;
                    Assert.IsTrue(Enum.IsDefined(states, state.Key), what + " is missing");
                    Assert.AreEqual(state.Value, Convert.ToInt32(Enum.Parse(states, state.Key)), what);
                }
                Type sharedKind;
                if (!s_SharedStates.TryGetValue(kind, out sharedKind))
                    continue;
                Type shared = sharedKind.MakeGenericType(states);
                foreach (FieldInfo field in shared.GetFields(BindingFlags.Public | BindingFlags.Static))
                    Assert.AreEqual(Enum.Parse(states, field.Name), field.GetValue(null), shared.Name + "." + field.Name);
            }
        }
    }
}
