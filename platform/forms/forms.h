#pragma once
// The whole forms toolkit: every control, the host and the backend interface.
// Each part has its own header; this one is for code that uses them all.

#include "platform/forms/accessible.h"
#include "platform/forms/backend.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/host.h"
#include "platform/forms/image.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/label.h"
#include "platform/forms/menu.h"
#include "platform/forms/note.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/shape.h"
