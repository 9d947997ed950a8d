// A stand-in for the security service under its names, without the query method.
namespace OrvikSecurity
{
    public static class SecurityService
    {
        public static bool Ask(object subject, int first, int second)
        {
            return true;
        }
    }
}
