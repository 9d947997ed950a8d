// Script classes for adding and removing script behaviours with required components.
using OrvikEngine;

namespace ScriptFixture
{
    public class Helper : MonoBehaviour
    {
    }

    // A script, an engine class that cannot be made here and an abstract one: the script is added,
    // the other two are logged and skipped.
    [RequiredComponentsAttribute(typeof(Helper), typeof(Rigidbody), typeof(Collider))]
    public class NeedsHelper : MonoBehaviour
    {
    }

    [RequiredComponentsAttribute(typeof(CycleB))]
    public class CycleA : MonoBehaviour
    {
    }

    [RequiredComponentsAttribute(typeof(CycleA))]
    public class CycleB : MonoBehaviour
    {
    }

    public interface IScriptInterface
    {
    }
}
