// The checks on vectors the toolkit tests share.
using NUnit.Framework;
using OrvikEngine;

namespace ToolkitTests
{
    public static class ToolkitScene
    {
        public static void AreEqual(Vector3 expected, Vector3 actual, string message)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-4f, message + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-4f, message + " y");
            Assert.AreEqual(expected.z, actual.z, 1e-4f, message + " z");
        }

        public static void AreEqual(Vector2 expected, Vector2 actual, string message)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-6f, message + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-6f, message + " y");
        }

        public static void AreEqual(Rect expected, Rect actual, string message)
        {
            Assert.AreEqual(expected.X, actual.X, 1e-4f, message + " x");
            Assert.AreEqual(expected.Y, actual.Y, 1e-4f, message + " y");
            Assert.AreEqual(expected.Width, actual.Width, 1e-4f, message + " width");
            Assert.AreEqual(expected.Height, actual.Height, 1e-4f, message + " height");
        }

        // The four vertices of a slot, top-left, bottom-left, bottom-right, top-right.
        public static void QuadIs(Vector3[] vertices, int slot, Vector3 topLeft, Vector3 bottomLeft, Vector3 bottomRight,
                                  Vector3 topRight, string message)
        {
            AreEqual(topLeft, vertices[4 * slot], message + " top-left");
            AreEqual(bottomLeft, vertices[4 * slot + 1], message + " bottom-left");
            AreEqual(bottomRight, vertices[4 * slot + 2], message + " bottom-right");
            AreEqual(topRight, vertices[4 * slot + 3], message + " top-right");
        }

        public static void QuadCollapsed(Vector3[] vertices, int slot, string message)
        {
            Vector3 zero = new Vector3(0f, 0f, 0f);
            QuadIs(vertices, slot, zero, zero, zero, zero, message);
        }
    }
}
