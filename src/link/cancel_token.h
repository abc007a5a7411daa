#pragma once
// The installer's request to stop a running operation, shared by the panel
// link (whose transactions and cancel check consume it) and the operation
// view (whose busy window sets it).

#include <QString>

namespace nodra::link {

// The text "-113" is a pending request; the three-try transactions and the
// cancel check consume it.
class CancelToken {
public:
    static inline const QString kRequested = QStringLiteral("-113");

    void request() { text_ = kRequested; }
    bool isRequested() const { return text_ == kRequested; }
    void clear() { text_.clear(); }
    QString text() const { return text_; }

private:
    QString text_;
};

}  // namespace nodra::link
