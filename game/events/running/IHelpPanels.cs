// The results overlay's help pictures as the controller asks for them: a panel number, 0 for none.
// Main thread only.
public interface IHelpPanels
{
    void SetHelpPanel(int panel);
}
