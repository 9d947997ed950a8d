// KeyboardController: the on-screen keyboard's state, and the process-wide keyboard behind
// OnScreenKeyboard.h.
#include "PlatformDependent/Linux/KeyboardController.h"

#include "Runtime/Misc/ScreenManager.h"

namespace
{
const int kKeyboardTypeCount = 8;
// Number and phone pads (4, 5, 6) always show their input line: their keys have no return key to
// finish the input with.
const bool kKeyboardTypeMayHideInput[kKeyboardTypeCount] = {true, true, true, true, false, false, false, true};

// With the screen sides below, in points, the upright keyboard starts at y = 480 - 216 = 264 and
// the landscape one at 320 - 162 = 158.
const float kUprightKeyboardHeight = 216.0f;
const float kLandscapeKeyboardHeight = 162.0f;
const float kScreenShortSide = 320.0f;
const float kScreenLongSide = 480.0f;

// Guards every index into m_Autorotation. Slot 0 is outside the range, so SetAutorotation cannot
// change it and it stays true as the fallback answer.
bool IsOrientation(int orientation)
{
    return orientation >= kPortrait && orientation <= kLandscapeRight;
}
} // namespace

KeyboardController::KeyboardController()
{
    // The header gives the array no initial values, so all five flags, the fallback in slot 0
    // included, get theirs here.
    for (bool& allowed : m_Autorotation)
        allowed = true;
}

void KeyboardController::Show(const KeyboardParameters& parameters)
{
    m_Created = true;
    // Reopening closes first, which empties the area and leaves the keyboard invisible until the
    // next DeliverDidShow. Typing that neither Done nor GetText stored is lost, because the input
    // is refilled from m_Text below.
    if (m_Active)
        Hide();

    // Types past the table would read beyond it: they open the default keyboard.
    const int type = parameters.m_KeyboardType >= 0 && parameters.m_KeyboardType < kKeyboardTypeCount
                         ? parameters.m_KeyboardType
                         : 0;
    m_Multiline = parameters.m_Multiline;
    // Fixed at opening: a later SetHideInput counts from the next Show. With hiding requested,
    // one-line type 0 gives true, while type 4 or a multi-line input gives false.
    m_InputHidden = m_HideInput && !m_Multiline && kKeyboardTypeMayHideInput[type];
    m_KeyboardType = type;
    m_Autocorrection = parameters.m_Autocorrection;
    m_Secure = parameters.m_Secure;
    m_Alert = parameters.m_Alert;
    if (m_Multiline)
    {
        m_ViewText = m_Text;
        m_Input = kViewInput;
    }
    else
    {
        m_Placeholder = parameters.m_Placeholder;
        m_FieldText = m_Text;
        m_ReturnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
        m_Input = kFieldInput;
    }
    // These flags must follow the Hide above, which cancels a pending show, sets m_Done and clears
    // m_Active.
    m_DidShowPending = true;
    m_Done = false;
    m_Active = true;
}

void KeyboardController::DeliverDidShow(int screenOrientation)
{
    if (!m_DidShowPending)
        return;
    // Cleared first, so one Show leads to at most one delivery and calls in later frames return
    // early.
    m_DidShowPending = false;
    if (m_Input == kNoInput)
        return;
    const bool landscape = IsLandscapeOrientation(screenOrientation);
    const float width = landscape ? kScreenLongSide : kScreenShortSide;
    const float height = landscape ? kScreenShortSide : kScreenLongSide;
    const float keyboardHeight = landscape ? kLandscapeKeyboardHeight : kUprightKeyboardHeight;
    m_Area = Rectf(0.0f, height - keyboardHeight, width, keyboardHeight);
    // The input line counts as hidden until this point, even for a keyboard that will show it.
    m_ViewHidden = m_InputHidden;
    m_Active = true;
    m_Visible = true;
}

void KeyboardController::WillHide()
{
    m_Area = Rectf();
    if (m_Input == kNoInput)
        return;
    m_ViewHidden = true;
    m_Active = false;
    m_Visible = false;
}

void KeyboardController::Hide()
{
    // WillHide leaves m_Input and both input texts alone, so GetText still finds the typed text
    // after closing.
    WillHide();
    m_DidShowPending = false;
    // Set even if the keyboard was never opened; HideIfCreated avoids that by testing m_Created.
    m_Done = true;
}

void KeyboardController::HideIfCreated()
{
    if (m_Created)
        Hide();
}

bool KeyboardController::TypeText(const std::string& text)
{
    if (!m_Active)
        return false;
    // m_Active is true only after Show has chosen an input, so this never appends to an unselected
    // one.
    InputText(m_Input) += text;
    return true;
}

bool KeyboardController::DeleteBackward()
{
    if (!m_Active)
        return false;
    std::string& text = InputText(m_Input);
    // One character: the last lead byte and the continuation bytes after it.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    // For "Kr\xC3\xA9" the loop drops A9 and this drops C3, leaving "Kr". The check matters
    // because pop_back on an empty string is undefined; an empty input still returns true.
    if (!text.empty())
        text.pop_back();
    return true;
}

bool KeyboardController::PressReturn()
{
    if (!m_Active)
        return false;
    if (m_Input == kViewInput)
        return TypeText("\n");
    return PressDone();
}

bool KeyboardController::PressDone()
{
    if (!m_Active)
        return false;
    m_Text = InputText(m_Input);
    Hide();
    return true;
}

std::string KeyboardController::GetText(bool multiline)
{
    const std::string& input = InputText(multiline ? kViewInput : kFieldInput);
    // Reading has a side effect: non-empty input becomes m_Text, so text read while typing
    // survives a Hide without Done.
    if (m_Created && !input.empty())
        m_Text = input;
    return m_Text;
}

void KeyboardController::SetText(bool multiline, const std::string& text)
{
    // Once opened, the input is changed too, so an open keyboard takes the new text at once.
    // Before that m_Text is enough, since Show copies it.
    if (m_Created)
        InputText(multiline ? kViewInput : kFieldInput) = text;
    m_Text = text;
}

void KeyboardController::SetAutorotation(int orientation, bool allowed)
{
    if (IsOrientation(orientation))
        m_Autorotation[orientation] = allowed;
}

bool KeyboardController::GetAutorotation(int orientation) const
{
    return IsOrientation(orientation) && m_Autorotation[orientation];
}

bool KeyboardController::ShouldAutorotate(int orientation) const
{
    return m_Autorotation[IsOrientation(orientation) ? orientation : kOrientationUnknown];
}

KeyboardController& GetKeyboardController()
{
    static KeyboardController s_Controller;
    return s_Controller;
}

void DeliverKeyboardEvents()
{
    // The orientation is read at delivery, not at Show, so a turn of the screen in between still
    // gives the matching area.
    GetKeyboardController().DeliverDidShow(GetScreenManager().GetScreenOrientation());
}

void ShowKeyboard(const KeyboardParameters& parameters)
{
    GetKeyboardController().Show(parameters);
}

void HideKeyboard()
{
    GetKeyboardController().Hide();
}

void HideKeyboardIfCreated()
{
    GetKeyboardController().HideIfCreated();
}

bool IsKeyboardActive()
{
    return GetKeyboardController().IsActive();
}

bool IsKeyboardDone()
{
    return GetKeyboardController().IsDone();
}

bool IsKeyboardVisible()
{
    return GetKeyboardController().IsVisible();
}

Rectf GetKeyboardArea()
{
    return GetKeyboardController().GetArea();
}

std::string GetKeyboardText(bool multiline)
{
    return GetKeyboardController().GetText(multiline);
}

void SetKeyboardText(bool multiline, const std::string& text)
{
    GetKeyboardController().SetText(multiline, text);
}

void SetKeyboardHideInput(bool hide)
{
    GetKeyboardController().SetHideInput(hide);
}

bool GetKeyboardHideInput()
{
    return GetKeyboardController().GetHideInput();
}

void SetKeyboardAutorotation(int orientation, bool allowed)
{
    GetKeyboardController().SetAutorotation(orientation, allowed);
}

bool GetKeyboardAutorotation(int orientation)
{
    return GetKeyboardController().GetAutorotation(orientation);
}
