// Hands a script's security query, by reflection, to a service that lives outside the engine's
// assemblies: the service is named only by the constants below, and every call looks it up
// again, so a missing service shows up as a SecurityException when a script asks.
using System;
using System.Reflection;
using System.Security;

namespace OrvikEngine
{
    public sealed class SecurityQueryForwarder
    {
        const string kServiceTypeName = "OrvikSecurity.SecurityService";
        const string kServiceAssemblyName = "OrvikSecurity, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
        const string kServiceMethodName = "Query";
        const string kTypeMissingMessage = "The security service is not available.";
        const string kMethodMissingPrefix = "The security service has no method ";
        const int kDefaultSecondNumber = 3000;

        public static bool Query(object subject, int first)
        {
            return Query(subject, first, kDefaultSecondNumber);
        }

        public static bool Query(object subject, int first, int second)
        {
            MethodInfo method = ResolveTargetMethod(kServiceMethodName);
            object[] arguments = new object[] { subject, first, second };
            return (bool)method.Invoke(null, arguments);
        }

        static MethodInfo ResolveTargetMethod(string methodName)
        {
            Type type = FindTypeInAssembly(kServiceTypeName, kServiceAssemblyName);
            if (type == null)
                throw new SecurityException(kTypeMissingMessage);
            MethodInfo method = type.GetMethod(methodName);
            if (method == null)
                throw new SecurityException(kMethodMissingPrefix + methodName);
            return method;
        }

        static Type FindTypeInAssembly(string typeName, string assemblyName)
        {
            try
            {
                return AppDomain.CurrentDomain.Load(assemblyName).GetType(typeName);
            }
            catch (Exception)
            {
                return null;
            }
        }
    }
}
