#include "QiroCore/Assistant/StoredTaskContext.h"

#include "QiroCore/Assistant/ContextCompiler.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

KivContext compileTaskContext(const Store& store, const TaskItem& task) {
    return ContextCompiler::compile(store.aboutMe(), store.project(task.projectID()), task.description());
}

}  // namespace qiro
