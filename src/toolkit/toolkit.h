#pragma once

// Everything a form class needs in one include.
#include "toolkit/application.h"
#include "toolkit/bars.h"
#include "toolkit/check_box.h"
#include "toolkit/choice_controls.h"
#include "toolkit/containers.h"
#include "toolkit/dialogs.h"
#include "toolkit/dispatcher.h"
#include "toolkit/edit.h"
#include "toolkit/errors.h"
#include "toolkit/file_dialog.h"
#include "toolkit/form.h"
#include "toolkit/menus.h"
#include "toolkit/text_buffer.h"
