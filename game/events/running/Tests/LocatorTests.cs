// The disciplines' locators: each getter finds its role under its tag, gives null for a missing
// tag or a component of another type, and looks again on every call.
using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace RunningEventTests
{
    [TestFixture]
    public class LocatorTests : RunningFixture
    {
        // Getter name, getter, tag.
        static List<Tuple<string, Func<object>, string>> Getters(Discipline discipline)
        {
            return new List<Tuple<string, Func<object>, string>> {
                Tuple.Create("FindController", discipline.FindController, DisciplineSceneTags.Controller),
                Tuple.Create("FindHud", discipline.FindHud, DisciplineSceneTags.Hud),
                Tuple.Create("FindInput", discipline.FindInput, SceneLocator.FlowTag),
                Tuple.Create("FindAudio", discipline.FindAudio, SceneLocator.AudioTag),
                Tuple.Create("FindTrajectory", discipline.FindTrajectory, DisciplineSceneTags.Trajectory),
                Tuple.Create("FindAthleteSetup", discipline.FindAthleteSetup, DisciplineSceneTags.AthleteSetup),
            };
        }

        [Test]
        public void EachGetterFindsItsRoleUnderItsTag()
        {
            foreach (Discipline discipline in Discipline.All)
            {
                Scene = new TaggedScene();
                SceneLocator.Scene = Scene;
                object roles = discipline.MakeRoles();
                object setup = discipline.AddSetup(Make("Setup"), roles).Component;
                foreach (var getter in Getters(discipline))
                    Scene.Tag(getter.Item3, getter.Item1 == "FindAthleteSetup" ? setup : roles);
                foreach (var getter in Getters(discipline))
                {
                    object expected = getter.Item1 == "FindAthleteSetup" ? setup : roles;
                    Assert.AreSame(expected, getter.Item2(), discipline + "." + getter.Item1);
                }
            }
        }

        [Test]
        public void AMissingTagOrAComponentOfAnotherTypeGivesNull()
        {
            foreach (Discipline discipline in Discipline.All)
            {
                Scene = new TaggedScene();
                SceneLocator.Scene = Scene;
                foreach (var getter in Getters(discipline))
                    Assert.IsNull(getter.Item2(), discipline + "." + getter.Item1 + " without its object");
                foreach (var getter in Getters(discipline))
                    Scene.Tag(getter.Item3, new FlowDouble());
                foreach (var getter in Getters(discipline))
                    Assert.IsNull(getter.Item2(), discipline + "." + getter.Item1 + " with a component of another type");
                // Another discipline's roles are of other types, but for the HUD, which all share.
                object foreign = Discipline.All[discipline == Discipline.All[0] ? 1 : 0].MakeRoles();
                foreach (var getter in Getters(discipline))
                    Scene.Tag(getter.Item3, foreign);
                foreach (var getter in Getters(discipline))
                {
                    if (getter.Item1 == "FindHud")
                        Assert.AreSame(foreign, getter.Item2());
                    else
                        Assert.IsNull(getter.Item2(), discipline + "." + getter.Item1 + " with another discipline's role");
                }
            }
        }

        [Test]
        public void EveryCallLooksAgain()
        {
            Discipline discipline = Discipline.All[0];
            object first = discipline.MakeRoles();
            object second = discipline.MakeRoles();
            Scene.Tag(DisciplineSceneTags.Controller, first);
            Assert.AreSame(first, discipline.FindController());
            Scene.Tag(DisciplineSceneTags.Controller, second);
            Assert.AreSame(second, discipline.FindController());
            Assert.AreEqual(2, Scene.Lookups);
        }
    }
}
