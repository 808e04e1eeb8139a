#pragma once
// What the conversation needs of the command bar: its text (the capture
// palette's text) and whether it is shown. The capture palette's model
// implements this once it joins the application model; until then the
// application model keeps a `PlainCommandBar`.
//
// Main thread only.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class TalkCommandBar {
public:
    virtual ~TalkCommandBar() = default;
    virtual QString text() const = 0;
    // Stores the text (notifying when it changes).
    virtual void setText(const QString& text) = 0;
    virtual bool presented() const = 0;
    virtual void setPresented(bool presented) = 0;
};

// A bar that only holds its text and whether it is shown.
class PlainCommandBar : public QObject, public TalkCommandBar {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application model owns the command bar.")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool presented READ presented WRITE setPresented NOTIFY presentedChanged)

public:
    using QObject::QObject;

    QString text() const override { return m_text; }
    void setText(const QString& text) override {
        if (m_text == text)
            return;
        m_text = text;
        Q_EMIT textChanged();
    }
    bool presented() const override { return m_presented; }
    void setPresented(bool presented) override {
        if (m_presented == presented)
            return;
        m_presented = presented;
        Q_EMIT presentedChanged();
    }

Q_SIGNALS:
    void textChanged();
    void presentedChanged();

private:
    QString m_text;
    bool m_presented = false;
};

}  // namespace qiro
