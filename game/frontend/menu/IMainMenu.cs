// The main menu as its pages use it: the option shown, moving to another, the click, the back
// button, the header picture and the two-device lobby's progress. Main thread only.
using System;
using OrvikEngine;

public interface IMainMenu
{
    event Action<MainMenu.MenuOption> MenuOptionSelected;
    MainMenu.MenuOption CurrentOption { get; }
    void SelectOption(MainMenu.MenuOption option);
    // Read by no page.
    bool Flag { get; set; }
    void PlayClick();
    // Draws the back button leading to the option.
    void MenuButton(MainMenu.MenuOption option);
    Texture HeaderPicture { get; set; }
    // 1: the second device waits for the first's choices; 2: the play type arrived; 3: this
    // device's athlete is chosen.
    int LobbyStep { get; set; }
}
