#pragma once
// The app command catalogue as one table: every action the assistant may ask
// the application for, in case order (the row's position is the action's
// ordinal, which nothing may reorder). Columns: case name (also the raw
// string), the operation fields it reads (comma-joined), access, confirmation,
// and the one-sentence summary shown to the model ("" for none).
//
// Expanded by AppCommandRegistry.h (the enumeration) and AppCommandRegistry.cpp
// (the records); include AppCommandRegistry.h, not this file.

// clang-format off
#define QIRO_APP_COMMANDS(X) \
    X(taskComplete, "ids,scope,target,project,section", write, bulk, "") \
    X(taskCompleteForever, "ids,scope,target,project,section", write, bulk, "") \
    X(taskCompleteReset, "ids,scope,target,project,section", write, bulk, "") \
    X(taskUncomplete, "ids,scope,target,project,section", write, bulk, "") \
    X(taskDue, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskStartDate, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskRecurrence, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskPriority, "ids,scope,target,project,section,number", write, bulk, "") \
    X(taskRename, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskDescription, "ids,scope,target,project,section,value,values,number", write, proposal, "") \
    X(taskProject, "ids,scope,target,project,section,destination,number", write, bulk, "") \
    X(taskSection, "ids,scope,target,project,section,destination,number", write, bulk, "") \
    X(taskLabelsAdd, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskLabelsRemove, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskLabelsClear, "ids,scope,target,project,section", write, bulk, "") \
    X(taskDuration, "ids,scope,target,project,section,number", write, bulk, "") \
    X(taskPlace, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskUnplace, "ids,scope,target,project,section", write, bulk, "") \
    X(taskReminderAdd, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskReminderRemove, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskReminderDefault, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskCreate, "value,project,section,notes,due,start,recurrence,reminder,reminderOffset,duration,values,number", write, bulk, "") \
    X(taskSubtask, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskComment, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(taskDuplicate, "ids,scope,target,project,section", write, bulk, "") \
    X(taskDelete, "ids,scope,target,project,section", write, destructive, "") \
    X(taskReorder, "ids,scope,target,project,section,number", write, bulk, "") \
    X(taskCollapse, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(agentStart, "ids,scope,target,project,section", write, bulk, "") \
    X(agentStop, "ids,scope,target,project,section", write, bulk, "") \
    X(agentAnswer, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(agentRetry, "ids,scope,target,project,section", write, bulk, "") \
    X(agentAccept, "ids,scope,target,project,section", write, bulk, "") \
    X(agentDismiss, "ids,scope,target,project,section", write, bulk, "") \
    X(agentEditResult, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(agentAddSuggestions, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(agentHoldSuggestions, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(agentCopyDraft, "ids,scope,target,project,section,value,values,number", external, destructive, "") \
    X(agentHoldDraft, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(agentKeepWatching, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(agentAnswerDefault, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(agentLearnAccept, "ids,scope,target,project,section", write, bulk, "") \
    X(agentLearnDecline, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(agentLearnUndo, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(projectCreate, "value,destination", write, bulk, "") \
    X(projectRename, "target,project,value,values,number", write, bulk, "") \
    X(projectArchive, "target,project", write, destructive, "") \
    X(projectRestore, "target,project", write, bulk, "") \
    X(projectDelete, "target,project", write, destructive, "") \
    X(projectDuplicate, "target,project", write, bulk, "") \
    X(projectMove, "target,project,destination,number", write, bulk, "") \
    X(projectFavorite, "target,project,value,values,number", write, bulk, "") \
    X(projectColor, "target,project,value,values,number", write, bulk, "") \
    X(projectBrief, "target,project,value,values,number", write, proposal, "") \
    X(projectLayout, "target,project,value,values,number", write, bulk, "") \
    X(projectCollapse, "target,project,value,values,number", write, bulk, "") \
    X(projectReorder, "target,project,number", write, bulk, "") \
    X(sectionCreate, "project,value", write, bulk, "") \
    X(sectionRename, "target,project,section,value,values,number", write, bulk, "") \
    X(sectionArchive, "target,project,section", write, destructive, "") \
    X(sectionRestore, "target,project,section", write, bulk, "") \
    X(sectionDelete, "target,project,section", write, destructive, "") \
    X(sectionDeleteWithTasks, "target,project,section,value,values,number", write, destructive, "") \
    X(sectionReorder, "target,project,section,number", write, bulk, "") \
    X(sectionCollapse, "target,project,section,value,values,number", write, bulk, "") \
    X(labelCreate, "value", write, bulk, "") \
    X(filterCreate, "target,value,project,number,values,due", write, bulk, "") \
    X(filterRename, "target,value,values,number", write, bulk, "") \
    X(filterDelete, "target", write, destructive, "") \
    X(filterFavorite, "target,value,values,number", write, bulk, "") \
    X(viewOpen, "value,values,number,target,project", navigation, bulk, "") \
    X(viewSort, "value", write, bulk, "") \
    X(viewGroup, "value", write, bulk, "") \
    X(viewCompleted, "value", write, bulk, "") \
    X(viewLayout, "target,project,value", write, bulk, "") \
    X(viewFilter, "target,value,values", write, bulk, "") \
    X(viewDescending, "value", write, bulk, "") \
    X(viewReset, "", write, bulk, "") \
    X(settingsDefaultReminder, "value,values,number", write, bulk, "") \
    X(settingsResetSubtasks, "value,values,number", write, bulk, "") \
    X(settingsTimeZone, "value,values,number", write, bulk, "") \
    X(settingsAbout, "value,values,number", write, proposal, "") \
    X(place_many, "ids,value", write, bulk, "") \
    X(edit_many, "ids,target,value,values,number,destination", write, bulk, "") \
    X(open_page, "value,values,number,target,project", navigation, bulk, "") \
    X(agent_message, "ids,scope,target,project,section,value,values,number", write, bulk, "") \
    X(daySchedule, "value,values,number", write, bulk, "") \
    X(activityOpen, "value,values,number,target,project", navigation, bulk, "") \
    X(exportProject, "value,values,number", external, destructive, "Export only one explicitly named project: target=project name. For export everything or all tasks and projects, use dataExport instead. Opens the native save dialog after confirmation; never takes a path.") \
    X(undo, "", history, bulk, "") \
    X(confirm, "", control, bulk, "") \
    X(cancel, "", control, bulk, "") \
    X(labelRename, "target,value", write, bulk, "Rename a label everywhere: target=old label, value=new label. Updates every labeled task.") \
    X(labelDelete, "target", write, destructive, "Delete target=label everywhere after owner confirmation; removes it from all tasks.") \
    X(filterEdit, "target,value,project,number,values,due", write, bulk, "Edit target=saved filter: project=one project, number=P1-P4, values=labels, due=overdue/today/this week/no date. Preserve unnamed criteria. value=replace replaces all; value=clear resets all. Read list_filters first.") \
    X(sectionMove, "target,project,section,destination,number", write, bulk, "Move target=section from project=source to destination=project, preserving its tasks and nested task families.") \
    X(taskIndent, "ids,scope,target,project,section", write, bulk, "Indent the selected task under the preceding task using the list nesting rules.") \
    X(taskOutdent, "ids,scope,target,project,section", write, bulk, "Outdent the selected subtask one level using the list nesting rules.") \
    X(taskCopyLink, "ids,scope,target,project,section", external, destructive, "Copy the selected task link to the clipboard after owner confirmation.") \
    X(settingsAppearance, "value", write, bulk, "Change app appearance: value=System, Light or Dark.") \
    X(settingsWeekStart, "value", write, bulk, "Change the first day of the week: value=System, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday or Saturday.") \
    X(settingsTextSize, "number", write, bulk, "Change app text size: number=0(Standard), 1(Larger), 2(Extra large), 3(Largest).") \
    X(settingsOpenAtLogin, "value", external, bulk, "Enable or disable opening the app at login: value=true/false.") \
    X(dataImport, "", navigation, dialog, "Import tasks from a Todoist export using the native import dialog. No arguments or paths; request alone. The owner selects the file and confirms.") \
    X(dataExport, "", navigation, dialog, "Export everything: all tasks and projects using the native save dialog. Use for export all, full export or export my data without a named project. No arguments or paths; request alone. The owner chooses the destination.") \
    X(backupOpen, "", navigation, dialog, "Open the backup list and native restore dialog. No arguments or paths; request alone. The owner selects a backup and confirms restoration.") \
    X(redo, "", history, bulk, "Replay the last undone local Talk or task-chat edit alone, with stale-data checks. Cannot replay agent work.")
// clang-format on

// The read tools in case order (after `none`, which has no record): case name
// (also the raw string) and the intent fields it reads. Access read, confirmation none.
// clang-format off
#define QIRO_READ_TOOLS(X) \
    X(find_tasks, "text,project,section,label,priority,status,due,from,to,completedFrom,completedTo,holder,limit") \
    X(get_task, "readIDs,text,project") \
    X(free_time, "date") \
    X(list_projects, "") \
    X(list_labels, "") \
    X(list_filters, "") \
    X(agent_status, "readIDs,text,project,status,limit")
// clang-format on
