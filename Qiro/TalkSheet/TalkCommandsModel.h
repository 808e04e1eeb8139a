#pragma once
// The saved commands as the editor lists them: [{id, name, sentence}] in
// saved order, following every change of the conversation's archive.
//
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AppModel;

class TalkCommandsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qiro::AppModel* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QVariantList commands READ commands NOTIFY commandsChanged)

public:
    explicit TalkCommandsModel(QObject* parent = nullptr);

    AppModel* appModel() const { return m_model; }
    void setAppModel(AppModel* model);
    QVariantList commands() const;

Q_SIGNALS:
    void appModelChanged();
    void commandsChanged();

private:
    QPointer<AppModel> m_model;
};

}  // namespace qiro
