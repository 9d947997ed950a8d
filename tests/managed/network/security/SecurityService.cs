// A stand-in for the security service the engine forwards its query to, under the service's
// names: it records what it was asked and answers what a test sets, even what no real service
// would (an int, null).
namespace OrvikSecurity
{
    public static class SecurityService
    {
        public static object Answer = true;
        public static object LastSubject;
        public static int LastFirst;
        public static int LastSecond;
        public static int Calls;

        public static object Query(object subject, int first, int second)
        {
            LastSubject = subject;
            LastFirst = first;
            LastSecond = second;
            ++Calls;
            return Answer;
        }
    }
}
