// A second assembly in a second folder: found by name only through the joined assemblies path.
namespace OrvikTests
{
    public static class Extra
    {
        public static int Answer()
        {
            return 42;
        }
    }
}
