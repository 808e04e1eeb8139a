#pragma once
// What the window's QML reads of the shell and the commands it sends back,
// as the QML singleton `ShellState` (one per engine, made by the shell).
//
// Main thread.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class ShellState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The store's storage problem, shown at the top of the window while set.
    Q_PROPERTY(QString storageError READ storageError NOTIFY storageErrorChanged)
    // A sentence to show in a "Close" dialog before Qiro quits or stays open.
    Q_PROPERTY(QString quitNotice READ quitNotice NOTIFY quitNoticeChanged)

public:
    // No default argument on purpose: Qt 6.4 makes singletons with a default
    // constructor itself instead of asking create().
    explicit ShellState(QObject* parent);

    // Makes `state` the engine's singleton. Call before loading QML.
    static void attach(QQmlEngine& engine, ShellState& state);
    static ShellState* create(QQmlEngine* engine, QJSEngine* jsEngine);

    QString storageError() const { return m_storageError; }
    void setStorageError(const QString& text);
    QString quitNotice() const { return m_quitNotice; }
    void setQuitNotice(const QString& text);

    // Ctrl+Q and the menu's Quit.
    Q_INVOKABLE void quit() { Q_EMIT quitRequested(); }
    // The quit notice's Close button (and Escape).
    Q_INVOKABLE void dismissQuitNotice();

Q_SIGNALS:
    void storageErrorChanged();
    void quitNoticeChanged();
    void quitRequested();
    void quitNoticeDismissed();

private:
    QString m_storageError;
    QString m_quitNotice;
};

}  // namespace qiro
