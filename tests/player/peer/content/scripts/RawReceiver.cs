// The static method that a match's byte payloads are addressed to: prints what it gets, then
// scribbles on it, so that a second payload shows it arrived in an array of its own.
using System;

public static class RawReceiver
{
    public static void OnBytes(byte[] bytes)
    {
        Console.WriteLine("PeerProbe bytes " + string.Join(",", Array.ConvertAll(bytes, b => b.ToString())));
        bytes[0] = 99;
    }

    public static void Other(byte[] bytes)
    {
        Console.WriteLine("PeerProbe other bytes");
    }
}
