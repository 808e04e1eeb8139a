#pragma once
// The saved commands as the editor lists them: [{id, name, sentence}] in
// saved order, following every change of the conversation's archive. QML
// makes it (TalkCommandsView.qml) over the conversation state `talk`; empty
// without one.
//
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class TalkState;

class TalkCommandsModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Talk/TalkState.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::TalkState* talk READ talk WRITE setTalk NOTIFY talkChanged)
    Q_PROPERTY(QVariantList commands READ commands NOTIFY commandsChanged)

public:
    explicit TalkCommandsModel(QObject* parent = nullptr);

    TalkState* talk() const;
    void setTalk(TalkState* talk);
    QVariantList commands() const;

Q_SIGNALS:
    void talkChanged();
    void commandsChanged();

private:
    QPointer<TalkState> m_talk;
};

}  // namespace qiro
