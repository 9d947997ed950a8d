// Whose turn it is. The member names are part of stored keys and of peer messages.
public enum CurrentPlayerEnum
{
    PlayerOne = 0,
    PlayerTwo = 1,
}
