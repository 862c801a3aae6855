// FormKeypad: the touch-screen numeric keypad: a modal window that returns a number typed on its
// keys (digits, the decimal separator, sign, Del, Clr, Enter and Cancel).
#pragma once

#include <memory>
#include <string>

#include "platform/automation/Variant.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "support/ScreenRes.h"

namespace quillmet {

class FormKeypad : public ui::Form {
public:
    FormKeypad();

    // Opens the keypad modally with the prompt and the default (empty when Missing) and returns
    // the number typed; any failure gives 0.
    double GetDouble(const std::string& sPrompt, const Variant& vDefault = Variant::Missing());
    // The same with the sign key disabled.
    double GetUnsignedDouble(const std::string& sPrompt, const Variant& vDefault = Variant::Missing());
    // With the decimal key disabled; the number rounded to a whole number (halves to even).
    int32_t GetLong(const std::string& sPrompt, const Variant& vDefault = Variant::Missing());
    // With the decimal and the sign keys disabled.
    int32_t GetUnsignedLong(const std::string& sPrompt, const Variant& vDefault = Variant::Missing());

    // Clears Secure, both modes, the number and the default; true.
    bool Initialize();
    void Terminate();

    // One * per character is shown instead of the number.
    bool Secure() const { return m_secure; }
    void SetSecure(bool value);

    // The number being typed, as text.
    const std::string& Number() const { return m_number; }

    ui::Label& lblPrompt;
    ui::PictureBox& picDisplay;
    ui::Label& lblNumber;
    ui::ControlArray<ui::CommandButton> cmdDigit;
    ui::CommandButton& cmdPeriod;
    ui::CommandButton& cmdSign;
    ui::CommandButton& cmdDel;
    ui::CommandButton& cmdClr;
    ui::CommandButton& cmdEnter;
    ui::CommandButton& cmdCancel;

private:
    void FormLoad();
    double Run(const std::string& sPrompt, const Variant& vDefault, bool integerOnly, bool unsignedOnly);
    void SetNumber(std::string number);
    void Digit(int16_t digit);
    void Period();
    void Sign();

    ScreenRes m_screenRes;
    std::string m_number;
    std::string m_default;
    bool m_integerOnly = false;
    bool m_unsigned = false;
    bool m_secure = false;
};

}  // namespace quillmet
