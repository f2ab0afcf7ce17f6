#pragma once
// For tests that call the window's UI Automation providers as UI Automation
// itself would, in the window's process and on its thread (where Wine's UI
// Automation lacks the client's calls for patterns).

struct IUnknown;

namespace win32 {

// The root provider of the running window, made as a client's first
// WM_GETOBJECT would make it, with a reference for the caller; nullptr when
// no window runs or the system has no UI Automation.
IUnknown* ui_automation_root_for_testing();

} // namespace win32
