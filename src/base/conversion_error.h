#pragma once
// The conversion error of the settings codec and the code table: which
// setting could not be converted, from which block or field.

#include <QString>
#include <exception>

namespace nodra::base {

struct ConversionError {
    QString setting;  // the setting as the tab names it ("ШС 1: вход и выход из помещения")
    QString block;    // the image block that failed ("0362"); empty when a field failed
    QString text;     // the text that could not be converted

    // What the installer reads in the message window.
    QString message() const;
};

// Thrown inside the codec's steps and caught by the step runner; nothing
// outside the codec sees it.
class ConversionFailure : public std::exception {
public:
    explicit ConversionFailure(ConversionError error) : error_(std::move(error)) {}
    const ConversionError& error() const { return error_; }
    const char* what() const noexcept override { return "conversion error"; }

private:
    ConversionError error_;
};

}  // namespace nodra::base
