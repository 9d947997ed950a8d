// A surrogate selector for the class library's binary serialization that takes over generic
// lists and dictionaries, so that script data holding them serializes the same way on every
// runtime. Install it in a formatter's SurrogateSelector; it cannot be chained.
using System;
using System.Collections.Generic;
using System.Runtime.Serialization;

namespace OrvikEngine
{
    public class CollectionSurrogateSelector : ISurrogateSelector
    {
        public ISerializationSurrogate GetSurrogate(Type type, StreamingContext context, out ISurrogateSelector selector)
        {
            if (type.IsGenericType)
            {
                Type definition = type.GetGenericTypeDefinition();
                if (definition == typeof(List<>))
                {
                    selector = this;
                    return GenericListSurrogate.Instance;
                }
                if (definition == typeof(Dictionary<,>))
                {
                    selector = this;
                    Type surrogate = typeof(GenericDictionarySurrogate<,>).MakeGenericType(type.GetGenericArguments());
                    return (ISerializationSurrogate)Activator.CreateInstance(surrogate);
                }
            }
            selector = null;
            return null;
        }

        public void ChainSelector(ISurrogateSelector selector)
        {
            throw new NotSupportedException();
        }

        public ISurrogateSelector GetNextSelector()
        {
            throw new NotSupportedException();
        }
    }
}
