// KeyboardController: the on-screen keyboard of the Linux player. There are no widgets: the
// keyboard is the state a phone's keyboard would have (the one-line field or the multi-line view
// with its text, whether the input line is hidden, the return key, the area it covers) and the
// shell feeds it the player's typing. Opening makes it active at once; the platform's "did show"
// arrives between frames (DeliverDidShow), when it becomes visible and covers the bottom of the
// screen: 216 points high upright, 162 in landscape.
//
// The process-wide controller behind OnScreenKeyboard.h is reached through the functions at the
// end; tests make controllers of their own.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Misc/OnScreenKeyboard.h"

#include <string>

class KeyboardController
{
public:
    enum ReturnKeyType
    {
        kReturnKeyDefault = 0,
        kReturnKeyDone = 9,
    };

    KeyboardController();

    void Show(const KeyboardParameters& parameters);
    void Hide();
    void HideIfCreated();

    // The platform shows the keyboard opened since the last call; screenOrientation 3 and 4
    // are landscape.
    void DeliverDidShow(int screenOrientation);

    // The player types into the open keyboard; false (nothing taken) when it is closed.
    bool TypeText(const std::string& text);
    // Backspace removes the last character; false when the keyboard is closed.
    bool DeleteBackward();
    // The return key: Done for the one-line field, a new line in the multi-line view.
    bool PressReturn();
    // The Done button: the input's text becomes the keyboard's text and the keyboard closes.
    bool PressDone();

    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool IsVisible() const { return m_Visible; }
    Rectf GetArea() const { return m_Area; }
    std::string GetText(bool multiline);
    void SetText(bool multiline, const std::string& text);
    void SetHideInput(bool hide) { m_HideInput = hide; }
    bool GetHideInput() const { return m_HideInput; }
    void SetAutorotation(int orientation, bool allowed);
    bool GetAutorotation(int orientation) const;
    // Whether the keyboard turns with the device to this interface orientation (1 to 4); any
    // other value is answered with the first flag.
    bool ShouldAutorotate(int orientation) const;

    // What the player sees: the input line (and its toolbar) hidden, the return key's label.
    bool IsInputViewHidden() const { return m_ViewHidden; }
    int GetReturnKeyType() const { return m_ReturnKeyType; }
    int GetKeyboardType() const { return m_KeyboardType; }

private:
    enum Input
    {
        kNoInput,
        kFieldInput,
        kViewInput,
    };
    void WillHide();
    std::string& InputText(Input input) { return input == kViewInput ? m_ViewText : m_FieldText; }

    // The keyboard's own text: taken from the input at Done, given by scripts.
    std::string m_Text;
    std::string m_FieldText;
    std::string m_ViewText;
    Input m_Input = kNoInput;
    bool m_Created = false; // opened at least once
    bool m_Multiline = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Visible = false;
    bool m_DidShowPending = false;

    bool m_HideInput = false;
    bool m_InputHidden = false; // for the keyboard open now
    bool m_ViewHidden = true;
    int m_ReturnKeyType = kReturnKeyDefault;
    int m_KeyboardType = 0;
    bool m_Autocorrection = true;
    bool m_Secure = false;
    bool m_Alert = false;
    std::string m_Placeholder;
    Rectf m_Area;
    bool m_Autorotation[5];
};

// The process-wide controller.
KeyboardController& GetKeyboardController();
// Between frames: the keyboard opened since the last repaint is shown.
void DeliverKeyboardEvents();
