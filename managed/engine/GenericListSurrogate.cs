// Writes a generic list as its count, a typed array of its items and a version, and reads it back
// as a new list of the same type.
using System;
using System.Collections;
using System.Runtime.Serialization;

namespace OrvikEngine
{
    public class GenericListSurrogate : ISerializationSurrogate
    {
        internal const string kCountEntry = "Count";
        internal const string kItemsEntry = "Items";
        internal const string kVersionEntry = "Version";

        internal static readonly GenericListSurrogate Instance = new GenericListSurrogate();

        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            IList list = (IList)obj;
            Array items = Array.CreateInstance(obj.GetType().GetGenericArguments()[0], list.Count);
            list.CopyTo(items, 0);
            info.AddValue(kCountEntry, list.Count);
            info.AddValue(kItemsEntry, items);
            info.AddValue(kVersionEntry, 0);
        }

        // Answers a new list; an items entry that is not an array or is shorter than the count
        // raises the runtime's exception.
        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context,
                                    ISurrogateSelector selector)
        {
            IList list = (IList)Activator.CreateInstance(obj.GetType());
            int count = info.GetInt32(kCountEntry);
            if (count == 0)
                return list;
            Array items = (Array)info.GetValue(kItemsEntry, typeof(object));
            for (int i = 0; i < count; ++i)
                list.Add(items.GetValue(i));
            return list;
        }
    }
}
