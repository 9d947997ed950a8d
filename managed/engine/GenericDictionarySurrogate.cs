// Lets a generic dictionary write itself and reads it back as a new dictionary from the entries
// the dictionary wrote: its comparer and, when it was not empty, its key-value pairs.
using System.Collections.Generic;
using System.Runtime.Serialization;

namespace OrvikEngine
{
    public class GenericDictionarySurrogate<K, V> : ISerializationSurrogate
    {
        // The entry names of the class library's own dictionary serialization.
        const string kComparerEntry = "Comparer";
        const string kKeyValuePairsEntry = "KeyValuePairs";
        // An empty dictionary writes three entries (version, comparer, size); the pairs add a fourth.
        const int kEntriesWithoutPairs = 3;

        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            ((Dictionary<K, V>)obj).GetObjectData(info, context);
        }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context,
                                    ISurrogateSelector selector)
        {
            IEqualityComparer<K> comparer =
                (IEqualityComparer<K>)info.GetValue(kComparerEntry, typeof(IEqualityComparer<K>));
            Dictionary<K, V> dictionary = new Dictionary<K, V>(comparer);
            if (info.MemberCount > kEntriesWithoutPairs)
            {
                KeyValuePair<K, V>[] pairs =
                    (KeyValuePair<K, V>[])info.GetValue(kKeyValuePairsEntry, typeof(KeyValuePair<K, V>[]));
                if (pairs != null)
                {
                    foreach (KeyValuePair<K, V> pair in pairs)
                        dictionary.Add(pair.Key, pair.Value);
                }
            }
            return dictionary;
        }
    }
}
