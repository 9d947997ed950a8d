// The main menu as the scrolled pages see it: the page it shows now, as the menu's page value.
// Main thread only.
public interface IMenuPages
{
    int CurrentPage { get; }
}
