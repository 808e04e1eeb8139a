#pragma once
// The root's page cover: the side pane, the brief, the command bar and the
// capture panel, the filters, a pressed row and the account menu, read when
// asked, so the start flow, made before the account menu, may hold it.

#include "Qiro/Roles/PageCover.h"

namespace qiro {

class AppModel;

class WindowCover final : public PageCover {
public:
    explicit WindowCover(AppModel& model) : m_model(model) {}

    bool surfaceOver() const override;
    bool keysElsewhere() const override;

private:
    AppModel& m_model;
};

}  // namespace qiro
