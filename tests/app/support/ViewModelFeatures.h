#pragma once
// Hands the view models QML makes the features QML would give them, from one
// application model (tests and benchmarks that drive a view model without
// its view).

#include "Qiro/CapturePalette/CaptureChips.h"
#include "Qiro/FieldEdits/FieldRestModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/TalkSheet/CommandBarOverlayModel.h"
#include "Qiro/TalkSheet/FloatingCommandBarModel.h"
#include "Qiro/TalkSheet/TalkChipHover.h"
#include "Qiro/TalkSheet/TalkCommandsModel.h"
#include "Qiro/TalkSheet/TalkTranscriptModel.h"
#include "Qiro/TaskDetail/DescriptionSession.h"
#include "Qiro/TaskDetail/TaskDetailModel.h"
#include "Qiro/TaskDetail/TaskInputModel.h"
#include "Qiro/TaskDetail/TaskTitleSession.h"

// The features themselves: the view models hold them by pointer.
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/Page/Page.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/Platform/Delays.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Store/Store.h"

namespace qiro::test {

inline void handFeatures(FloatingCommandBarModel& bar, AppModel& model) {
    bar.setCapture(model.capture());
    bar.setTalk(model.talk());
    bar.setTalkSession(model.talkSession());
    bar.setSidePane(model.sidePane());
    bar.setStore(&model.store());
}

inline void handFeatures(CommandBarOverlayModel& overlay, AppModel& model) {
    overlay.setWindowState(model.windowState());
    overlay.setPage(model.page());
    overlay.setSidePane(model.sidePane());
    overlay.setCapture(model.capture());
    overlay.setOnboarding(model.onboarding());
    overlay.setStore(&model.store());
}

inline void handFeatures(TalkChipHover& hover, AppModel& model) {
    hover.setTalk(model.talk());
    hover.setDelays(model.delays());
}

inline void handFeatures(TalkTranscriptModel& transcript, AppModel& model) {
    transcript.setTalk(model.talk());
    transcript.setTalkSession(model.talkSession());
    transcript.setRows(model.rows());
    transcript.setStore(&model.store());
}

inline void handFeatures(TalkCommandsModel& commands, AppModel& model) {
    commands.setTalk(model.talk());
}

inline void handFeatures(DescriptionSession& session, AppModel& model) {
    session.setStore(&model.store());
    session.setUndoToasts(model.undoToasts());
    session.setTaskDetail(model.taskDetail());
    session.setDelays(model.delays());
}

inline void handFeatures(TaskTitleSession& session, AppModel& model) {
    session.setStore(&model.store());
    session.setTaskDetail(model.taskDetail());
    session.setPageEdits(model.pageEdits());
    session.setDelays(model.delays());
}

inline void handFeatures(TaskDetailModel& detail, AppModel& model) {
    detail.setStore(&model.store());
    detail.setCompletion(model.completion());
    detail.setRows(model.rows());
    detail.setTaskDetail(model.taskDetail());
    detail.setTalk(model.talk());
    detail.setFieldEdits(model.fieldEdits());
    detail.setSelection(model.selection());
    detail.setPageEdits(model.pageEdits());
    detail.setSidePane(model.sidePane());
}

inline void handFeatures(TaskInputModel& input, AppModel& model) {
    input.setStore(&model.store());
}

inline void handFeatures(CaptureChips& chips, AppModel& model) {
    chips.setStore(&model.store());
    chips.setCapture(model.capture());
    chips.setPage(model.page());
}

inline void handFeatures(FieldRestModel& values, AppModel& model) {
    values.setStore(&model.store());
}

}  // namespace qiro::test
