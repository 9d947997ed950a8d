// How many players, and on how many devices.
public enum GameModeEnum
{
    SinglePlayer = 0,
    // Two players take turns on one device.
    SharedDevice = 1,
    // One player on each of two devices, over the peer link.
    TwoDevices = 2,
}
