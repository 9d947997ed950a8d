// Tests of the collection surrogates: generic lists and dictionaries round-trip through the binary
// formatter with the selector (empty ones and a dictionary's comparer included), other types get
// no surrogate, and damaged list data raises.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class CollectionSurrogateTests
    {
        static T RoundTrip<T>(T value)
        {
            BinaryFormatter formatter = new BinaryFormatter();
            formatter.SurrogateSelector = new CollectionSurrogateSelector();
            MemoryStream stream = new MemoryStream();
            formatter.Serialize(stream, value);
            stream.Position = 0;
            return (T)formatter.Deserialize(stream);
        }

        [Test]
        public void ListsRoundTripAsNewListsOfTheirType()
        {
            Assert.AreEqual(new List<int> { 3, 1, 4, 1, 5 }, RoundTrip(new List<int> { 3, 1, 4, 1, 5 }));
            List<string> empty = RoundTrip(new List<string>());
            Assert.AreEqual(typeof(List<string>), empty.GetType());
            Assert.AreEqual(0, empty.Count);
            Assert.AreEqual(new List<string> { "x", null, "z" }, RoundTrip(new List<string> { "x", null, "z" }));
        }

        [Test]
        public void DictionariesRoundTripWithTheirComparer()
        {
            Dictionary<string, int> scores = new Dictionary<string, int> { { "a", 1 }, { "b", 2 } };
            Dictionary<string, int> copy = RoundTrip(scores);
            Assert.AreEqual(2, copy.Count);
            Assert.AreEqual(1, copy["a"]);
            Assert.AreEqual(2, copy["b"]);

            Dictionary<string, int> ignoringCase = RoundTrip(new Dictionary<string, int>(StringComparer.OrdinalIgnoreCase));
            Assert.AreEqual(0, ignoringCase.Count);
            ignoringCase["Key"] = 1;
            Assert.IsTrue(ignoringCase.ContainsKey("KEY"), "the comparer came back");
        }

        [Test]
        public void DictionaryDataWithoutPairsReadsAsAnEmptyDictionary()
        {
            SerializationInfo info = new SerializationInfo(typeof(Dictionary<string, int>), new FormatterConverter());
            info.AddValue("Version", 0);
            info.AddValue("Comparer", StringComparer.OrdinalIgnoreCase, typeof(IEqualityComparer<string>));
            info.AddValue("HashSize", 0);
            ISurrogateSelector selector;
            ISerializationSurrogate surrogate = new CollectionSurrogateSelector().GetSurrogate(
                typeof(Dictionary<string, int>), new StreamingContext(), out selector);
            Dictionary<string, int> read = (Dictionary<string, int>)surrogate.SetObjectData(
                new Dictionary<string, int>(), info, new StreamingContext(), selector);
            Assert.AreEqual(0, read.Count);
            Assert.AreSame(StringComparer.OrdinalIgnoreCase, read.Comparer);
        }

        [Test]
        public void OnlyGenericListsAndDictionariesGetASurrogate()
        {
            CollectionSurrogateSelector selector = new CollectionSurrogateSelector();
            ISurrogateSelector chosen;
            foreach (Type type in new[] { typeof(ArrayList), typeof(Hashtable), typeof(HashSet<int>), typeof(int[]),
                                          typeof(string), typeof(KeyValuePair<int, int>) })
            {
                Assert.IsNull(selector.GetSurrogate(type, new StreamingContext(), out chosen), type.Name);
                Assert.IsNull(chosen, type.Name);
            }
            Assert.IsNotNull(selector.GetSurrogate(typeof(List<float>), new StreamingContext(), out chosen));
            Assert.AreSame(selector, chosen);
            Assert.Throws<NotSupportedException>(() => selector.ChainSelector(new SurrogateSelector()));
            Assert.Throws<NotSupportedException>(() => selector.GetNextSelector());
        }

        [Test]
        public void ListItemsThatAreNotAnArrayOrTooFewRaise()
        {
            ISurrogateSelector selector;
            ISerializationSurrogate surrogate = new CollectionSurrogateSelector().GetSurrogate(
                typeof(List<int>), new StreamingContext(), out selector);

            SerializationInfo shortItems = new SerializationInfo(typeof(List<int>), new FormatterConverter());
            shortItems.AddValue("Count", 3);
            shortItems.AddValue("Items", new int[] { 1, 2 });
            Assert.Throws<IndexOutOfRangeException>(
                () => surrogate.SetObjectData(new List<int>(), shortItems, new StreamingContext(), selector));

            SerializationInfo notAnArray = new SerializationInfo(typeof(List<int>), new FormatterConverter());
            notAnArray.AddValue("Count", 1);
            notAnArray.AddValue("Items", "text");
            Assert.Throws<InvalidCastException>(
                () => surrogate.SetObjectData(new List<int>(), notAnArray, new StreamingContext(), selector));
        }
    }
}
